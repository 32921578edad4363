# The test of a scenario whose checking tools are not installed (tessaron_missing_tools_test).
message(FATAL_ERROR "${MESSAGE}")
