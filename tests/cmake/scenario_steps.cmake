# The steps of a scenario run, for tests/cmake/scenario_runner.cmake and for the check
# parts of the families in tests/scripts/ (included in script mode, with CONVERT and
# COMPARE set to ImageMagick's tools). Failures that let the run go on are collected in
# the global property scenario_failures; scenario_finish() reports them.

function(scenario_fail text)
  set_property(GLOBAL APPEND_STRING PROPERTY scenario_failures "${text}\n")
endfunction()

function(scenario_finish)
  get_property(failures GLOBAL PROPERTY scenario_failures)
  if(failures)
    message(FATAL_ERROR "${failures}")
  endif()
endfunction()

# The icon bar's places on ADAPTER, as the scripts name them: @BAR@ its left edge,
# @I0@ to @I12@ the middle of each icon, @LIST_0@ to @LIST_12@ the x of a point in the
# list opened under that icon, @LIST_TOOLS@ in the Tools list, @READOUT@ a point in the
# readout box.
macro(scenario_layout adapter)
  if("${adapter}" STREQUAL "hercules")
    set(BAR 150)
    set(READOUT 690)
  else()
    set(BAR 110)
    set(READOUT 610)
  endif()
  foreach(i RANGE 12)
    math(EXPR I${i} "${BAR} + 35 * ${i} + 18")
    math(EXPR LIST_${i} "${BAR} + 35 * ${i} + 40")
  endforeach()
  math(EXPR LIST_TOOLS "${BAR} + 350 + 40")
endmacro()

# scenario_run_editor(SCRIPT script TRACE file [DRIVE folder] [WORKDIR folder]
#                     [STATUS code] [ENV NAME=VALUE...] [ARGS arg...])
# Runs the editor headless with the script (configured first with the variables in
# scope: @NAME@), drive C: on DRIVE (default WORK), in WORKDIR (default WORK), where the
# script's screenshots go. The run must end with STATUS
# (default 0) and, when that is 0, its trace with the line "exit 0".
function(scenario_run_editor)
  cmake_parse_arguments(RUN "" "SCRIPT;TRACE;DRIVE;WORKDIR;STATUS" "ENV;ARGS" ${ARGN})
  if(NOT RUN_DRIVE)
    set(RUN_DRIVE "${WORK}")
  endif()
  if(NOT RUN_WORKDIR)
    set(RUN_WORKDIR "${WORK}")
  endif()
  if("${RUN_STATUS}" STREQUAL "")
    set(RUN_STATUS 0)
  endif()
  get_filename_component(script_name "${RUN_SCRIPT}" NAME)
  set(script "${WORK}/configured-${script_name}")
  configure_file("${RUN_SCRIPT}" "${script}" @ONLY)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${RUN_ENV} "${EDITOR}" --headless --script "${script}" --trace "${RUN_TRACE}"
            --drive "C=${RUN_DRIVE}" ${RUN_ARGS}
    WORKING_DIRECTORY "${RUN_WORKDIR}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL RUN_STATUS)
    message(FATAL_ERROR "${script_name}: the editor ended with ${status}, not ${RUN_STATUS}: ${errors}")
  endif()
  if(RUN_STATUS EQUAL 0)
    file(STRINGS "${RUN_TRACE}" exits REGEX "^exit ")
    if(NOT exits STREQUAL "exit 0")
      message(FATAL_ERROR "${script_name}: the trace ends with '${exits}', not 'exit 0'")
    endif()
  endif()
endfunction()

# scenario_convert(ARG...): ImageMagick's convert; a failure ends the run.
function(scenario_convert)
  execute_process(COMMAND "${CONVERT}" ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "convert ${ARGN}: ${errors}")
  endif()
endfunction()

# scenario_same_picture(EXPECTED ACTUAL OUT): OUT is empty when both pictures have the
# same size and the same pixels, else says how they differ. compare -metric AE alone
# takes pictures of different sizes as equal, so the sizes are compared first.
function(scenario_same_picture expected actual out)
  foreach(side expected actual)
    execute_process(COMMAND "${CONVERT}" "${${side}}" -format "%wx%h\\n" info:
                    OUTPUT_VARIABLE size RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      set(${out} "cannot read ${${side}}: ${errors}" PARENT_SCOPE)
      return()
    endif()
    string(REGEX REPLACE "\n.*" "" ${side}_size "${size}")
  endforeach()
  if(NOT expected_size STREQUAL actual_size)
    set(${out} "${actual} is ${actual_size}, ${expected} ${expected_size}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND "${COMPARE}" -metric AE "${expected}" "${actual}" null:
                  RESULT_VARIABLE status ERROR_VARIABLE differing)
  if(status EQUAL 0)
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} "${differing} pixels of ${actual} differ from ${expected}" PARENT_SCOPE)
  endif()
endfunction()

