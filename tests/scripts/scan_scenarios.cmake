# Normal Scan end to end, headless: the prompt box, the live window while the hand
# moves down a picture, the page at the end, per adapter and scanner model; without a
# scanner card the page drawn before is kept; SANE's test device as the document.
if(CMAKE_SCRIPT_MODE_FILE)
  if(SANE)
    # SANE's test backend alone, showing its grid.
    macro(scenario_before)
      file(WRITE "${WORK}/sane/dll.conf" "test\n")
      file(WRITE "${WORK}/sane/test.conf" "test-picture \"Grid\"\n")
      # The test backend leaks a frame buffer of its own and is unloaded before the
      # leak check can name it; leaks of ours are caught by every other scenario.
      set(ENV "SANE_CONFIG_DIR=${WORK}/sane" "ASAN_OPTIONS=detect_leaks=0")
    endmacro()
  endif()
  return()
endif()

# scan_scenario(NAME ADAPTER ARG OPTIONS SCRIPT SHOT...): ARG the editor's argument,
# OPTIONS host options (a list), each SHOT NAME|CROP|GOLDEN.
function(scan_scenario name adapter arg options script)
  set(sane OFF)
  if(options MATCHES "sane:")
    set(sane ON)
  endif()
  tessaron_scenario(scan_${name} ADAPTER ${adapter} SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script}
    FAMILY ${CMAKE_CURRENT_FUNCTION_LIST_FILE} TIMEOUT 120 ARGS ${options} ${arg} VARS SANE=${sane} SHOTS ${ARGN})
endfunction()

set(golden "${CMAKE_SOURCE_DIR}/tests/golden")
set(picture --scan-source "${CMAKE_SOURCE_DIR}/tests/scripts/scan_document.png" --scan-speed 20000)
# The drawing areas with the status line shown.
set(vga "624x422+8+40")
set(cga "624x142+8+40")
set(hercules "704x290+8+40")
scan_scenario(vga_model4 vga "" "${picture}" scan_normal.script
  "prompt|${vga}|${golden}/scan_normal_vga_prompt.png" "live|${vga}|${golden}/scan_normal_vga_live.png"
  "screen|${vga}|${golden}/scan_normal_vga_page.png")
scan_scenario(cga_model1 cga 1C "${picture}" scan_normal.script
  "prompt|${cga}|${golden}/scan_normal_cga_prompt.png" "live|${cga}|${golden}/scan_normal_cga_live.png"
  "screen|${cga}|${golden}/scan_normal_cga_page.png")
scan_scenario(hercules_model2 hercules 2H "${picture}" scan_normal.script
  "live|${hercules}|${golden}/scan_normal_hercules_live.png" "screen|${hercules}|${golden}/scan_normal_hercules_page.png")
scan_scenario(no_scanner vga "" "--no-scanner" scan_no_scanner.script "screen|${vga}|${golden}/scan_no_scanner_vga.png")
if(SANE_FOUND)
  # The grid of SANE's test device: white and black squares of 118.2 pixels as the
  # page shows them, the top-left one white.
  scan_scenario(sane_test vga "" "--scan-source;sane:test;--scan-speed;20000" scan_normal.script
    "screen|${vga}|checkerboard:1182")
endif()
# The same with names and wait-scan: the same pictures.
scan_scenario(named_vga_model4 vga "" "${picture}" scan_named.script
  "prompt|${vga}|${golden}/scan_normal_vga_prompt.png" "live|${vga}|${golden}/scan_normal_vga_live.png"
  "screen|${vga}|${golden}/scan_normal_vga_page.png")
scan_scenario(named_hercules_model2 hercules 2H "${picture}" scan_named.script
  "live|${hercules}|${golden}/scan_normal_hercules_live.png" "screen|${hercules}|${golden}/scan_normal_hercules_page.png")
