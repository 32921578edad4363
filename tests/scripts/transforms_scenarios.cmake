# Scenario: move, copy, both mirrors, the rotation, the scaling and the area editor on
# a pen drawing, headless on VGA, CGA and Hercules; the drawing area is compared with
# golden pictures after an undo and after the redo. tests/scripts/menus_runner.cmake
# runs it.
find_program(IM_CONVERT convert)
find_program(IM_COMPARE compare)
if(IM_CONVERT AND IM_COMPARE)
  set(golden "${CMAKE_SOURCE_DIR}/tests/golden")
  # name, adapter, drawing area with the status line shown
  foreach(run "vga;vga;624x422+8+40" "cga;cga;624x142+8+40" "hercules;hercules;704x289+8+40")
    list(GET run 0 name)
    list(GET run 1 adapter)
    list(GET run 2 crop)
    set(shots "undone|${crop}|${golden}/transforms_undone_${name}.png" "screen|${crop}|${golden}/transforms_${name}.png")
    add_test(NAME transforms_${name}
      COMMAND ${CMAKE_COMMAND} -DEDITOR=$<TARGET_FILE:tessaron> -DADAPTER=${adapter}
              -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/scripts/transforms.script
              -DWORK=${CMAKE_BINARY_DIR}/scenario/transforms_${name}
              "-DSHOTS=${shots}" -DCONVERT=${IM_CONVERT} -DCOMPARE=${IM_COMPARE}
              -P ${CMAKE_SOURCE_DIR}/tests/scripts/menus_runner.cmake)
    set_tests_properties(transforms_${name} PROPERTIES LABELS scripts TIMEOUT 60)
  endforeach()
endif()