# scenario_check_picture(PICTURE GOLDEN): the golden comparer. A missing golden picture
# is written from PICTURE (and the run fails, to be looked at); a differing one leaves
# GOLDEN-actual.png beside it.
function(scenario_check_picture picture golden)
  if(NOT EXISTS "${golden}")
    file(COPY_FILE "${picture}" "${golden}")
    scenario_fail("golden ${golden} was missing and has been written: look at it")
    return()
  endif()
  scenario_same_picture("${golden}" "${picture}" difference)
  if(difference)
    get_filename_component(stem "${golden}" NAME_WE)
    get_filename_component(dir "${golden}" DIRECTORY)
    file(COPY_FILE "${picture}" "${dir}/${stem}-actual.png")
    scenario_fail("${difference}; see ${dir}/${stem}-actual.png")
  endif()
endfunction()

# scenario_check_checkerboard(AREA CELL): AREA shows a checkerboard whose top-left
# square is white and whose squares are CELL tenths of a pixel wide and high. Each
# square is looked at near its four corners, so that an inverted picture, a mirrored
# one or lines lost or doubled on the way show.
function(scenario_check_checkerboard area cell)
  execute_process(COMMAND "${CONVERT}" "${area}" -format "%w %h" info: OUTPUT_VARIABLE size)
  separate_arguments(size)
  list(GET size 0 width)
  list(GET size 1 height)
  set(inset 5)
  set(room 10)  # 2 * inset
  set(format "")
  set(expected "")
  set(row 0)
  set(top 0)
  while(top LESS height)
    math(EXPR bottom "((${row} + 1) * ${cell} + 5) / 10 - 1")
    if(bottom GREATER_EQUAL height)
      math(EXPR bottom "${height} - 1")
    endif()
    set(column 0)
    set(left 0)
    while(left LESS width)
      math(EXPR right "((${column} + 1) * ${cell} + 5) / 10 - 1")
      if(right GREATER_EQUAL width)
        math(EXPR right "${width} - 1")
      endif()
      math(EXPR across "${right} - ${left}")
      math(EXPR down "${bottom} - ${top}")
      if(across GREATER room AND down GREATER room)
        math(EXPR white "(${row} + ${column} + 1) % 2")
        math(EXPR x0 "${left} + ${inset}")
        math(EXPR x1 "${right} - ${inset}")
        math(EXPR y0 "${top} + ${inset}")
        math(EXPR y1 "${bottom} - ${inset}")
        foreach(point "${x0},${y0}" "${x1},${y0}" "${x0},${y1}" "${x1},${y1}")
          string(APPEND format "%[fx:p{${point}}] ")
          string(APPEND expected "${white} ")
        endforeach()
      endif()
      math(EXPR column "${column} + 1")
      math(EXPR left "${right} + 1")
    endwhile()
    math(EXPR row "${row} + 1")
    math(EXPR top "${bottom} + 1")
  endwhile()
  execute_process(COMMAND "${CONVERT}" "${area}" -format "${format}" info: OUTPUT_VARIABLE actual)
  if(NOT actual STREQUAL expected)
    scenario_fail("${area} is not the checkerboard of ${cell} tenths of a pixel:\n  expected ${expected}\n  found    ${actual}")
  endif()
endfunction()

# scenario_check_shot(NAME|CROP|GOLDEN): the screenshot WORK/NAME.png cropped to CROP
# (WxH+X+Y, or "all") as a 1-bit picture, checked against GOLDEN; GOLDEN
# "checkerboard:CELL" checks it with scenario_check_checkerboard().
function(scenario_check_shot shot)
  string(REPLACE "|" ";" parts "${shot}")
  list(GET parts 0 name)
  list(GET parts 1 crop)
  list(GET parts 2 golden)
  if(NOT EXISTS "${WORK}/${name}.png")
    scenario_fail("no screenshot ${name}.png")
    return()
  endif()
  set(args "${WORK}/${name}.png")
  if(NOT crop STREQUAL "all")
    list(APPEND args -crop ${crop} +repage)
  endif()
  set(area "${WORK}/${name}-area.png")
  execute_process(COMMAND "${CONVERT}" ${args} -define png:bit-depth=1 -define png:color-type=0 "${area}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    scenario_fail("cannot crop ${name}.png")
    return()
  endif()
  if(golden MATCHES "^checkerboard:([0-9]+)$")
    scenario_check_checkerboard("${area}" "${CMAKE_MATCH_1}")
    return()
  endif()
  scenario_check_picture("${area}" "${golden}")
endfunction()

# scenario_check_file(ACTUAL|EXPECTED): the two files are byte for byte the same.
function(scenario_check_file pair)
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 actual)
  list(GET parts 1 expected)
  if(NOT EXISTS "${actual}")
    scenario_fail("no file ${actual}")
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${actual}" "${expected}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    scenario_fail("${actual} differs from ${expected}")
  endif()
endfunction()
