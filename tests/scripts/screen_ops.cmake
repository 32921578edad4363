# The Screen list run headless from a script: sub-screen inversions, View All and a
# Clear Screen taken back from the logo box; the drawing area of the screenshot is
# compared with a golden 1-bit picture. tests/scripts/menus_runner.cmake runs it.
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
              "-DSHOTS=screen|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/screen_ops_${name}.png"
              -DVIEW_X=${view_x} -DVIEW_Y=${view_y}
              -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_SOURCE_DIR}/tests/scripts/menus_runner.cmake)
    set_tests_properties(screen_ops_${name} PROPERTIES LABELS scripts TIMEOUT 60)
  endforeach()
endif()
