# The converter's batch recipe with GNU parallel, killed and resumed
# (tests/scripts/convert_batches.sh).
find_program(GNU_PARALLEL parallel)
if(GNU_PARALLEL AND TARGET tessaron-convert)
  add_test(NAME convert_batches_parallel
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/convert_batches.sh $<TARGET_FILE:tessaron-convert>
            ${CMAKE_BINARY_DIR}/scenario/convert_batches)
  set_tests_properties(convert_batches_parallel PROPERTIES LABELS "scripts;convert" TIMEOUT 300)
endif()
