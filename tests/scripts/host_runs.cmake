# How a run starts and ends, as a user at the shell meets it.
#   host_another_folder: every file named relative to the folder the editor is started
#     in (script, screenshot, trace, the page saved on C:) is found or made there.
#   host_no_script: a headless run without a script passes the title screen and ends
#     as Ctrl-X ends it, with 0, with and without a screenshot.
#
# The same file is the runner: ctest calls it with -P and the variables below.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  function(run_editor)
    execute_process(COMMAND "${EDITOR}" ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status
                    ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "'tessaron ${ARGN}' ended with ${status}: ${err}")
    endif()
  endfunction()

  if(NAME STREQUAL "another_folder")
    # A stroke, File, Save Image, the blank line, a name; a picture from the script.
    file(WRITE "${WORK}/session.txt"
         "drag 100 100 300 100\nclick 127 15\nclick 150 68\nclick 190 66\ntype \"scene\\r\"\nwait 2\n"
         "screenshot saved.png\n")
    run_editor(--headless --script session.txt --screenshot out.png --trace trace.txt)
    foreach(made SCENE.TIF saved.png out.png trace.txt)
      if(NOT EXISTS "${WORK}/${made}")
        message(FATAL_ERROR "${made} is not in the folder the editor was started in")
      endif()
    endforeach()
  else()
    run_editor(--headless --trace trace.txt)
    file(STRINGS "${WORK}/trace.txt" exits REGEX "^exit ")
    if(NOT exits STREQUAL "exit 0")
      message(FATAL_ERROR "trace ends with '${exits}', not 'exit 0'")
    endif()
    run_editor(--headless --screenshot end.png)
    if(NOT EXISTS "${WORK}/end.png")
      message(FATAL_ERROR "no end.png")
    endif()
  endif()
  return()
endif()

foreach(name another_folder no_script)
  add_test(NAME host_${name}
    COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DNAME=${name}
            -DWORK=${CMAKE_BINARY_DIR}/scenario/host_${name} -P ${CMAKE_CURRENT_LIST_FILE})
  # The timeout guards against a run that never ends, which is what this test is about.
  set_tests_properties(host_${name} PROPERTIES LABELS scripts TIMEOUT 60)
endforeach()
