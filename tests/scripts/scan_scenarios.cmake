# Normal Scan end to end, headless: the prompt box, the live window while the hand
# moves down a picture, the page at the end, per adapter and scanner model; without a
# scanner card the page drawn before is kept; SANE's test device as the document.
#
# The same file is the runner: ctest calls it with -P and
#   EDITOR ADAPTER ARG (the editor's argument) OPTIONS (host options, comma-separated)
#   SCRIPT WORK SHOTS (NAME|CROP|GOLDEN entries; GOLDEN "ink" only checks that the
#   crop holds both black and white) SANE (ON: SANE's test backend alone) CONVERT COMPARE
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  if(ADAPTER STREQUAL "hercules")
    set(BAR 150)
  else()
    set(BAR 110)
  endif()
  math(EXPR I0 "${BAR} + 18")
  math(EXPR I1 "${BAR} + 35 + 18")
  math(EXPR LIST_1 "${BAR} + 35 + 40")
  configure_file("${SCRIPT}" "${WORK}/script.txt" @ONLY)
  string(REPLACE "," ";" options "${OPTIONS}")
  set(env "")
  if(SANE)
    file(WRITE "${WORK}/sane/dll.conf" "test\n")
    file(WRITE "${WORK}/sane/test.conf" "test-picture \"Grid\"\n")
    # SANE's test backend leaks a frame buffer of its own and is unloaded before the
    # leak check can name it; leaks of ours are caught by every other scenario.
    set(env "SANE_CONFIG_DIR=${WORK}/sane" "ASAN_OPTIONS=detect_leaks=0")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env} "${EDITOR}" --headless --adapter ${ADAPTER} --script "${WORK}/script.txt"
            --screenshot "${WORK}/screen.png" --trace "${WORK}/trace.txt" --drive "C=${WORK}" ${options} ${ARG}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the editor ended with ${status}: ${errors}")
  endif()
  file(STRINGS "${WORK}/trace.txt" exits REGEX "^exit ")
  if(NOT exits STREQUAL "exit 0")
    message(FATAL_ERROR "trace ends with '${exits}', not 'exit 0'")
  endif()

  set(failures "")
  foreach(shot ${SHOTS})
    string(REPLACE "|" ";" parts "${shot}")
    list(GET parts 0 name)
    list(GET parts 1 crop)
    list(GET parts 2 golden)
    if(NOT EXISTS "${WORK}/${name}.png")
      string(APPEND failures "no screenshot ${name}.png\n")
      continue()
    endif()
    execute_process(COMMAND "${CONVERT}" "${WORK}/${name}.png" -crop ${crop} +repage -define png:bit-depth=1
                            -define png:color-type=0 "${WORK}/${name}-area.png"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      string(APPEND failures "cannot crop ${name}.png\n")
      continue()
    endif()
    if(golden STREQUAL "ink")
      execute_process(COMMAND "${CONVERT}" "${WORK}/${name}-area.png" -format "%[fx:minima] %[fx:maxima]" info:
                      OUTPUT_VARIABLE range)
      if(NOT range STREQUAL "0 1")
        string(APPEND failures "${name}.png is not black and white where the page is shown: ${range}\n")
      endif()
      continue()
    endif()
    get_filename_component(stem "${golden}" NAME_WE)
    get_filename_component(dir "${golden}" DIRECTORY)
    if(NOT EXISTS "${golden}")
      file(COPY_FILE "${WORK}/${name}-area.png" "${golden}")
      string(APPEND failures "golden ${golden} was missing and has been written: look at it\n")
      continue()
    endif()
    execute_process(COMMAND "${COMPARE}" -metric AE "${golden}" "${WORK}/${name}-area.png" null:
                    RESULT_VARIABLE status ERROR_VARIABLE differing)
    if(NOT status EQUAL 0)
      file(COPY_FILE "${WORK}/${name}-area.png" "${dir}/${stem}-actual.png")
      string(APPEND failures "${differing} pixels differ from ${golden}; see ${dir}/${stem}-actual.png\n")
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "${failures}")
  endif()
  return()
endif()

find_program(IM_CONVERT convert)
find_program(IM_COMPARE compare)
if(NOT IM_CONVERT OR NOT IM_COMPARE)
  return()
endif()

# scan_scenario(NAME ADAPTER ARG OPTIONS SCRIPT SHOT...), each SHOT NAME|CROP|GOLDEN.
function(scan_scenario name adapter arg options script)
  set(sane OFF)
  if(options MATCHES "sane:")
    set(sane ON)
  endif()
  add_test(NAME scan_${name}
    COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DADAPTER=${adapter} -DARG=${arg}
            "-DOPTIONS=${options}" -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/${script}
            -DWORK=${CMAKE_BINARY_DIR}/scenario/scan_${name} "-DSHOTS=${ARGN}" -DSANE=${sane}
            -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_SOURCE_DIR}/tests/scripts/scan_scenarios.cmake)
  set_tests_properties(scan_${name} PROPERTIES LABELS scripts TIMEOUT 120)
endfunction()

set(golden "${CMAKE_SOURCE_DIR}/tests/golden")
set(picture "--scan-source,${CMAKE_SOURCE_DIR}/tests/scripts/scan_document.png,--scan-speed,20000")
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
  # The grid of SANE's test device; only checked for ink on paper.
  scan_scenario(sane_test vga "" "--scan-source,sane:test,--scan-speed,20000" scan_normal.script "screen|${vga}|ink")
endif()
