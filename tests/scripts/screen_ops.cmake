# The Screen list run headless from a script: sub-screen inversions, View All and a
# Clear Screen taken back from the logo box; the drawing area of the screenshot is
# compared with a golden 1-bit picture.
#
# The same file is the runner: ctest calls it with -P and the variables below.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  configure_file("${SCRIPT}" "${WORK}/script.txt" @ONLY)
  execute_process(
    COMMAND "${EDITOR}" --headless --adapter ${ADAPTER} --script "${WORK}/script.txt" --screenshot "${WORK}/screen.png"
            --trace "${WORK}/trace.txt" --drive "C=${WORK}"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the editor ended with ${status}")
  endif()
  execute_process(
    COMMAND "${CONVERT}" "${WORK}/screen.png" -crop ${CROP} +repage -define png:bit-depth=1
            -define png:color-type=0 "${WORK}/area.png"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot crop the screenshot")
  endif()
  get_filename_component(stem "${GOLDEN}" NAME_WE)
  get_filename_component(dir "${GOLDEN}" DIRECTORY)
  if(NOT EXISTS "${GOLDEN}")
    file(COPY_FILE "${WORK}/area.png" "${GOLDEN}")
    message(FATAL_ERROR "golden ${GOLDEN} was missing and has been written: look at it")
  endif()
  execute_process(
    COMMAND "${COMPARE}" -metric AE "${GOLDEN}" "${WORK}/area.png" null:
    RESULT_VARIABLE status ERROR_VARIABLE differing)
  if(NOT status EQUAL 0)
    file(COPY_FILE "${WORK}/area.png" "${dir}/${stem}-actual.png")
    message(FATAL_ERROR "${differing} pixels differ from ${GOLDEN}; see ${dir}/${stem}-actual.png")
  endif()
  return()
endif()

find_program(IM_CONVERT convert)
find_program(IM_COMPARE compare)
if(IM_CONVERT AND IM_COMPARE)
  # name, adapter, drawing area of the screenshot with the status line shown, the
  # overview pixel 20 across and 10 down from its corner
  foreach(run "vga;vga;624x422+8+40;180;137" "cga;cga;624x142+8+40;180;52")
    list(GET run 0 name)
    list(GET run 1 adapter)
    list(GET run 2 crop)
    list(GET run 3 view_x)
    list(GET run 4 view_y)
    add_test(NAME screen_ops_${name}
      COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DADAPTER=${adapter}
              -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/screen_ops.txt -DWORK=${CMAKE_BINARY_DIR}/scenario/screen_ops_${name}
              -DGOLDEN=${CMAKE_SOURCE_DIR}/tests/golden/screen_ops_${name}.png -DCROP=${crop}
              -DVIEW_X=${view_x} -DVIEW_Y=${view_y}
              -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(screen_ops_${name} PROPERTIES LABELS scripts TIMEOUT 60)
  endforeach()
endif()
