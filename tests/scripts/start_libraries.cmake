# host_start_libraries: a headless run and --version of each program load none of the
# libraries that the modules hold (libtiff, SDL2, SANE, libpng, zlib): the dynamic
# loader's own account of what it starts (LD_DEBUG=libs) names none of them.
#
# The same file is the runner: ctest calls it with -P and EDITOR BANNER WORK.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  foreach(program "${EDITOR}" "${BANNER}")
    get_filename_component(name "${program}" NAME)
    foreach(arguments "--version" "--headless")
      separate_arguments(args UNIX_COMMAND "${arguments}")
      execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs "${program}" ${args}
                      WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE account)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "'${name} ${arguments}' ended with ${status}")
      endif()
      string(REGEX MATCHALL "calling init: [^\n]*" started "${account}")
      if(NOT started)
        message(FATAL_ERROR "LD_DEBUG gave no account of '${name} ${arguments}'")
      endif()
      foreach(line ${started})
        if(line MATCHES "libtiff|libSDL2|libsane|libpng|/libz\\.so")
          message(FATAL_ERROR "'${name} ${arguments}' starts ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  file(REMOVE_RECURSE "${WORK}")
  return()
endif()

add_test(NAME host_start_libraries
  COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DBANNER=$<TARGET_FILE:tessaron-banner> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/start_libraries
          -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(host_start_libraries PROPERTIES LABELS scripts TIMEOUT 60)
