# The editor run headless with a script: pen strokes on the white page, the status
# line toggled (which stores the page), an undo from the logo box; the drawing area of
# the screenshot is compared with a golden 1-bit picture. tests/scripts/menus_runner.cmake
# runs it.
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
              "-DSHOTS=screen|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/editor_pen_${name}.png" -DREADOUT_X=${readout}
              -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_SOURCE_DIR}/tests/scripts/menus_runner.cmake)
    set_tests_properties(editor_pen_${name} PROPERTIES LABELS scripts TIMEOUT 60)
  endforeach()
endif()
