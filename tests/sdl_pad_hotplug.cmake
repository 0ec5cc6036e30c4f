# The window backend's pad handling, against SDL's virtual pads. A program of
# its own: it links the window backend, which the main test program cannot.
add_executable(pyroskip-pad-tests ${CMAKE_CURRENT_LIST_DIR}/sdl_pad_hotplug.cpp)
target_link_libraries(pyroskip-pad-tests PRIVATE platform_sdl GTest::gtest GTest::gtest_main)
gtest_discover_tests(pyroskip-pad-tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
