# The window under a window manager: sizes, fullscreen, pause, keyboard
# layouts, exposes and the installed game. Needs Xvfb, openbox, xdotool and
# setxkbmap (tools/install-deps.sh --test installs them).
add_executable(window-cover ${CMAKE_CURRENT_LIST_DIR}/window_cover.cpp)
target_link_libraries(window-cover PRIVATE X11::X11)
add_executable(window-picture ${CMAKE_CURRENT_LIST_DIR}/window_picture.cpp)
target_link_libraries(window-picture PRIVATE X11::X11 png_libs)

add_test(NAME window_fit_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_fit_e2e.sh
                 $<TARGET_FILE:pyroskip> $<TARGET_FILE:pyroskip-sim>
                 $<TARGET_FILE:window-cover> $<TARGET_FILE:window-picture>
                 ${CMAKE_BINARY_DIR}
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(window_fit_e2e PROPERTIES TIMEOUT 300 LABELS window)
