# A print to a command that reads nothing (--lpt1 '|sleep 1000'): the program reports
# the printer not ready and ends normally; at the end the command is stopped, which
# standard error says, and the failed stream gives exit status 3.
#
# The same file is the runner: ctest calls it with -P and the variables below.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  configure_file("${SCRIPT}" "${WORK}/script.txt" @ONLY)
  execute_process(
    COMMAND "${EDITOR}" --headless --no-recovery --script "${WORK}/script.txt" --trace "${WORK}/trace.txt"
            --drive "C=${WORK}" --lpt1 "|sleep 1000"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 3)
    message(FATAL_ERROR "the editor ended with ${status}, not 3: ${errors}")
  endif()
  if(NOT errors MATCHES "printer: the printer command sleep 1000 did not end within 5 s and was stopped")
    message(FATAL_ERROR "standard error does not say that the command was stopped: ${errors}")
  endif()
  if(errors MATCHES "script:")
    message(FATAL_ERROR "an expectation failed: ${errors}")
  endif()
  file(STRINGS "${WORK}/trace.txt" exits REGEX "^exit ")
  if(NOT exits STREQUAL "exit 0")
    message(FATAL_ERROR "trace ends with '${exits}', not 'exit 0'")
  endif()
  return()
endif()

add_test(NAME print_stalled_command
  COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/print_stalled.txt
          -DWORK=${CMAKE_BINARY_DIR}/scenario/print_stalled_command -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(print_stalled_command PROPERTIES LABELS scripts TIMEOUT 120)
