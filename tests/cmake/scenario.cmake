# Scenario tests run the real editor headless with a script (tests/scripts/) and check
# what it leaves: its exit status and trace, screenshots against golden pictures, files.
# Every family of tests/scripts/*.cmake declares its cases with tessaron_scenario();
# tests/cmake/scenario_runner.cmake runs each one.
find_program(IM_CONVERT convert)
find_program(IM_COMPARE compare)

# tessaron_missing_tools_test(NAME TOOLS): the test NAME, which fails at once saying
# which of its tools are not installed.
function(tessaron_missing_tools_test name tools)
  list(JOIN tools ", " tools)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} "-DMESSAGE=${name} needs ${tools}, not installed (scripts/deps.sh installs them)"
           -P ${CMAKE_SOURCE_DIR}/tests/cmake/missing_tools.cmake)
  set_tests_properties(${name} PROPERTIES LABELS scripts)
endfunction()

# tessaron_scenario(NAME [SCRIPT file] [ADAPTER name] [DRIVE folder] [FAMILY file] [TIMEOUT seconds]
#                   [NEEDS program...] [ARGS arg...] [ENV NAME=VALUE...] [VARS NAME=VALUE...]
#                   [SHOTS NAME|CROP|GOLDEN...] [FILES ACTUAL|EXPECTED...])
# A ctest test NAME (label "scripts") that runs SCRIPT on ADAPTER with the extra host
# options ARGS and the environment ENV, in build/scenario/NAME (WORK) with drive C: on
# WORK or on its sub-folder DRIVE, and checks
# each screenshot and file. VARS are given to the script (@NAME@) and to the family's
# steps. FAMILY is the family's file: in script mode it may define the macros
# scenario_before() and scenario_after(), run before the editor and after the checks.
# A case whose checking tools (ImageMagick, NEEDS) are not installed fails, naming them:
# a missing tool must not pass for a passing scenario.
function(tessaron_scenario name)
  cmake_parse_arguments(S "" "SCRIPT;ADAPTER;DRIVE;FAMILY;TIMEOUT" "NEEDS;ARGS;ENV;VARS;SHOTS;FILES" ${ARGN})
  set(missing "")
  if(NOT IM_CONVERT OR NOT IM_COMPARE)
    list(APPEND missing "ImageMagick (convert, compare)")
  endif()
  set(tools "")
  foreach(program ${S_NEEDS})
    string(MAKE_C_IDENTIFIER "TOOL_${program}" var)
    find_program(${var} ${program})
    if(NOT ${var})
      list(APPEND missing ${program})
    endif()
    list(APPEND tools "-D${var}=${${var}}")
  endforeach()
  if(missing)
    tessaron_missing_tools_test(${name} "${missing}")
    return()
  endif()
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 60)
  endif()
  set(vars "")
  foreach(v ${S_VARS})
    list(APPEND vars "-D${v}")
  endforeach()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DNAME=${name} -DWORK=${CMAKE_BINARY_DIR}/scenario/${name}
            -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -DSCRIPT=${S_SCRIPT} -DADAPTER=${S_ADAPTER}
            -DDRIVE=${S_DRIVE} -DFAMILY=${S_FAMILY} "-DARGS=${S_ARGS}" "-DENV=${S_ENV}" "-DSHOTS=${S_SHOTS}" "-DFILES=${S_FILES}"
            ${tools} ${vars} -P ${CMAKE_SOURCE_DIR}/tests/cmake/scenario_runner.cmake)
  set_tests_properties(${name} PROPERTIES LABELS scripts TIMEOUT ${S_TIMEOUT})
endfunction()

if(IM_CONVERT AND IM_COMPARE)
  add_test(NAME scenario_comparer
    COMMAND ${CMAKE_COMMAND} -DWORK=${CMAKE_BINARY_DIR}/scenario/comparer -DCONVERT=${IM_CONVERT}
            -DCOMPARE=${IM_COMPARE} -P ${CMAKE_SOURCE_DIR}/tests/cmake/comparer_test.cmake)
  set_tests_properties(scenario_comparer PROPERTIES LABELS scripts TIMEOUT 60)
else()
  tessaron_missing_tools_test(scenario_comparer "ImageMagick (convert, compare)")
endif()
