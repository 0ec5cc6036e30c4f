# The window backend's pads (against SDL's virtual pads) and sounds (on SDL's
# dummy audio device). A program of its own: it links the window backend,
# which the main test program cannot.
add_executable(pyroskip-sdl-tests ${CMAKE_CURRENT_LIST_DIR}/sdl_pad_hotplug.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_sound_voices.cpp)
target_link_libraries(pyroskip-sdl-tests PRIVATE platform_sdl GTest::gtest GTest::gtest_main)
gtest_discover_tests(pyroskip-sdl-tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
