# Scenario: the rectangle, the pattern panel and box styles, the circle, the eraser, the
# fill and the text tool with its Font list, headless on every adapter; the drawing area
# of the last screen and of the one after the undo are compared with golden pictures.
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
  tessaron_scenario(drawtools_${name} ADAPTER ${adapter} SCRIPT ${CMAKE_CURRENT_LIST_DIR}/drawtools.script
    VARS PANEL_A_X=${panel_a_x} PANEL_A_Y=56 PANEL_B_X=${panel_b_x} PANEL_B_Y=104
    SHOTS "screen|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/drawtools_${name}.png"
          "undone|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/drawtools_${name}_undone.png")
endforeach()
