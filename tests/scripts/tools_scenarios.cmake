# Scenario: pen, line and spray in both colours and wide brushes with undo and redo,
# headless on every adapter; the drawing area of the last screen is compared with a
# golden picture. tests/scripts/menus_runner.cmake runs it.
find_program(IM_CONVERT convert)
find_program(IM_COMPARE compare)
if(IM_CONVERT AND IM_COMPARE)
  # name, adapter, drawing area with the status line shown
  foreach(run "vga;vga;624x422+8+40" "ega;ega;624x292+8+40" "cga;cga;624x142+8+40" "hercules;hercules;704x289+8+40")
    list(GET run 0 name)
    list(GET run 1 adapter)
    list(GET run 2 crop)
    add_test(NAME tools_draw_${name}
      COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DADAPTER=${adapter}
              -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/tools_draw.script
              -DWORK=${CMAKE_BINARY_DIR}/scenario/tools_draw_${name}
              "-DSHOTS=screen|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/tools_draw_${name}.png"
              -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_SOURCE_DIR}/tests/scripts/menus_runner.cmake)
    set_tests_properties(tools_draw_${name} PROPERTIES LABELS scripts TIMEOUT 60)
  endforeach()
endif()
