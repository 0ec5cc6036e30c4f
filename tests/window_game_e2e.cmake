# A whole game in the real window under a virtual X server, its pixels read
# back by a probe of our own. Needs Xvfb and xdotool (tools/install-deps.sh
# --test installs them) and the close-request tool of window_e2e.cmake.
add_executable(window-game-probe ${CMAKE_CURRENT_LIST_DIR}/window_game_probe.cpp)
target_link_libraries(window-game-probe PRIVATE X11::X11)

add_test(NAME window_game_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_game_e2e.sh
                 $<TARGET_FILE:pyroskip> $<TARGET_FILE:window-close-request>
                 $<TARGET_FILE:window-game-probe>
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(window_game_e2e PROPERTIES TIMEOUT 240 LABELS window)
