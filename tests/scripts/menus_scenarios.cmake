# Scenario: the icon bar's hover names, three lists shot while open, the Line tool
# chosen from the Tools list and a polyline drawn, headless on VGA against golden
# pictures; the final screen without the pattern icon, whose sample belongs to the fill
# tool.
set(golden "${CMAKE_SOURCE_DIR}/tests/golden")
tessaron_scenario(menus_lists_vga ADAPTER vga SCRIPT ${CMAKE_CURRENT_LIST_DIR}/menus_lists.script
  SHOTS "print_list|149x123+215+32|${golden}/menus_scenario_print_list.png"
        "scan_widths|200x100+145+32|${golden}/menus_scenario_scan_widths.png"
        "tools_list|93x73+460+32|${golden}/menus_scenario_tools_list.png"
        "screen|530x480+0+0|${golden}/menus_scenario_screen.png")
# The same with the icons and items named: the same pictures on VGA; on Hercules, whose
# bar starts elsewhere, the same names in the status line.
tessaron_scenario(menus_named_vga ADAPTER vga SCRIPT ${CMAKE_CURRENT_LIST_DIR}/menus_named.script
  SHOTS "print_list|149x123+215+32|${golden}/menus_scenario_print_list.png"
        "scan_widths|200x100+145+32|${golden}/menus_scenario_scan_widths.png"
        "tools_list|93x73+460+32|${golden}/menus_scenario_tools_list.png"
        "screen|530x480+0+0|${golden}/menus_scenario_screen.png")
tessaron_scenario(menus_named_hercules ADAPTER hercules SCRIPT ${CMAKE_CURRENT_LIST_DIR}/menus_named.script)
