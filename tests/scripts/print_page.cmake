# The Print command headless on VGA into the virtual printer: a square drawn with the
# pen is printed with the whole page at one printer type and density per run; the
# first page must have the paper's size at the resolution the density prints at, and
# the square must come out at the size its picture resolution implies (the real-size
# densities print a picture of 100, 200 or 300 DPI at its own size). A second script
# prints to an LPT2 with nothing on it and expects the not-ready message.
if(CMAKE_SCRIPT_MODE_FILE)
  # The values that convert -format prints for an image, as a list.
  function(image_info file format out)
    execute_process(COMMAND "${CONVERT}" "${file}" ${ARGN} -format "${format}" info:
                    OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cannot read ${file}: ${error}")
    endif()
    string(STRIP "${text}" text)
    string(REPLACE " " ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
  endfunction()
  # A resolution as ImageMagick prints it (59.99...), to the nearest whole DPI.
  function(whole_dpi value out)
    string(REGEX MATCH "^[0-9]+" whole "${value}")
    string(REGEX MATCH "\\.([0-9])" tenth "${value}")
    if(CMAKE_MATCH_1 GREATER_EQUAL 5)
      math(EXPR whole "${whole} + 1")
    endif()
    set(${out} ${whole} PARENT_SCOPE)
  endfunction()
  # printed / pageDpi inches against drawn / pictureDpi inches, within 3 %.
  function(check_inches what printed page_dpi drawn picture_dpi)
    math(EXPR got "${printed} * ${picture_dpi}")
    math(EXPR want "${drawn} * ${page_dpi}")
    math(EXPR off "(${got} - ${want}) * 100")
    if(off LESS 0)
      math(EXPR off "-(${off})")
    endif()
    math(EXPR bound "${want} * 3")
    if(off GREATER bound)
      message(FATAL_ERROR "the square is ${printed} dots ${what} at ${page_dpi} DPI; "
                          "${drawn} pixels at ${picture_dpi} DPI should be ${want}/${picture_dpi} dots")
    endif()
  endfunction()

  function(scenario_after)
    file(STRINGS "${WORK}/trace.txt" jobs REGEX "^printer ")
    file(STRINGS "${WORK}/trace.txt" bells REGEX "^bell")

    if(NOT_READY)
      if(jobs)
        message(FATAL_ERROR "a job reached a printer: ${jobs}")
      endif()
      if(NOT bells)
        message(FATAL_ERROR "no beep with the not-ready message")
      endif()
      return()
    endif()

    if(NOT jobs MATCHES "^printer job-0001: [0-9]+ pages?")
      message(FATAL_ERROR "the trace names no printed job: '${jobs}'")
    endif()
    # The printer saw the pause after the job while the program still ran.
    file(STRINGS "${WORK}/trace.txt" ends REGEX "^(printer|exit) ")
    if(NOT ends MATCHES "^printer [^;]*;exit 0$")
      message(FATAL_ERROR "the job did not end before the program: '${ends}'")
    endif()
    set(page "${WORK}/prints/job-0001-page-001.png")
    if(NOT EXISTS "${page}")
      message(FATAL_ERROR "no first page ${page}")
    endif()
    # The square on the screen, in page pixels (the view shows the page 1 : 1).
    image_info("${WORK}/screen.png" "%w %h" drawn -crop 624x422+8+40 +repage -trim)
    list(GET drawn 0 drawn_w)
    list(GET drawn 1 drawn_h)
    if(drawn_w LESS 300 OR drawn_h LESS 300)
      message(FATAL_ERROR "the square on the screen is ${drawn_w} x ${drawn_h}")
    endif()

    image_info("${page}" "%w %h %x %y" sheet -units PixelsPerInch)
    list(GET sheet 0 sheet_w)
    list(GET sheet 1 sheet_h)
    list(GET sheet 2 dpi_x)
    list(GET sheet 3 dpi_y)
    whole_dpi(${dpi_x} dpi_x)
    whole_dpi(${dpi_y} dpi_y)
    if(NOT dpi_x EQUAL PAGE_DPI_X OR NOT dpi_y EQUAL PAGE_DPI_Y)
      message(FATAL_ERROR "the page is at ${dpi_x} x ${dpi_y} DPI, not ${PAGE_DPI_X} x ${PAGE_DPI_Y}")
    endif()
    # Letter paper: 8.5 x 11 inches.
    math(EXPR want_w "${PAGE_DPI_X} * 17 / 2")
    math(EXPR want_h "${PAGE_DPI_Y} * 11")
    if(NOT sheet_w EQUAL want_w OR NOT sheet_h EQUAL want_h)
      message(FATAL_ERROR "the page is ${sheet_w} x ${sheet_h} dots, not ${want_w} x ${want_h}")
    endif()

    image_info("${page}" "%w %h" printed -trim)
    list(GET printed 0 printed_w)
    list(GET printed 1 printed_h)
    check_inches(across ${printed_w} ${PAGE_DPI_X} ${drawn_w} ${PICTURE_DPI_X})
    check_inches(down ${printed_h} ${PAGE_DPI_Y} ${drawn_h} ${PICTURE_DPI_Y})
  endfunction()
  return()
endif()

# name, row of the printer type in the Print list, the density list click, the page's
# DPI across and down, and the picture's DPI at which the square prints at its size
# (for the plain densities the printer's own dot pitch).
set(print_runs
    "epson9_single|58|330 76|60|72|60|72"
    "epson9_real_size_1|58|330 116|90|72|100|100"
    "epson9_real_size_2|58|330 156|120|72|200|200"
    "epson9_real_size_3|58|330 80 right|240|72|300|300"
    "epson24_real_size_1|68|330 96|90|180|100|100"
    "epson24_real_size_2|68|330 126|180|180|200|200"
    "epson24_real_size_3|68|330 80 right|180|180|300|300"
    "epson24_hexa|68|330 146|360|180|360|360"
    "laserjet_size_3|78|330 96|150|150|150|150"
    "laserjet_size_4|78|330 106|300|300|200|200"
    "laserjet_size_5|78|330 80 right|300|300|300|300")
foreach(run ${print_runs})
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 name)
  list(GET run 1 type_y)
  list(GET run 2 density)
  list(GET run 3 page_x)
  list(GET run 4 page_y)
  list(GET run 5 picture_x)
  list(GET run 6 picture_y)
  tessaron_scenario(print_page_${name} ADAPTER vga SCRIPT ${CMAKE_CURRENT_LIST_DIR}/print_page.txt
    FAMILY ${CMAKE_CURRENT_LIST_FILE} TIMEOUT 120
    ARGS --lpt1 virtual:${CMAKE_BINARY_DIR}/scenario/print_page_${name}/prints --lpt2 none
    VARS TYPE_Y=${type_y} "DENSITY=${density}" PAGE_DPI_X=${page_x} PAGE_DPI_Y=${page_y}
         PICTURE_DPI_X=${picture_x} PICTURE_DPI_Y=${picture_y})
endforeach()
tessaron_scenario(print_lpt2_none ADAPTER vga SCRIPT ${CMAKE_CURRENT_LIST_DIR}/print_not_ready.txt
  FAMILY ${CMAKE_CURRENT_LIST_FILE}
  ARGS --lpt1 virtual:${CMAKE_BINARY_DIR}/scenario/print_lpt2_none/prints --lpt2 none VARS NOT_READY=1)
