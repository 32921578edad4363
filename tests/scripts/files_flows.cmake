# The File menu driven headless with a script on VGA, drive C: on WORK/disk.
#   files_save_retrieve: a page saved as TIFF and as TIFF and PCX, read back by libtiff,
#     ImageMagick and netpbm, and retrieved again; the drawing area after the retrieve
#     is compared with a golden 1-bit picture.
#   files_full_disk: a save on a disk with 1000 bytes free; the old file survives.
if(CMAKE_SCRIPT_MODE_FILE)
  macro(scenario_before)
    file(MAKE_DIRECTORY "${WORK}/disk")
    if(NAME STREQUAL "files_full_disk")
      file(WRITE "${WORK}/disk/SCENE.TIF" "old picture")
    endif()
  endmacro()

  function(scenario_after)
    file(GLOB left RELATIVE "${WORK}/disk" "${WORK}/disk/*")
    list(SORT left)
    if(NAME STREQUAL "files_full_disk")
      file(READ "${WORK}/disk/SCENE.TIF" old)
      if(NOT old STREQUAL "old picture")
        scenario_fail("the old SCENE.TIF was changed")
      endif()
      if(NOT left STREQUAL "SCENE.TIF")
        scenario_fail("files left on the disk: ${left}")
      endif()
      return()
    endif()
    if(NOT left STREQUAL "SCENE.PCX;SCENE.TIF")
      message(FATAL_ERROR "files on the disk: ${left}")
    endif()
    execute_process(COMMAND "${TOOL_tiffinfo}" "${WORK}/disk/SCENE.TIF" RESULT_VARIABLE status OUTPUT_VARIABLE info)
    if(NOT status EQUAL 0 OR NOT info MATCHES "Image Width: 1264 Image Length: 1242")
      scenario_fail("tiffinfo does not read SCENE.TIF as a 1264 x 1242 page:\n${info}")
    endif()
    execute_process(COMMAND "${TOOL_pcxtoppm}" "${WORK}/disk/SCENE.PCX" OUTPUT_FILE "${WORK}/pcx.ppm"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "pcxtoppm does not read SCENE.PCX")
    endif()
    scenario_same_picture("${WORK}/disk/SCENE.TIF" "${WORK}/pcx.ppm" difference)
    if(difference)
      scenario_fail("SCENE.TIF and SCENE.PCX differ: ${difference}")
    endif()
  endfunction()
  return()
endif()

tessaron_scenario(files_save_retrieve SCRIPT ${CMAKE_CURRENT_LIST_DIR}/files_save_retrieve.txt
  FAMILY ${CMAKE_CURRENT_LIST_FILE} NEEDS tiffinfo pcxtoppm
  DRIVE disk
  SHOTS "after|624x422+8+40|${CMAKE_SOURCE_DIR}/tests/golden/files_save_retrieve.png")
tessaron_scenario(files_full_disk SCRIPT ${CMAKE_CURRENT_LIST_DIR}/files_full_disk.txt
  FAMILY ${CMAKE_CURRENT_LIST_FILE} NEEDS tiffinfo pcxtoppm
  DRIVE disk ARGS --disk-free 1000)

# The editor killed at each step of a save that replaces a file: the name holds the old
# page or the new one, and the next save works (tests/scripts/save_killed.sh).
add_test(NAME files_save_killed
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/save_killed.sh $<TARGET_FILE:tessaron> ${CMAKE_BINARY_DIR}/scenario/save_killed)
set_tests_properties(files_save_killed PROPERTIES LABELS scripts TIMEOUT 300)
