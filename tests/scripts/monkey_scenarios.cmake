# The monkey soak (tests/scripts/monkey.sh): random input scripts with fixed seeds on
# every adapter, 35000 events played on each (a run that ends early is followed by
# another until they are); the mono adapters run with the letter of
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

# The closing sequence ends the program from the nested loops a random run may leave it
# in: the area editor on an area two pixels high, and the fine adjustment of a Window
# Scan's placement (CGA's overview and VGA's).
foreach(run "vga|area_edit" "cga|fine_adjust" "vga|fine_adjust")
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 adapter)
  list(GET parts 1 start)
  add_test(NAME monkey_end_${start}_${adapter}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/monkey.sh $<TARGET_FILE:tessaron>
            ${CMAKE_BINARY_DIR}/scenario/monkey-end-${start} ${adapter} --events 0 --seeds 1
            --start ${CMAKE_SOURCE_DIR}/tests/scripts/monkey_start_${start}.txt)
  set_tests_properties(monkey_end_${start}_${adapter} PROPERTIES LABELS scripts TIMEOUT 120)
endforeach()
