# --open, headless and in the window: a picture converted onto a drive of its own, retrieved from it through
# File, Retrieve File, drive D:, and saved there again under a new name; the saved page
# equals the picture, the converted copy is gone at the end and the folder that holds
# the saved file is kept and named.
#
# The same file is the runner: ctest calls it with -P and EDITOR CONVERTER SCRIPT WORK
# SOURCE, and WINDOW ON for a run in the window (on a virtual X server).
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/disk" "${WORK}/tmp")
  # The picture: the scan scenarios' document cut to the page's size, as a PNG.
  set(picture "${WORK}/scan_document.png")
  execute_process(COMMAND "${CONVERTER}" --crop 0,0,1264,1242 "${SOURCE}" "${picture}" RESULT_VARIABLE status)
  execute_process(COMMAND "${CONVERTER}" "${picture}" "${WORK}/page.pbm" RESULT_VARIABLE status2)
  if(NOT status EQUAL 0 OR NOT status2 EQUAL 0)
    message(FATAL_ERROR "cannot make the page")
  endif()
  set(mode --headless)
  set(wrapper)
  if(WINDOW)
    set(mode)
    set(wrapper sh "${CMAKE_CURRENT_LIST_DIR}/open_pictures_window.sh")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${WORK}/tmp" "TITLE_FILE=${WORK}/title.txt" ${wrapper} "${EDITOR}" ${mode}
            --script "${SCRIPT}"
            --trace "${WORK}/trace.txt" --drive "C=${WORK}/disk" --open "${picture}"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the editor ended with ${status}: ${errors}")
  endif()
  if(NOT errors MATCHES "D: holds SCAN_DOC.TIF \\(from [^)]*scan_document.png\\)")
    message(FATAL_ERROR "standard error does not say where the picture is: ${errors}")
  endif()
  if(WINDOW)
    file(READ "${WORK}/title.txt" title)
    if(NOT title MATCHES "D: opened pictures")
      message(FATAL_ERROR "the window title does not say which drive: '${title}'")
    endif()
  endif()
  if(NOT errors MATCHES "D: \\(([^)]*)\\) is kept: it holds files saved there")
    message(FATAL_ERROR "standard error does not name the kept folder: ${errors}")
  endif()
  set(kept "${CMAKE_MATCH_1}")
  file(GLOB left RELATIVE "${kept}" "${kept}/*")
  if(NOT left STREQUAL "BACK.TIF")
    message(FATAL_ERROR "the folder holds ${left}, not only the saved BACK.TIF")
  endif()
  execute_process(COMMAND "${CONVERTER}" "${kept}/BACK.TIF" "${WORK}/back.pbm" RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/page.pbm" "${WORK}/back.pbm" RESULT_VARIABLE same)
  if(NOT status EQUAL 0 OR NOT same EQUAL 0)
    message(FATAL_ERROR "the page saved after the retrieve is not the picture")
  endif()
  return()
endif()

set(open_runner ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DCONVERTER=$<TARGET_FILE:tessaron-convert>
  -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/open_pictures.script
  -DSOURCE=${CMAKE_SOURCE_DIR}/tests/scripts/scan_document.png)
add_test(NAME open_pictures COMMAND ${open_runner} -DWORK=${CMAKE_BINARY_DIR}/scenario/open_pictures
  -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(open_pictures PROPERTIES LABELS scripts TIMEOUT 120)
find_program(XVFB Xvfb)
if(XVFB)
  add_test(NAME open_pictures_window
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/with_xvfb.sh ${open_runner} -DWINDOW=ON
            -DWORK=${CMAKE_BINARY_DIR}/scenario/open_pictures_window -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(open_pictures_window PROPERTIES LABELS host TIMEOUT 120
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=x11;ASAN_OPTIONS=detect_leaks=0")
endif()
# A TIFF of many pages that breaks off: the first page is opened and the break told.
add_test(NAME open_broken_tiff
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/open_broken_tiff.sh $<TARGET_FILE:tessaron> $<TARGET_FILE:tessaron-convert>
          ${CMAKE_BINARY_DIR}/scenario/open_broken_tiff)
set_tests_properties(open_broken_tiff PROPERTIES LABELS scripts TIMEOUT 120)
