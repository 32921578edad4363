# Recovery copies of an unsaved page: a run ended by a signal or by closing its window
# (tests/scripts/recovery.sh).
find_program(IM_COMPARE compare)
find_program(IM_CONVERT convert)
if(IM_COMPARE AND IM_CONVERT)
  add_test(NAME recovery_headless_sigterm
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/recovery.sh $<TARGET_FILE:tessaron> ${CMAKE_SOURCE_DIR}/tests/scripts
            ${CMAKE_BINARY_DIR}/scenario/recovery_headless_sigterm headless-sigterm)
  set_tests_properties(recovery_headless_sigterm PROPERTIES LABELS scripts TIMEOUT 120)
  find_program(XVFB Xvfb)
  if(XVFB)
    add_test(NAME recovery_window_sighup
      COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/with_xvfb.sh
              bash ${CMAKE_SOURCE_DIR}/tests/scripts/recovery.sh $<TARGET_FILE:tessaron> ${CMAKE_SOURCE_DIR}/tests/scripts
              ${CMAKE_BINARY_DIR}/scenario/recovery_window_sighup window-sighup)
    set(recovery_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=x11")
    if(TESSARON_SANITIZE)
      list(APPEND recovery_env "ASAN_OPTIONS=detect_leaks=0")
    endif()
    set_tests_properties(recovery_window_sighup PROPERTIES ENVIRONMENT "${recovery_env}" LABELS scripts TIMEOUT 120)
    if(TARGET close_window_run)
      add_test(NAME recovery_window_close
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/with_xvfb.sh
                bash ${CMAKE_SOURCE_DIR}/tests/scripts/recovery.sh $<TARGET_FILE:tessaron> ${CMAKE_SOURCE_DIR}/tests/scripts
                ${CMAKE_BINARY_DIR}/scenario/recovery_window_close window-close $<TARGET_FILE:close_window_run>)
      set_tests_properties(recovery_window_close PROPERTIES ENVIRONMENT "${recovery_env}" LABELS window TIMEOUT 120)
    endif()
  endif()
else()
  tessaron_missing_tools_test(recovery_headless_sigterm "ImageMagick (convert, compare)")
endif()

# Editors that end together in one recovery folder keep every page.
foreach(count 2 10)
  add_test(NAME recovery_together_${count}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/recovery_together.sh $<TARGET_FILE:tessaron>
            ${CMAKE_BINARY_DIR}/scenario/recovery_together_${count} ${count})
  set_tests_properties(recovery_together_${count} PROPERTIES LABELS scripts TIMEOUT 300)
endforeach()

# A refused start leaves no copy.
add_test(NAME recovery_refused_starts
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/recovery_refused_starts.sh $<TARGET_FILE:tessaron>
          ${CMAKE_BINARY_DIR}/scenario/recovery_refused_starts)
set_tests_properties(recovery_refused_starts PROPERTIES LABELS scripts TIMEOUT 120)
