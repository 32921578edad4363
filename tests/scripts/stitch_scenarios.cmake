# A page stitched from two Window Scan strips, as a hand-scanner user makes one: the
# original page (the built-in sample document, or a text page made here) is scanned
# and saved, cut into two overlapping 512-pixel strips with known offsets, and each
# strip is scanned as the document and placed: the first in the overview alone, the
# second with the fine adjustment. The stitched page must equal the original pixel for
# pixel wherever a strip covers it.
if(CMAKE_SCRIPT_MODE_FILE)
  # Each run in a folder of its own, which is its drive C:.
  function(run_editor folder script)
    scenario_run_editor(SCRIPT "${SCRIPTS}/${script}" TRACE "${WORK}/${folder}.trace" DRIVE "${WORK}/${folder}"
                        WORKDIR "${WORK}/${folder}" ARGS --adapter vga --scan-speed 20000 ${ARGN})
  endfunction()
  set(lineart -threshold 50% -density 300 -units PixelsPerInch -define png:bit-depth=1 -define png:color-type=0)

  function(scenario_after)
    file(MAKE_DIRECTORY "${WORK}/orig" "${WORK}/first" "${WORK}/second")
    if(SOURCE STREQUAL "text")
      set(words "")
      foreach(i RANGE 1 28)
        string(APPEND words "Line ${i} of a hand-scanned page: quick brown foxes jump 0123456789\n")
      endforeach()
      scenario_convert(-size 1264x1242 xc:white -fill black -font DejaVu-Sans -pointsize 30 -annotate +30+50 "${words}"
                       ${lineart} "${WORK}/text.png")
      run_editor(orig stitch_original.script --scan-source "${WORK}/text.png")
    else()
      run_editor(orig stitch_original.script)
    endif()
    if(NOT EXISTS "${WORK}/orig/ORIG.TIF")
      message(FATAL_ERROR "the original page was not saved")
    endif()
    scenario_convert("${WORK}/orig/ORIG.TIF" ${lineart} "${WORK}/orig.png")
    # Strip A: page columns 0 to 511; strip B: columns 448 to 959 from row 3 on.
    scenario_convert("${WORK}/orig.png" -crop 512x1100+0+0 +repage ${lineart} "${WORK}/a.png")
    scenario_convert("${WORK}/orig.png" -crop 512x1100+448+3 +repage ${lineart} "${WORK}/b.png")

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
    scenario_convert("${WORK}/second/A.TIF" ${lineart} "${WORK}/stitch.png")

    # What each strip covers: A its columns 16 to 511 (the selection starts at the
    # preview's fifth column) and 1010 rows; B from page column 464 (468 after it
    # replaced A's overlap) and page row 35 (its source rows 32 on).
    foreach(area "452x1010+16+0" "492x992+468+35")
      scenario_convert("${WORK}/orig.png" -crop ${area} +repage ${lineart} "${WORK}/want-${area}.png")
      scenario_convert("${WORK}/stitch.png" -crop ${area} +repage ${lineart} "${WORK}/got-${area}.png")
      scenario_same_picture("${WORK}/want-${area}.png" "${WORK}/got-${area}.png" difference)
      if(difference)
        scenario_fail("${area} differs from the original: ${difference}")
      endif()
    endforeach()
    # The strips cover something worth comparing: ink and paper in both areas.
    scenario_convert("${WORK}/stitch.png" -crop 944x1000+16+20 +repage -format "%[fx:minima] %[fx:maxima]"
                     "info:${WORK}/range.txt")
    file(READ "${WORK}/range.txt" range)
    if(NOT range STREQUAL "0 1")
      scenario_fail("the stitched area is not black and white: ${range}")
    endif()
  endfunction()
  return()
endif()

foreach(source sample text)
  tessaron_scenario(stitch_${source} FAMILY ${CMAKE_CURRENT_LIST_FILE} TIMEOUT 300
    VARS SOURCE=${source} SCRIPTS=${CMAKE_CURRENT_LIST_DIR})
endforeach()
