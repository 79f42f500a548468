# slv_add_suite_tests(<target> NAME_PREFIX <prefix> [EXCLUDE <gtest filter>]
#                     PROPERTIES <test properties>...)
#
# Each test suite of a program is one CTest test that runs the whole suite in
# one process: most tests take far less time than starting a program that maps
# some sixty libraries, so one process per test spent half the test stage on
# start-up. Like gtest_discover_tests in PRE_TEST mode, the suites are listed by
# the program itself when CTest starts, again whenever the program is newer than
# the list. EXCLUDE names tests registered elsewhere (the X-event tests).

function(slv_add_suite_tests target)
  cmake_parse_arguments(arg "" "NAME_PREFIX;EXCLUDE" "PROPERTIES" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(filter "")
  if(arg_EXCLUDE)
    set(filter "-${arg_EXCLUDE}")
  endif()
  # The properties go through as one bracket argument each.
  set(properties "")
  foreach(property ${arg_PROPERTIES})
    string(APPEND properties " [==[${property}]==]")
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(exe [==[$<TARGET_FILE:${target}>]==])
set(list_file [==[${list_file}]==])
if(NOT EXISTS \"\${exe}\")
  add_test([==[${arg_NAME_PREFIX}NOT_BUILT]==] \"\${exe}\")
  return()
endif()
if(NOT EXISTS \"\${list_file}\" OR \"\${exe}\" IS_NEWER_THAN \"\${list_file}\")
  execute_process(COMMAND \"\${exe}\" --gtest_list_tests [==[--gtest_filter=*${filter}]==]
    WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
    OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR \"\${exe} could not list its tests (\${result}): \${listing}\")
  endif()
  string(REPLACE \";\" \"\" listing \"\${listing}\")
  string(REPLACE \"\\n\" \";\" lines \"\${listing}\")
  set(suite \"\")
  set(suites \"\")
  foreach(line IN LISTS lines)
    if(line MATCHES \"^([^ #]+)\\\\.\")
      set(suite \"\${CMAKE_MATCH_1}\")
    elseif(suite AND line MATCHES \"^  ([^ ]+)\" AND NOT CMAKE_MATCH_1 MATCHES \"^DISABLED_\"
           AND NOT suite MATCHES \"^DISABLED_\")
      list(APPEND suites \"\${suite}\")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(text \"\")
  foreach(suite IN LISTS suites)
    string(APPEND text \"add_test([==[${arg_NAME_PREFIX}\${suite}]==] [==[\${exe}]==] [==[--gtest_filter=\${suite}.*${filter}]==])\\n\")
    string(APPEND text \"set_tests_properties([==[${arg_NAME_PREFIX}\${suite}]==] PROPERTIES${properties})\\n\")
  endforeach()
  file(WRITE \"\${list_file}\" \"\${text}\")
endif()
include(\"\${list_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
