# Scenario: move, copy, both mirrors, the rotation, the scaling and the area editor on
# a pen drawing, headless on VGA, CGA and Hercules; the drawing area is compared with
# golden pictures after an undo and after the redo.
set(golden "${CMAKE_SOURCE_DIR}/tests/golden")
# name, adapter, drawing area with the status line shown
foreach(run "vga;vga;624x422+8+40" "cga;cga;624x142+8+40" "hercules;hercules;704x289+8+40")
  list(GET run 0 name)
  list(GET run 1 adapter)
  list(GET run 2 crop)
  tessaron_scenario(transforms_${name} ADAPTER ${adapter} SCRIPT ${CMAKE_CURRENT_LIST_DIR}/transforms.script
    SHOTS "undone|${crop}|${golden}/transforms_undone_${name}.png" "screen|${crop}|${golden}/transforms_${name}.png")
endforeach()
