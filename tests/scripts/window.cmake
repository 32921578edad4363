# The programs themselves load the window from its module: each opens its window on a
# virtual X server of its own and ends (label "window", as the window cases).
find_program(XVFB Xvfb)
if(XVFB)
  set(window_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=x11")
  if(TESSARON_SANITIZE)
    # Xlib keeps allocations for the life of the process in libraries that SDL unloads
    # when it quits; LeakSanitizer then cannot tell whose they were.
    list(APPEND window_env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  foreach(program tessaron tessaron-banner)
    add_test(NAME window_module_${program}
      COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/with_xvfb.sh" $<TARGET_FILE:${program}>
              --script "${CMAKE_CURRENT_LIST_DIR}/window_start.txt")
    set_tests_properties(window_module_${program} PROPERTIES ENVIRONMENT "${window_env}" LABELS window TIMEOUT 60)
  endforeach()
endif()
