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

# The headers nearly every test includes, compiled once into a precompiled header that
# every test program reuses (GoogleTest and GoogleMock alone take two seconds a file).
set(TESSARON_TEST_PCH
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <array> <cstdint> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <sstream> <string> <string_view> <vector>
    "${CMAKE_SOURCE_DIR}/pc/machine.h")

# tessaron_test_support(): the helpers every test program links (tests/support/), built
# once, and the owner of the test programs' precompiled header.
function(tessaron_test_support)
  add_library(test_support STATIC "${CMAKE_SOURCE_DIR}/tests/support/test_support.cpp")
  target_link_libraries(test_support PUBLIC pc PNG::PNG GTest::gtest GTest::gmock)
  target_include_directories(test_support PUBLIC "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(test_support PUBLIC
    TESSARON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TESSARON_BUILD_DIR="${CMAKE_BINARY_DIR}"
    TESSARON_BUILD_DATA_DIR="${TESSARON_BUILD_DATA_DIR}")
  target_precompile_headers(test_support PRIVATE ${TESSARON_TEST_PCH})
endfunction()

# tessaron_test(NAME FOLDER DEPS...): one GoogleTest executable per tests/ sub-folder,
# its files compiled a few at a time as one (a unity build) on the shared precompiled
# header. Each case is a ctest test labelled with the folder. The files of
# TESSARON_WINDOW_TESTS are left to tessaron_window_test().
function(tessaron_test name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  foreach(file ${TESSARON_WINDOW_TESTS})
    list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/tests/${file}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  tessaron_test_program(${name} "${sources}" ${ARGN})
  # The host library brings SDL's flags, whose _REENTRANT a shared precompiled header
  # must have seen too: that program makes its own.
  if("host" IN_LIST ARGN)
    target_precompile_headers(${name} PRIVATE ${TESSARON_TEST_PCH})
  else()
    target_precompile_headers(${name} REUSE_FROM test_support)
  endif()
  # NO_PRETTY_VALUES: a case is named by its name generator, not by a dump of its
  # parameter's bytes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS ${folder} TIMEOUT 300)
endfunction()

# tessaron_window_test(NAME DEPS...): the files of TESSARON_WINDOW_TESTS, which open
# windows, as a program whose every case runs on a virtual X server of its own
# (tests/scripts/with_xvfb.sh), without sound, labelled "window". Without Xvfb they
# are built and skip.
function(tessaron_window_test name)
  set(sources "")
  foreach(file ${TESSARON_WINDOW_TESTS})
    list(APPEND sources "${CMAKE_SOURCE_DIR}/tests/${file}")
  endforeach()
  tessaron_test_program(${name} "${sources}" ${ARGN})
  target_precompile_headers(${name} PRIVATE ${TESSARON_TEST_PCH})
  find_program(XVFB Xvfb)
  if(XVFB)
    set(env TESSARON_WINDOW_TESTS=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11)
    if(TESSARON_SANITIZE)
      # Xlib keeps allocations for the life of the process in libraries that SDL unloads
      # when it quits; LeakSanitizer then cannot tell whose they were.
      list(APPEND env ASAN_OPTIONS=detect_leaks=0)
    endif()
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
      "${CMAKE_COMMAND};-E;env;${env};sh;${CMAKE_SOURCE_DIR}/tests/scripts/with_xvfb.sh")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS window TIMEOUT 180)
endfunction()

# The parts every test program shares: the test helpers, GoogleTest's main, the unity
# build (but for the files of TESSARON_TEST_ALONE) and the font files as data.
function(tessaron_test_program name sources)
  add_executable(${name} ${sources})
  foreach(source ${sources})
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}/tests" "${source}")
    if(relative IN_LIST TESSARON_TEST_ALONE)
      set_source_files_properties("${source}" TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${ARGN} test_support GTest::gtest_main)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TESSARON_TEST_UNITY_BATCH})
  if(TARGET tessaron_fonts)
    add_dependencies(${name} tessaron_fonts)
  endif()
endfunction()

# tessaron_install_program(TARGET): installs a program with its manual page,
# packaging/man/TARGET.1 (which must exist). The install test checks that the page
# names every option of the program's --help.
function(tessaron_install_program target)
  set(page "${CMAKE_SOURCE_DIR}/packaging/man/${target}.1")
  if(NOT EXISTS "${page}")
    message(FATAL_ERROR "${target} has no manual page ${page}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Manual pages are installed compressed, as Debian's policy has them.
  set(gz "${CMAKE_BINARY_DIR}/man/${target}.1.gz")
  add_custom_command(OUTPUT "${gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
    COMMAND gzip -9nc "${page}" > "${gz}"
    DEPENDS "${page}"
    COMMENT "Compressing the manual page of ${target}")
  add_custom_target(${target}_man ALL DEPENDS "${gz}")
  install(FILES "${gz}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  set_property(GLOBAL APPEND PROPERTY TESSARON_PROGRAMS ${target})
endfunction()

# Headers under FOLDER/detail/ belong to their folder: only its own files, and its
# tests and benchmarks, may include them. A file elsewhere that does fails the
# configure step.
function(tessaron_check_detail_headers)
  set(files)
  foreach(top app ui display files scan print tools host banner fonts formats sys convert tests bench)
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

# tessaron_room(TARGET FOLDER [EXCLUDE NAMES...]): adds to TARGET every .cpp directly in
# FOLDER (relative to the project root; a sub-folder is a room of its own), but for the
# files named after EXCLUDE (names within the folder, which must exist, so that a rename
# cannot slip a file in unnoticed). A room's folder is its list of sources.
function(tessaron_room target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  set(dir "${CMAKE_SOURCE_DIR}/${folder}")
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "the room ${folder} has no sources")
  endif()
  foreach(excluded ${arg_EXCLUDE})
    if(NOT excluded IN_LIST sources)
      message(FATAL_ERROR "${folder}/${excluded}, left out of ${target}, does not exist")
    endif()
    list(REMOVE_ITEM sources "${excluded}")
  endforeach()
  list(TRANSFORM sources PREPEND "${dir}/")
  target_sources(${target} PRIVATE ${sources})
endfunction()

# tessaron_layer_check(LIBRARY): a program made of every object of one editor library
# and only what it links (the layers below it). A test program pulls in just the
# objects its tests reach, so an upward call elsewhere in the library would go unseen;
# here any call to a layer above is an undefined symbol, and the build fails.
function(tessaron_layer_check library)
  add_executable(${library}_layer_check "${CMAKE_SOURCE_DIR}/cmake/layer_check.cpp")
  target_link_libraries(${library}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
