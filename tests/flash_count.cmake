# The flash counter (tools/flash_count): its rules on made-up pictures, then
# level 5 counted on the runner's PNG frames, in calm pictures and without.
pyroskip_gtest_program(pyroskip-flash-count-tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flash_count/counter_test.cpp LIBRARIES flash_count LABELS unit)

# A whole level-5 AUTO game with its corridor shown, one PNG per frame: 60 s,
# whose last 25 s and more have 950 to 1000 bombs in play.
add_test(NAME calm_level5_flashes
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/flash_count/level5_flashes.sh
                 $<TARGET_FILE:pyroskip-sim> $<TARGET_FILE:pyroskip-flash-count>)
set_tests_properties(calm_level5_flashes PROPERTIES LABELS slow TIMEOUT 900)
