# run.sh's own switches (--banner, --web, --port) wherever they stand before a "--",
# and its refusals; nothing is built (tests/scripts/run_sh_test.sh).
add_test(NAME run_sh_switches COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_sh_test.sh)
set_tests_properties(run_sh_switches PROPERTIES LABELS scripts TIMEOUT 60)
