# Escape during a replay's long run-up, in the real window under Xvfb.
add_test(NAME window_runup_escape
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_runup_escape.sh $<TARGET_FILE:pyroskip>
                 ${CMAKE_CURRENT_LIST_DIR}/replay/hour_runup.replay
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(window_runup_escape PROPERTIES TIMEOUT 120 LABELS window)
