# The File menu driven headless with a script on VGA.
#   files_save_retrieve: a page saved as TIFF and as TIFF and PCX, read back by libtiff,
#     ImageMagick and netpbm, and retrieved again; the drawing area after the retrieve
#     is compared with a golden 1-bit picture.
#   files_full_disk: a save on a disk with 1000 bytes free; the old file survives.
#
# The same file is the runner: ctest calls it with -P and the variables below.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/disk")
  configure_file("${SCRIPT}" "${WORK}/script.txt" @ONLY)
  set(extra)
  if(NAME STREQUAL "full_disk")
    file(WRITE "${WORK}/disk/SCENE.TIF" "old picture")
    set(extra --disk-free 1000)
  endif()
  execute_process(
    COMMAND "${EDITOR}" --headless --script "${WORK}/script.txt" --trace "${WORK}/trace.txt" --drive "C=${WORK}/disk"
            ${extra}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the editor ended with ${status}")
  endif()
  file(STRINGS "${WORK}/trace.txt" exits REGEX "^exit ")
  if(NOT exits STREQUAL "exit 0")
    message(FATAL_ERROR "trace ends with '${exits}', not 'exit 0'")
  endif()
  file(GLOB left RELATIVE "${WORK}/disk" "${WORK}/disk/*")
  list(SORT left)

  if(NAME STREQUAL "full_disk")
    file(READ "${WORK}/disk/SCENE.TIF" old)
    if(NOT old STREQUAL "old picture")
      message(FATAL_ERROR "the old SCENE.TIF was changed")
    endif()
    if(NOT left STREQUAL "SCENE.TIF")
      message(FATAL_ERROR "files left on the disk: ${left}")
    endif()
    return()
  endif()

  if(NOT left STREQUAL "SCENE.PCX;SCENE.TIF")
    message(FATAL_ERROR "files on the disk: ${left}")
  endif()
  execute_process(COMMAND "${TIFFINFO}" "${WORK}/disk/SCENE.TIF" RESULT_VARIABLE status OUTPUT_VARIABLE info)
  if(NOT status EQUAL 0 OR NOT info MATCHES "Image Width: 1264 Image Length: 1242")
    message(FATAL_ERROR "tiffinfo does not read SCENE.TIF as a 1264 x 1242 page:\n${info}")
  endif()
  execute_process(COMMAND "${PCXTOPPM}" "${WORK}/disk/SCENE.PCX" OUTPUT_FILE "${WORK}/pcx.ppm" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pcxtoppm does not read SCENE.PCX")
  endif()
  execute_process(COMMAND "${COMPARE}" -metric AE "${WORK}/disk/SCENE.TIF" "${WORK}/pcx.ppm" null:
                  RESULT_VARIABLE status ERROR_VARIABLE differing)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "SCENE.TIF and SCENE.PCX differ in ${differing} pixels")
  endif()

  execute_process(
    COMMAND "${CONVERT}" "${WORK}/after.png" -crop 624x422+8+40 +repage -define png:bit-depth=1
            -define png:color-type=0 "${WORK}/area.png"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot crop the screenshot")
  endif()
  get_filename_component(stem "${GOLDEN}" NAME_WE)
  get_filename_component(dir "${GOLDEN}" DIRECTORY)
  if(NOT EXISTS "${GOLDEN}")
    file(COPY_FILE "${WORK}/area.png" "${GOLDEN}")
    message(FATAL_ERROR "golden ${GOLDEN} was missing and has been written: look at it")
  endif()
  execute_process(COMMAND "${COMPARE}" -metric AE "${GOLDEN}" "${WORK}/area.png" null:
                  RESULT_VARIABLE status ERROR_VARIABLE differing)
  if(NOT status EQUAL 0)
    file(COPY_FILE "${WORK}/area.png" "${dir}/${stem}-actual.png")
    message(FATAL_ERROR "${differing} pixels differ from ${GOLDEN}; see ${dir}/${stem}-actual.png")
  endif()
  return()
endif()

find_program(IM_CONVERT convert)
find_program(IM_COMPARE compare)
find_program(TIFFINFO_TOOL tiffinfo)
find_program(PCXTOPPM_TOOL pcxtoppm)
if(IM_CONVERT AND IM_COMPARE AND TIFFINFO_TOOL AND PCXTOPPM_TOOL)
  foreach(name save_retrieve full_disk)
    add_test(NAME files_${name}
      COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DNAME=${name}
              -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/files_${name}.txt -DWORK=${CMAKE_BINARY_DIR}/scenario/files_${name}
              -DGOLDEN=${CMAKE_SOURCE_DIR}/tests/golden/files_${name}.png -DCONVERT=${IM_CONVERT}
              -DCOMPARE=${IM_COMPARE} -DTIFFINFO=${TIFFINFO_TOOL} -DPCXTOPPM=${PCXTOPPM_TOOL}
              -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(files_${name} PROPERTIES LABELS scripts TIMEOUT 60)
  endforeach()
endif()
