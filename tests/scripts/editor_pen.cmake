# The editor run headless with a script: pen strokes on the white page, the status
# line toggled (which stores the page), an undo from the logo box; the drawing area of
# the screenshot is compared with a golden 1-bit picture.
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
  file(STRINGS "${WORK}/trace.txt" exits REGEX "^exit ")
  if(NOT exits STREQUAL "exit 0")
    message(FATAL_ERROR "trace ends with '${exits}', not 'exit 0'")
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
  # name, adapter, drawing area of the screenshot with the status line shown, a point
  # in the readout box
  foreach(run "vga;vga;624x422+8+40;600" "hercules;hercules;704x289+8+40;690")
    list(GET run 0 name)
    list(GET run 1 adapter)
    list(GET run 2 crop)
    list(GET run 3 readout)
    add_test(NAME editor_pen_${name}
      COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DADAPTER=${adapter}
              -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/editor_pen.txt -DWORK=${CMAKE_BINARY_DIR}/scenario/editor_pen_${name}
              -DGOLDEN=${CMAKE_SOURCE_DIR}/tests/golden/editor_pen_${name}.png -DCROP=${crop} -DREADOUT_X=${readout}
              -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(editor_pen_${name} PROPERTIES LABELS scripts TIMEOUT 60)
  endforeach()
endif()
