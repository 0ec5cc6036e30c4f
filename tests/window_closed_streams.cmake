add_test(NAME window_closed_streams
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_closed_streams.sh $<TARGET_FILE:pyroskip>
                 ${CMAKE_SOURCE_DIR})
set_tests_properties(window_closed_streams PROPERTIES TIMEOUT 120 LABELS window)
