# The installed programs: an install into a DESTDIR outside the build tree; the
# installed editor run headless from another folder finds its fonts beside itself
# (../share/tessaron) and, copied elsewhere, through XDG_DATA_DIRS; the desktop entry
# and the metainfo pass their validators; every installed program has a manual page
# that names each option of its --help, and so do the README (the editor's) and
# docs/convert.md (the converter's).
#
# The same file is the runner: ctest calls it with -P and the variables below.
if(CMAKE_SCRIPT_MODE_FILE)
  string(RANDOM LENGTH 8 tag)
  set(root "/tmp/tessaron-install-${tag}")
  set(work "${root}/elsewhere")
  file(MAKE_DIRECTORY "${work}")
  set(ENV{DESTDIR} "${root}/dest")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /opt/tessaron
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE "${root}")
    message(FATAL_ERROR "the install failed:\n${out}")
  endif()
  set(prefix "${root}/dest/opt/tessaron")
  set(failures)

  # A stroke and a text in the title font, saved on C:; the start needs the
  # interface font, so an exit of 0 means the fonts were found.
  file(WRITE "${work}/session.txt"
       "drag 100 100 300 100\nclick 127 15\nclick 150 68\nclick 190 66\ntype \"scene\\r\"\nwait 2\n")
  function(run_installed program label)
    file(REMOVE "${work}/SCENE.TIF" "${work}/trace.txt" "${work}/shot.png")
    execute_process(COMMAND "${program}" --headless --script session.txt --trace trace.txt --screenshot shot.png
                    WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(STRINGS "${work}/trace.txt" fonts REGEX "^open C:ZOL8X8.FNT read \\(data folder\\)$")
    if(NOT status EQUAL 0 OR NOT fonts OR NOT EXISTS "${work}/SCENE.TIF" OR NOT EXISTS "${work}/shot.png")
      set(failures "${failures}\n${label}: status ${status}, ${out}${err}" PARENT_SCOPE)
    endif()
  endfunction()
  # Nothing else to find the fonts in: no XDG data folder holds them.
  set(ENV{XDG_DATA_HOME} "${root}/none")
  set(ENV{XDG_DATA_DIRS} "${root}/none")
  run_installed("${prefix}/bin/tessaron" "installed program")
  file(COPY "${prefix}/bin/tessaron" DESTINATION "${root}/copy")
  set(ENV{XDG_DATA_DIRS} "${root}/none:${prefix}/share")
  run_installed("${root}/copy/tessaron" "copy found through XDG_DATA_DIRS")

  file(GLOB fonts "${prefix}/share/tessaron/*")
  list(LENGTH fonts count)
  if(NOT count EQUAL 10)
    set(failures "${failures}\n${count} files in share/tessaron, not the ten font files")
  endif()
  # The window and the PNG files are modules that an installed program loads from its
  # installation (the runs above wrote their screenshots through the PNG module).
  foreach(module window png)
    file(GLOB_RECURSE modules "${prefix}/lib*/tessaron-${module}.so")
    if(NOT modules)
      set(failures "${failures}\nno ${module} module under lib")
    endif()
  endforeach()
  foreach(size 32 48 64 128 256)
    if(NOT EXISTS "${prefix}/share/icons/hicolor/${size}x${size}/apps/org.tessaron.Tessaron.png")
      set(failures "${failures}\nno ${size} x ${size} icon")
    endif()
  endforeach()
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${prefix}/share/applications/org.tessaron.Tessaron.desktop"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR out)
    set(failures "${failures}\ndesktop-file-validate: ${out}")
  endif()
  # "Open with" runs the entry's command with the files, or with none: both start.
  file(STRINGS "${prefix}/share/applications/org.tessaron.Tessaron.desktop" exec REGEX "^Exec=")
  string(REGEX REPLACE "^Exec=tessaron " "" exec_args "${exec}")
  if(NOT exec_args STREQUAL "--open %F")
    set(failures "${failures}\nthe desktop entry's command is '${exec}', not 'tessaron --open %F'")
  endif()
  foreach(files "" "${root}/opened.png")
    if(files)
      execute_process(COMMAND "${prefix}/bin/tessaron" --headless --screenshot "${root}/opened.png" --no-recovery
                      WORKING_DIRECTORY "${root}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    endif()
    execute_process(COMMAND "${prefix}/bin/tessaron" --headless --no-recovery --open ${files}
                    WORKING_DIRECTORY "${root}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
      set(failures "${failures}\n'tessaron --open ${files}' (the desktop entry's command) ended with ${status}: ${out}")
    endif()
  endforeach()
  if(APPSTREAMCLI)
    execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net
                            "${prefix}/share/metainfo/org.tessaron.Tessaron.metainfo.xml"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
      set(failures "${failures}\nappstreamcli validate: ${out}")
    endif()
  endif()

  # The installed converter hands --ocr to the OCR converter of its installation.
  if(OCR)
    set(blank "P1\n16 16\n")
    foreach(i RANGE 255)
      string(APPEND blank "0 ")
    endforeach()
    file(WRITE "${work}/blank.pbm" "${blank}\n")
    execute_process(COMMAND "${prefix}/bin/tessaron-convert" blank.pbm blank.txt WORKING_DIRECTORY "${work}"
                    RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT EXISTS "${work}/blank.txt")
      set(failures "${failures}\nthe installed converter's --ocr: status ${status}, ${err}")
    endif()
  endif()

  string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
  foreach(program ${PROGRAMS})
    set(page "${prefix}/share/man/man1/${program}.1.gz")
    if(NOT EXISTS "${page}")
      set(failures "${failures}\nno manual page ${program}(1)")
      continue()
    endif()
    execute_process(COMMAND gzip -dc "${page}" OUTPUT_VARIABLE text)
    string(REPLACE "\\-" "-" text "${text}")
    execute_process(COMMAND "${prefix}/bin/${program}" --help OUTPUT_VARIABLE help)
    string(REGEX MATCHALL "\n  --[a-z0-9-]+" options "${help}")
    # The documents that list a program's options name each of them too.
    set(documents)
    if(program STREQUAL "tessaron")
      set(documents README.md)
    elseif(program STREQUAL "tessaron-convert")
      set(documents docs/convert.md)
    endif()
    foreach(document ${documents})
      file(READ "${SOURCE}/${document}" document_text_${document})
    endforeach()
    foreach(option ${options})
      string(STRIP "${option}" option)
      string(FIND "${text}" "${option}" at)
      if(at EQUAL -1)
        set(failures "${failures}\n${program}(1) does not name ${option}")
      endif()
      foreach(document ${documents})
        string(FIND "${document_text_${document}}" "`${option}" at)
        if(at EQUAL -1)
          set(failures "${failures}\n${document} does not name ${program}'s ${option}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  file(REMOVE_RECURSE "${root}")
  if(failures)
    message(FATAL_ERROR "${failures}")
  endif()
  return()
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
get_property(installed_programs GLOBAL PROPERTY TESSARON_PROGRAMS)
string(REPLACE ";" "," installed_programs "${installed_programs}")
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME install_layout
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR} "-DPROGRAMS=${installed_programs}" -DOCR=$<TARGET_EXISTS:tessaron-convert-ocr>
            -DDESKTOP_FILE_VALIDATE=${DESKTOP_FILE_VALIDATE} -DAPPSTREAMCLI=${APPSTREAMCLI}
            -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(install_layout PROPERTIES LABELS scripts TIMEOUT 120)
endif()
