# The settings file with the real window (window-picture comes from
# window_fit_e2e.cmake), and the front end's own drawing of the title's
# prompts and the result card to find in the window. Needs Xvfb, xdotool and
# ImageMagick.
add_executable(pyroskip-front-overlay-dump ${CMAKE_CURRENT_LIST_DIR}/front_overlay_dump.cpp)
target_link_libraries(pyroskip-front-overlay-dump PRIVATE front platform_headless sdl2_libs)
add_test(NAME window_settings_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_settings_e2e.sh
                 $<TARGET_FILE:pyroskip> $<TARGET_FILE:pyroskip-sim>
                 $<TARGET_FILE:window-picture> $<TARGET_FILE:pyroskip-front-overlay-dump>
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(window_settings_e2e PROPERTIES TIMEOUT 240 LABELS window)
