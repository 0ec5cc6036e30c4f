# The real game window under a virtual X server: keys in, pixels and exit
# statuses out. Needs Xvfb, xdotool and ImageMagick (tools/install-deps.sh
# --test installs them).
add_executable(window-close-request ${CMAKE_CURRENT_LIST_DIR}/window_e2e_close.cpp)
target_link_libraries(window-close-request PRIVATE X11::X11)

add_test(NAME window_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_e2e.sh
                 $<TARGET_FILE:pyroskip> $<TARGET_FILE:window-close-request>
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(window_e2e PROPERTIES TIMEOUT 120 LABELS window)
