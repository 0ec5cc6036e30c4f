# The game's layers see only what lies below them: each probe is compiled as
# a file of that layer, and only the first may compile.
set(layering_dir ${CMAKE_CURRENT_LIST_DIR}/layering)
set(layering_probes
  "play_includes_api:game_play:0"
  "play_includes_raster:game_play:1"
  "play_includes_shell:game_play:1"
  "screens_includes_shell:game_screens:1"
  "sound_vetting_includes_sdl:platform_sound_vetting:1"
  "shell_includes_replay:game:1")
foreach(probe ${layering_probes})
  string(REPLACE ":" ";" fields ${probe})
  list(GET fields 0 name)
  list(GET fields 1 layer)
  list(GET fields 2 must_fail)
  add_library(layering_${name} OBJECT EXCLUDE_FROM_ALL ${layering_dir}/${name}.cpp)
  target_link_libraries(layering_${name} PRIVATE ${layer})
  add_test(NAME layering_${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layering_${name})
  set_tests_properties(layering_${name} PROPERTIES WILL_FAIL ${must_fail} LABELS layering)
endforeach()
