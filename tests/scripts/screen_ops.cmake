# The Screen list run headless from a script: sub-screen inversions, View All and a
# Clear Screen taken back from the logo box; the drawing area of the screenshot is
# compared with a golden 1-bit picture.
# name, adapter, drawing area of the screenshot with the status line shown, the
# overview pixel 20 across and 10 down from its corner
foreach(run "vga;vga;624x422+8+40;180;137" "cga;cga;624x142+8+40;180;52")
  list(GET run 0 name)
  list(GET run 1 adapter)
  list(GET run 2 crop)
  list(GET run 3 view_x)
  list(GET run 4 view_y)
  tessaron_scenario(screen_ops_${name} ADAPTER ${adapter} SCRIPT ${CMAKE_CURRENT_LIST_DIR}/screen_ops.txt
    VARS VIEW_X=${view_x} VIEW_Y=${view_y}
    SHOTS "screen|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/screen_ops_${name}.png")
endforeach()
