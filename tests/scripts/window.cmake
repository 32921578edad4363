# The SDL window tests need an X server: they run on a virtual one, without sound.
find_program(XVFB Xvfb)
if(XVFB AND TARGET tests_host)
  add_test(NAME window_xvfb
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/with_xvfb.sh" $<TARGET_FILE:tests_host> "--gtest_filter=*Window*")
  set(window_env "TESSARON_WINDOW_TESTS=1;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=x11")
  if(TESSARON_SANITIZE)
    # Xlib keeps allocations for the life of the process in libraries that SDL unloads
    # when it quits; LeakSanitizer then cannot tell whose they were.
    list(APPEND window_env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  set_tests_properties(window_xvfb PROPERTIES ENVIRONMENT "${window_env}" LABELS host TIMEOUT 180)
  # The programs themselves load the window from its module.
  foreach(program tessaron tessaron-banner)
    add_test(NAME window_module_${program}
      COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/with_xvfb.sh" $<TARGET_FILE:${program}>
              --script "${CMAKE_CURRENT_LIST_DIR}/window_start.txt")
    set_tests_properties(window_module_${program} PROPERTIES ENVIRONMENT "${window_env}" LABELS host TIMEOUT 60)
  endforeach()
endif()
