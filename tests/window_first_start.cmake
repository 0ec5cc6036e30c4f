# The first start's screen and confirm_quit with the real window
# (window-picture comes from window_fit_e2e.cmake). Needs Xvfb and xdotool.
add_test(NAME window_first_start_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_first_start_e2e.sh
                 $<TARGET_FILE:pyroskip> $<TARGET_FILE:pyroskip-sim>
                 $<TARGET_FILE:window-picture>
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(window_first_start_e2e PROPERTIES TIMEOUT 180 LABELS window)
