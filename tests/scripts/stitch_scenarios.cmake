# A page stitched from two Window Scan strips, as a hand-scanner user makes one: the
# original page (the built-in sample document, or a text page made here) is scanned
# and saved, cut into two overlapping 512-pixel strips with known offsets, and each
# strip is scanned as the document and placed: the first in the overview alone, the
# second with the fine adjustment. The stitched page must equal the original pixel for
# pixel wherever a strip covers it.
#
# The same file is the runner: ctest calls it with -P and EDITOR, SOURCE (sample or
# text), SCRIPTS, WORK, CONVERT, COMPARE.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/orig" "${WORK}/first" "${WORK}/second")

  function(run_editor folder script)
    execute_process(
      COMMAND "${EDITOR}" --headless --adapter vga --script "${SCRIPTS}/${script}" --trace "${WORK}/${folder}.trace"
              --drive "C=${WORK}/${folder}" --scan-speed 20000 ${ARGN}
      WORKING_DIRECTORY "${WORK}/${folder}"
      RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${script}: the editor ended with ${status}: ${errors}")
    endif()
  endfunction()
  function(convert)
    execute_process(COMMAND "${CONVERT}" ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "convert ${ARGN}: ${errors}")
    endif()
  endfunction()
  set(lineart -threshold 50% -density 300 -units PixelsPerInch -define png:bit-depth=1 -define png:color-type=0)

  if(SOURCE STREQUAL "text")
    set(words "")
    foreach(i RANGE 1 28)
      string(APPEND words "Line ${i} of a hand-scanned page: quick brown foxes jump 0123456789\n")
    endforeach()
    convert(-size 1264x1242 xc:white -fill black -font DejaVu-Sans -pointsize 30 -annotate +30+50 "${words}"
            ${lineart} "${WORK}/text.png")
    run_editor(orig stitch_original.script --scan-source "${WORK}/text.png")
  else()
    run_editor(orig stitch_original.script)
  endif()
  if(NOT EXISTS "${WORK}/orig/ORIG.TIF")
    message(FATAL_ERROR "the original page was not saved")
  endif()
  convert("${WORK}/orig/ORIG.TIF" ${lineart} "${WORK}/orig.png")
  # Strip A: page columns 0 to 511; strip B: columns 448 to 959 from row 3 on.
  convert("${WORK}/orig.png" -crop 512x1100+0+0 +repage ${lineart} "${WORK}/a.png")
  convert("${WORK}/orig.png" -crop 512x1100+448+3 +repage ${lineart} "${WORK}/b.png")

  run_editor(first stitch_first.script --scan-source "${WORK}/a.png")
  if(NOT EXISTS "${WORK}/first/A.TIF")
    message(FATAL_ERROR "the first strip was not saved")
  endif()
  file(COPY_FILE "${WORK}/first/A.TIF" "${WORK}/second/A.TIF")
  run_editor(second stitch_second.script --scan-source "${WORK}/b.png")
  file(STRINGS "${WORK}/second.trace" saved REGEX "^write C:~SAVE")
  if(NOT saved)
    message(FATAL_ERROR "the stitched page was not saved")
  endif()
  convert("${WORK}/second/A.TIF" ${lineart} "${WORK}/stitch.png")

  # What each strip covers: A its columns 16 to 511 (the selection starts at the
  # preview's fifth column) and 1010 rows; B from page column 464 (468 after it
  # replaced A's overlap) and page row 35 (its source rows 32 on).
  set(failures "")
  foreach(area "452x1010+16+0" "492x992+468+35")
    convert("${WORK}/orig.png" -crop ${area} +repage ${lineart} "${WORK}/want.png")
    convert("${WORK}/stitch.png" -crop ${area} +repage ${lineart} "${WORK}/got.png")
    execute_process(COMMAND "${COMPARE}" -metric AE "${WORK}/want.png" "${WORK}/got.png" "${WORK}/diff-${area}.png"
                    RESULT_VARIABLE status ERROR_VARIABLE differing)
    if(NOT status EQUAL 0)
      string(APPEND failures "${differing} pixels of ${area} differ from the original\n")
    endif()
  endforeach()
  # The strips cover something worth comparing: ink and paper in both areas.
  convert("${WORK}/stitch.png" -crop 944x1000+16+20 +repage -format "%[fx:minima] %[fx:maxima]" "info:${WORK}/range.txt")
  file(READ "${WORK}/range.txt" range)
  if(NOT range STREQUAL "0 1")
    string(APPEND failures "the stitched area is not black and white: ${range}\n")
  endif()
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
foreach(source sample text)
  add_test(NAME stitch_${source}
    COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DSOURCE=${source}
            -DSCRIPTS=${CMAKE_SOURCE_DIR}/tests/scripts -DWORK=${CMAKE_BINARY_DIR}/scenario/stitch_${source}
            -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_SOURCE_DIR}/tests/scripts/stitch_scenarios.cmake)
  set_tests_properties(stitch_${source} PROPERTIES LABELS scripts TIMEOUT 300)
endforeach()
