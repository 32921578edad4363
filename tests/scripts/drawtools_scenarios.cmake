# Scenario: the rectangle, the pattern panel and box styles, the circle, the eraser, the
# fill and the text tool with its Font list, headless on every adapter; the drawing area
# of the last screen is compared with a golden picture (tests/scripts/menus_runner.cmake).
find_program(IM_CONVERT convert)
find_program(IM_COMPARE compare)
if(IM_CONVERT AND IM_COMPARE)
  # name, adapter, icon bar's left edge, drawing area with the status line shown
  foreach(run "vga;vga;110;624x422+8+40" "ega;ega;110;624x292+8+40" "cga;cga;110;624x142+8+40"
              "hercules;hercules;150;704x289+8+40")
    list(GET run 0 name)
    list(GET run 1 adapter)
    list(GET run 2 bar)
    list(GET run 3 crop)
    # Pattern panel cells 6 and 16: the panel's corner is the icon bar's left + 403, 30.
    math(EXPR panel_a_x "${bar} + 403 + 16 * 2 + 10")
    math(EXPR panel_b_x "${bar} + 403 + 10")
    add_test(NAME drawtools_${name}
      COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DADAPTER=${adapter}
              -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/drawtools.script
              -DWORK=${CMAKE_BINARY_DIR}/scenario/drawtools_${name}
              -DPANEL_A_X=${panel_a_x} -DPANEL_A_Y=56 -DPANEL_B_X=${panel_b_x} -DPANEL_B_Y=104
              "-DSHOTS=screen|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/drawtools_${name}.png;undone|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/drawtools_${name}_undone.png"
              -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_SOURCE_DIR}/tests/scripts/menus_runner.cmake)
    set_tests_properties(drawtools_${name} PROPERTIES LABELS scripts TIMEOUT 60)
  endforeach()
endif()
