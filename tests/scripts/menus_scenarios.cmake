# Scenario: the icon bar's hover names, three lists shot while open, the Line tool
# chosen from the Tools list and a polyline drawn, headless on VGA against golden
# pictures. tests/scripts/menus_runner.cmake runs it.
find_program(IM_CONVERT convert)
find_program(IM_COMPARE compare)
if(IM_CONVERT AND IM_COMPARE)
  set(golden "${CMAKE_SOURCE_DIR}/tests/golden")
  # The lists at their places on VGA; the final screen without the pattern icon, whose
  # sample belongs to the fill tool.
  set(shots
      "print_list|149x123+215+32|${golden}/menus_scenario_print_list.png"
      "scan_widths|200x100+145+32|${golden}/menus_scenario_scan_widths.png"
      "tools_list|93x73+460+32|${golden}/menus_scenario_tools_list.png"
      "screen|530x480+0+0|${golden}/menus_scenario_screen.png")
  add_test(NAME menus_lists_vga
    COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DADAPTER=vga
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/menus_lists.script -DWORK=${CMAKE_BINARY_DIR}/scenario/menus_lists_vga
            "-DSHOTS=${shots}" -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE}
            -P ${CMAKE_SOURCE_DIR}/tests/scripts/menus_runner.cmake)
  set_tests_properties(menus_lists_vga PROPERTIES LABELS scripts TIMEOUT 60)
endif()
