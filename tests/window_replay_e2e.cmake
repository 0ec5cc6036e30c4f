# Replays recorded, saved and played back in the real window under a virtual X
# server, checked by the runner; the probe and picture tools of the other
# window tests read the window.
add_test(NAME window_replay_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_replay_e2e.sh
                 $<TARGET_FILE:pyroskip> $<TARGET_FILE:pyroskip-sim>
                 $<TARGET_FILE:window-game-probe> $<TARGET_FILE:window-picture>
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(window_replay_e2e PROPERTIES TIMEOUT 420 LABELS window)
