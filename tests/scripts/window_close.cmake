# Closing the window while the title screen waits for the mouse to move: the program
# ends at once. close_window_run closes the window as a window manager does, on a
# virtual X server, after it has stood still long enough for the window to rest, and
# fails when the program takes 2 s or more to end (a guard against a hang, not a
# measurement).
find_program(XVFB Xvfb)
if(XVFB AND TARGET close_window_run)
  set(close_work "${CMAKE_BINARY_DIR}/scenario/window_close")
  file(MAKE_DIRECTORY "${close_work}")
  add_test(NAME window_close_on_title
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/with_xvfb.sh" $<TARGET_FILE:close_window_run> 2000 1500
            $<TARGET_FILE:tessaron> --scale 1
    WORKING_DIRECTORY "${close_work}")
  set(close_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=x11")
  if(TESSARON_SANITIZE)
    # Xlib's allocations outlive SDL's unloading of it (as for the window tests).
    list(APPEND close_env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  set_tests_properties(window_close_on_title PROPERTIES ENVIRONMENT "${close_env}" LABELS window TIMEOUT 60)
endif()
