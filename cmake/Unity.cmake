# Unity sources for the check builds (ThreadSanitizer, fuzzing): a few big
# translation units parse the common headers once instead of once per file.
# The generated files include the sources by their path below the source root
# (found through -I<root>), so their text is the same in every clone and the
# compiler cache still hits in a clone in another folder.
#
# slv_unity_sources(<out-var> <batch-size> <name> <source paths relative to the root>...)
function(slv_unity_sources out batch name)
  set(result "")
  set(content "")
  set(count 0)
  set(index 0)
  foreach(src ${ARGN})
    string(APPEND content "#include \"${src}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL batch)
      set(file ${CMAKE_BINARY_DIR}/unity/${name}_${index}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
      list(APPEND result ${file})
      set(content "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    set(file ${CMAKE_BINARY_DIR}/unity/${name}_${index}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
    list(APPEND result ${file})
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
