# The daily challenge started in the real window after a game of free play,
# its replay checked by the runner, and the free game sent with the runner to
# a real board of the test's own: only where the board is built.
if(TARGET pyroskip-board)
  add_test(NAME window_board_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_board_e2e.sh
                   $<TARGET_FILE:pyroskip> $<TARGET_FILE:pyroskip-sim>
                   $<TARGET_FILE:pyroskip-board> $<TARGET_FILE:window-game-probe>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(window_board_e2e PROPERTIES TIMEOUT 420 LABELS "window;board")
endif()
