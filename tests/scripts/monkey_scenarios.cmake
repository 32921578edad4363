# The monkey soak (tests/scripts/monkey.sh): random input scripts with fixed seeds on
# every adapter, about 200000 events in all; the mono adapters run with the letter of
# their colour twin, since the editor refuses them when it detects them.
foreach(run "vga" "ega" "cga" "hercules" "ega-mono|E" "vga-mono|V")
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 adapter)
  set(argument)
  list(LENGTH parts n)
  if(n GREATER 1)
    list(GET parts 1 letter)
    set(argument --argument ${letter})
  endif()
  add_test(NAME monkey_${adapter}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/monkey.sh $<TARGET_FILE:tessaron>
            ${CMAKE_BINARY_DIR}/scenario/monkey ${adapter} ${argument})
  set_tests_properties(monkey_${adapter} PROPERTIES LABELS scripts TIMEOUT 300)
endforeach()
