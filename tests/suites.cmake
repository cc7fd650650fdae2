# Run by CTest before the tests (see triptona_add_test in CMakeLists.txt):
# registers one test per GoogleTest suite of a test binary, which runs the
# suite's cases in one process. A process per case would spend most of the
# suite's time starting up; the suite's output names the case that failed.

# Lists the suites of executable and writes their add_test calls to tests_file.
function(triptona_register_suites executable tests_file)
  execute_process(COMMAND "${executable}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR
      "Listing the tests of ${executable} failed (${result}):\n${listing}\n${errors}")
  endif()
  # Suite names hold no semicolon; a parameter's value printed after a case might.
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(content "")
  foreach(line IN LISTS lines)
    # A suite's line starts in the first column and ends in a dot, perhaps
    # followed by a comment; its cases' lines are indented. A disabled suite
    # would run nothing.
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "^([^ ]*/)?DISABLED_")
        string(APPEND content
          "add_test([==[${suite}]==] [==[${executable}]==] [==[--gtest_filter=${suite}.*]==])\n"
          "set_tests_properties([==[${suite}]==] PROPERTIES\n"
          "  ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8]==]\n"
          "  SKIP_RETURN_CODE 77)\n")
      endif()
    endif()
  endforeach()
  if(content STREQUAL "")
    message(FATAL_ERROR "${executable} lists no test suite:\n${listing}")
  endif()
  file(WRITE "${tests_file}" "${content}")
endfunction()
