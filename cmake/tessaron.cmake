# tessaron_library(NAME FOLDER [DEPS...] [EXCLUDE FILES...]): a static library of every
# .cpp in FOLDER (sub-folders included, except programs/, web/ and the files named
# after EXCLUDE, relative to the project root), with the project root on the include
# path.
function(tessaron_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  # Matched on the path within the folder, so that the checkout's own path cannot match.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/${folder}"
       "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "(^|/)(programs|web)/")
  list(TRANSFORM sources PREPEND "${CMAKE_SOURCE_DIR}/${folder}/")
  foreach(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/${excluded}")
  endforeach()
  if(NOT sources)
    set(sources "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  if(arg_UNPARSED_ARGUMENTS)
    target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# tessaron_test(NAME FOLDER DEPS...): one GoogleTest executable per tests/ sub-folder.
function(tessaron_test name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} "${CMAKE_SOURCE_DIR}/tests/support/test_support.cpp")
  target_link_libraries(${name} PRIVATE ${ARGN} PNG::PNG GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    TESSARON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TESSARON_BUILD_DIR="${CMAKE_BINARY_DIR}"
    TESSARON_BUILD_DATA_DIR="${TESSARON_BUILD_DATA_DIR}")
  # The font files are data of many tests.
  if(TARGET tessaron_fonts)
    add_dependencies(${name} tessaron_fonts)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${folder} TIMEOUT 300)
endfunction()

# Headers under FOLDER/detail/ belong to their folder: only its own files, and its
# tests and benchmarks, may include them. A file elsewhere that does fails the
# configure step.
function(tessaron_check_detail_headers)
  set(files)
  foreach(top app ui display files scan print tools host banner fonts convert tests bench)
    file(GLOB_RECURSE found "${CMAKE_SOURCE_DIR}/${top}/*.cpp" "${CMAKE_SOURCE_DIR}/${top}/*.h")
    list(APPEND files ${found})
  endforeach()
  foreach(f ${files})
    file(STRINGS "${f}" includes REGEX "^#include \"[a-z_]+/detail/")
    if(NOT includes)
      continue()
    endif()
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${f}")
    string(REGEX REPLACE "^(tests|bench)/" "" owner "${rel}")
    string(REGEX REPLACE "/.*" "" owner "${owner}")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/detail/.*" "\\1" folder "${line}")
      if(NOT folder STREQUAL owner)
        message(FATAL_ERROR "${rel} includes a header inside ${folder}/: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Programs run at build time (the font generator, the logo table maker). Natively they
# run as they are; the web build compiles them for Node, which runs them on the real
# file system.
set(TESSARON_TOOL_RUNNER "")
function(tessaron_build_tool target)
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  endif()
endfunction()
