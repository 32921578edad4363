# The editor run headless with a script: pen strokes on the white page, the status
# line toggled (which stores the page), an undo from the logo box; the drawing area of
# the screenshot is compared with a golden 1-bit picture.
# name, adapter, drawing area of the screenshot with the status line shown, a point in
# the readout box
foreach(run "vga;vga;624x422+8+40;600" "hercules;hercules;704x289+8+40;690")
  list(GET run 0 name)
  list(GET run 1 adapter)
  list(GET run 2 crop)
  list(GET run 3 readout)
  tessaron_scenario(editor_pen_${name} ADAPTER ${adapter} SCRIPT ${CMAKE_CURRENT_LIST_DIR}/editor_pen.txt
    VARS READOUT_X=${readout} SHOTS "screen|${crop}|${CMAKE_SOURCE_DIR}/tests/golden/editor_pen_${name}.png")
endforeach()
