# The PNG files and pictures of the programs go through the PNG module.
#   host_png_module_loaded: a screenshot of each program loads tessaron-png.so (and with
#     it libpng) and is a PNG file.
#   host_png_module_missing: a program whose installation lacks the module reports it,
#     naming the module, for a screenshot, a script's screenshot and a PNG picture to
#     open, ends with a failure and leaves no file.
#
# The same file is the runner: ctest calls it with -P and the variables below.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  set(failures)

  if(NAME STREQUAL "loaded")
    foreach(program "${EDITOR}" "${BANNER}")
      get_filename_component(label "${program}" NAME)
      file(REMOVE "${WORK}/shot.png")
      execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs "${program}" --headless --screenshot shot.png
                      WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE account)
      if(NOT status EQUAL 0)
        list(APPEND failures "${label} --screenshot ended with ${status}")
      endif()
      if(NOT account MATCHES "calling init: [^\n]*/tessaron-png\\.so")
        list(APPEND failures "${label} --screenshot did not load tessaron-png.so")
      endif()
      if(EXISTS "${WORK}/shot.png")
        file(READ "${WORK}/shot.png" signature LIMIT 8 HEX)
      else()
        set(signature "")
      endif()
      if(NOT signature STREQUAL "89504e470d0a1a0a")
        list(APPEND failures "${label} --screenshot left no PNG file")
      endif()
    endforeach()
  else()
    # An installation of its own, outside the build folder (a program inside it loads
    # the build's modules), whose module folder holds no PNG module.
    string(RANDOM LENGTH 8 tag)
    set(root "/tmp/tessaron-png-module-${tag}")
    file(MAKE_DIRECTORY "${root}/bin" "${root}/bin/${MODULE_DIR}" "${WORK}/run")
    file(COPY "${EDITOR}" DESTINATION "${root}/bin")
    get_filename_component(editor "${EDITOR}" NAME)
    file(WRITE "${WORK}/run/shot.txt" "screenshot inside.png\n")
    file(COPY "${PICTURE}" DESTINATION "${WORK}/run")
    get_filename_component(picture "${PICTURE}" NAME)
    # Without recovery copies: another test's copy would be told of on standard error.
    foreach(case "--screenshot;end.png" "--script;shot.txt" "--open;${picture}")
      execute_process(COMMAND "${root}/bin/${editor}" --headless --no-recovery --data-dir "${DATA_DIR}" ${case}
                      WORKING_DIRECTORY "${WORK}/run" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
      string(REPLACE ";" " " label "${case}")
      if(status EQUAL 0)
        list(APPEND failures "${label}: ended with 0 without the module")
      endif()
      if(NOT err MATCHES "^tessaron: [^\n]*tessaron-png\\.so: cannot open shared object file[^\n]*\n$")
        list(APPEND failures "${label}: not a one-line reason naming the module: ${err}")
      endif()
    endforeach()
    foreach(made end.png inside.png)
      if(EXISTS "${WORK}/run/${made}")
        list(APPEND failures "${made} was written without the module")
      endif()
    endforeach()
    file(REMOVE_RECURSE "${root}")
  endif()

  file(REMOVE_RECURSE "${WORK}")
  if(failures)
    string(REPLACE ";" "\n" failures "${failures}")
    message(FATAL_ERROR "${failures}")
  endif()
  return()
endif()

set(png_module_cases loaded)
# A module folder given as an absolute path cannot be stood in for.
if(NOT IS_ABSOLUTE "${TESSARON_MODULE_DIR}")
  list(APPEND png_module_cases missing)
endif()
foreach(name ${png_module_cases})
  add_test(NAME host_png_module_${name}
    COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DBANNER=$<TARGET_FILE:tessaron-banner> -DNAME=${name}
            -DWORK=${CMAKE_BINARY_DIR}/scenario/host_png_module_${name} -DMODULE_DIR=${TESSARON_MODULE_DIR}
            -DDATA_DIR=${TESSARON_BUILD_DATA_DIR} -DPICTURE=${CMAKE_SOURCE_DIR}/tests/scripts/scan_document.png
            -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(host_png_module_${name} PROPERTIES LABELS scripts TIMEOUT 60)
endforeach()
