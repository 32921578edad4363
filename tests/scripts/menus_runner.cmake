# Runs the editor headless with a script and compares its screenshots with golden
# 1-bit pictures. Called by the pen, Screen list, menus and tools scenarios as
#   cmake -DEDITOR= -DADAPTER= -DSCRIPT= -DWORK= -DSHOTS= -DCONVERT= -DCOMPARE= -P this file
# SHOTS is a list of NAME|CROP|GOLDEN: NAME.png is taken by the script's own screenshot
# lines ("screen" is the final --screenshot), cropped to CROP (WxH+X+Y, or "all").
# The script is configured first: @BAR@ is the icon bar's left edge, @I0@ to @I12@ the
# middle of each icon, @READOUT@ a point in the readout box, @LIST_X@ the x of a point
# in a list opened under icon N as @LIST_N@.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(ADAPTER STREQUAL "hercules")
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
configure_file("${SCRIPT}" "${WORK}/script.txt" @ONLY)
execute_process(
  COMMAND "${EDITOR}" --headless --adapter ${ADAPTER} --script "${WORK}/script.txt" --screenshot "${WORK}/screen.png"
          --trace "${WORK}/trace.txt" --drive "C=${WORK}"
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
  set(args "${WORK}/${name}.png")
  if(NOT crop STREQUAL "all")
    list(APPEND args -crop ${crop} +repage)
  endif()
  execute_process(COMMAND "${CONVERT}" ${args} -define png:bit-depth=1 -define png:color-type=0 "${WORK}/${name}-area.png"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(APPEND failures "cannot crop ${name}.png\n")
    continue()
  endif()
  get_filename_component(stem "${golden}" NAME_WE)
  get_filename_component(dir "${golden}" DIRECTORY)
  if(NOT EXISTS "${golden}")
    file(COPY_FILE "${WORK}/${name}-area.png" "${golden}")
    string(APPEND failures "golden ${golden} was missing and has been written: look at it\n")
    continue()
  endif()
  # compare takes pictures of different sizes as equal: check the sizes first.
  execute_process(COMMAND "${CONVERT}" "${golden}" -format "%wx%h" info: OUTPUT_VARIABLE golden_size)
  execute_process(COMMAND "${CONVERT}" "${WORK}/${name}-area.png" -format "%wx%h" info: OUTPUT_VARIABLE shot_size)
  if(NOT golden_size STREQUAL shot_size)
    file(COPY_FILE "${WORK}/${name}-area.png" "${dir}/${stem}-actual.png")
    string(APPEND failures "${name}: ${shot_size} against ${golden_size} of ${golden}\n")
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
