# The guide's pictures are what their scripts make now: docs/make-guide.sh runs every
# script of docs/guide/ with the programs of this build into a folder of the test's
# own, and each picture must equal the one in docs/guide/ pixel for pixel. Every
# picture in docs/guide/ comes from a script, and the guide shows each one and no
# other. A differing picture is left beside the test's folder as NAME-now.png.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.20)
  include("${SOURCE}/tests/cmake/scenario_steps.cmake")
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/pictures")
  execute_process(
    COMMAND "${BASH}" "${SOURCE}/docs/make-guide.sh" --out "${WORK}/pictures" --editor "${EDITOR}" --banner "${BANNER}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "docs/make-guide.sh ended with ${status}: ${errors}")
  endif()

  file(GLOB made RELATIVE "${WORK}/pictures" "${WORK}/pictures/*.png")
  file(GLOB kept RELATIVE "${SOURCE}/docs/guide" "${SOURCE}/docs/guide/*.png")
  if(NOT made)
    message(FATAL_ERROR "the scripts of docs/guide made no picture")
  endif()
  foreach(picture ${made})
    if(NOT picture IN_LIST kept)
      scenario_fail("docs/guide/${picture} is missing: bash docs/make-guide.sh makes it")
      continue()
    endif()
    scenario_same_picture("${SOURCE}/docs/guide/${picture}" "${WORK}/pictures/${picture}" difference)
    if(difference)
      string(REGEX REPLACE "\\.png$" "-now.png" now "${picture}")
      file(COPY_FILE "${WORK}/pictures/${picture}" "${WORK}/${now}")
      scenario_fail("docs/guide/${picture} is not what its script makes now (${difference}); "
                    "bash docs/make-guide.sh remakes it, ${WORK}/${now} shows it")
    endif()
  endforeach()
  foreach(picture ${kept})
    if(NOT picture IN_LIST made)
      scenario_fail("docs/guide/${picture} comes from no script of docs/guide")
    endif()
  endforeach()

  # The pictures the guide shows: (guide/NAME.png), the target of a link; a CMake list
  # takes no unbalanced brackets, so the "]" before it stays out.
  file(READ "${SOURCE}/docs/guide.md" guide)
  string(REGEX MATCHALL "\\(guide/[A-Za-z0-9_.-]+\\.png\\)" links "${guide}")
  set(shown "")
  foreach(link ${links})
    string(REGEX REPLACE "^\\(guide/(.*)\\)$" "\\1" picture "${link}")
    list(APPEND shown "${picture}")
    if(NOT picture IN_LIST made)
      scenario_fail("docs/guide.md shows guide/${picture}, which no script makes")
    endif()
  endforeach()
  foreach(picture ${made})
    if(NOT picture IN_LIST shown)
      scenario_fail("docs/guide.md does not show guide/${picture}")
    endif()
  endforeach()
  scenario_finish()
  return()
endif()

find_program(BASH_PROGRAM bash)
if(IM_CONVERT AND IM_COMPARE AND BASH_PROGRAM)
  add_test(NAME docs_guide
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/docs/guide
            -DEDITOR=$<TARGET_FILE:tessaron> -DBANNER=$<TARGET_FILE:tessaron-banner> -DBASH=${BASH_PROGRAM}
            -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(docs_guide PROPERTIES LABELS docs TIMEOUT 300)
endif()

# The guide as the web site's page (host/web/guide_page.py): its pieces, its pictures and
# its links to its own headings.
find_program(PYTHON3_PROGRAM python3)
if(PYTHON3_PROGRAM)
  add_test(NAME docs_guide_page
    COMMAND ${PYTHON3_PROGRAM} ${CMAKE_SOURCE_DIR}/tests/docs/guide_page_test.py ${CMAKE_SOURCE_DIR})
  set_tests_properties(docs_guide_page PROPERTIES LABELS docs TIMEOUT 60)
endif()
