# Scenario: pen, line and spray in both colours and wide brushes with undo and redo,
# headless on every adapter; the drawing area of the last screen is compared with a
# golden picture.
# name, adapter, drawing area with the status line shown
foreach(run "vga;vga;624x422+8+40" "ega;ega;624x292+8+40" "cga;cga;624x142+8+40" "hercules;hercules;704x289+8+40")
  list(GET run 0 name)
  list(GET run 1 adapter)
  list(GET run 2 crop)
  tessaron_scenario(tools_draw_${name} ADAPTER ${adapter} SCRIPT ${CMAKE_CURRENT_LIST_DIR}/tools_draw.script
    SHOTS "screen|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/tools_draw_${name}.png")
endforeach()
