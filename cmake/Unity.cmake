# Unity sources: a few big translation units parse the common headers once
# instead of once per file. CI and the check builds (ThreadSanitizer, fuzzing)
# use them; a developer's build keeps one object per file unless SLV_UNITY is on.
# The generated files include the sources by their path below the source root
# (found through -I<root>), so their text is the same in every clone and the
# compiler cache still hits in a clone in another folder.
#
# slv_unity_sources(<out-var> <batch-size> <name> <source paths relative to the root>...)
#
# cmake/unity-batches.awk keeps apart any two sources of which one defines a
# file-local name that the other mentions, and undefines each source's macros
# after it; every source is a configure dependency, so a new static function
# regroups the batches at the next build.

# Sources that keep a file of their own: those that define a library's
# implementation macros before its header, and any clash the batching misses.
# A unity build that fails with "redefinition of" or "ambiguous" inside
# build/unity/ names the next file to add here.
# ProgramRun.cpp includes Xlib, whose macros (None, Status, Bool) break the
# sources after it.
set(SLV_UNITY_ALONE
  StbImpl.cpp
  ProgramRun.cpp
)

# Headers whose users batch apart from the rest (see cmake/unity-batches.awk):
# the scene holder changes when an owner is added, and its users are a
# quarter of the engine; the shared core changes when a part is added, and
# its users are the holder's and the few that make or hand on a whole core.
set(SLV_UNITY_APART
  src/world/scene/Scene.h
  src/world/SceneCore.h
)

# Headers whose users sit next to each other in the batches, in the order
# given, without batches of their own (see cmake/unity-batches.awk): the
# parts of the shared core, each read by a few dozen sources all over the
# tree, so that an edit of one rebuilds the batches its readers fill rather
# than most of the build.
set(SLV_UNITY_NEAR
  src/world/SceneNames.h
  src/world/SceneStep.h
  src/world/SceneEditMode.h
  src/world/SceneRuntime.h
  src/world/SceneLists.h
  src/world/BlueprintEditLists.h
)

function(slv_unity_sources out batch name)
  file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/tests/*.h)
  execute_process(
    COMMAND awk -f ${CMAKE_SOURCE_DIR}/cmake/unity-batches.awk -v batch=${batch} -v "alone=${SLV_UNITY_ALONE}" -v "apart=${SLV_UNITY_APART}" -v "near=${SLV_UNITY_NEAR}"
            pass=1 ${ARGN} pass=2 ${ARGN} ${headers}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE plan RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake/unity-batches.awk failed (${rc}) for ${name}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/unity-batches.awk ${ARGN} ${headers})
  string(REPLACE "\n" ";" plan "${plan}")
  set(result "")
  set(batches "")
  foreach(line ${plan})
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 what)
    if(what STREQUAL "A")
      list(GET fields 1 src)
      # From the source root, whichever folder adds the target.
      list(APPEND result ${CMAKE_SOURCE_DIR}/${src})
    elseif(what STREQUAL "B")
      list(GET fields 1 index)
      list(GET fields 2 src)
      if(NOT index IN_LIST batches)
        list(APPEND batches ${index})
        set(content_${index} "// Sources of ${name} compiled as one translation unit (cmake/Unity.cmake).\n")
        string(APPEND content_${index} "// A \"redefinition\" or \"ambiguous\" error here: list one of the two\n")
        string(APPEND content_${index} "// sources in SLV_UNITY_ALONE.\n")
      endif()
      string(APPEND content_${index} "#include \"${src}\"\n")
      set(last_${index} ${src})
    elseif(what STREQUAL "U")
      list(GET fields 1 src)
      list(GET fields 2 macro)
      # The plan lists a file's macros right after the file.
      foreach(index ${batches})
        if(last_${index} STREQUAL src)
          string(APPEND content_${index} "#undef ${macro}\n")
        endif()
      endforeach()
    endif()
  endforeach()
  file(GLOB stale ${CMAKE_BINARY_DIR}/unity/${name}_*.cpp)
  list(FILTER stale INCLUDE REGEX "/${name}_[0-9]+\\.cpp$")
  foreach(index ${batches})
    set(file ${CMAKE_BINARY_DIR}/unity/${name}_${index}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content_${index}}" @ONLY)
    list(APPEND result ${file})
    list(REMOVE_ITEM stale ${file})
  endforeach()
  if(stale)
    file(REMOVE ${stale})
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# slv_add_sources(<target> STATIC|EXECUTABLE <sources relative to the source root>...)
# The target from its sources, in unity batches when SLV_UNITY is on.
# Sources with compile options of their own are batched only with sources of
# the same options, which their unity files then carry.
function(slv_add_sources target kind)
  if(SLV_UNITY)
    set(groups "")
    foreach(src ${ARGN})
      get_source_file_property(options ${CMAKE_SOURCE_DIR}/${src} COMPILE_OPTIONS)
      if(NOT options)
        set(options "")
      endif()
      string(MD5 group "${options}")
      if(NOT group IN_LIST groups)
        list(APPEND groups ${group})
        set(options_${group} "${options}")
        set(sources_${group} "")
      endif()
      list(APPEND sources_${group} ${src})
    endforeach()
    set(files "")
    set(index 0)
    foreach(group ${groups})
      set(name ${target})
      if(options_${group})
        set(name ${target}_options${index})
        math(EXPR index "${index} + 1")
      endif()
      slv_unity_sources(batch_files 16 ${name} ${sources_${group}})
      if(options_${group})
        foreach(file ${batch_files})
          if(file MATCHES "/unity/")
            set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS "${options_${group}}")
          endif()
        endforeach()
      endif()
      list(APPEND files ${batch_files})
    endforeach()
  else()
    list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  endif()
  if(kind STREQUAL "STATIC")
    add_library(${target} STATIC ${files})
  else()
    add_executable(${target} ${files})
  endif()
  if(SLV_UNITY)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    # g++ takes the included sources for headers and warns about their
    # file-local types, which in a source of their own are fine.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# slv_precompile_for(<target> <source path regex> <system headers>...)
# Precompiles heavy system headers that only some of a target's sources use:
# those sources, and the unity batches that hold one, include the precompiled
# header first; the others compile as before. Only <...> headers: the
# generated header then reads the same in every clone, and so does the
# precompiled one the compiler cache hands out.
function(slv_precompile_for target regex)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  get_target_property(files ${target} SOURCES)
  set(users 0)
  foreach(file ${files})
    set(uses OFF)
    if(file MATCHES "/unity/[^/]*\\.cpp$")
      file(STRINGS ${file} lines REGEX "^#include \"${regex}")
      if(lines)
        set(uses ON)
      endif()
    elseif(file MATCHES "${regex}")
      set(uses ON)
    endif()
    if(uses)
      math(EXPR users "${users} + 1")
    else()
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  if(users EQUAL 0)
    message(FATAL_ERROR "slv_precompile_for: no source of ${target} matches ${regex}")
  endif()
endfunction()
