# The window backend's key and pad mapping, its pads (against SDL's virtual
# pads) and sounds (on SDL's dummy audio device), and the whole game started
# on it from scratch working directories. A program of its own: it links the window backend, which the
# main test program cannot.
add_executable(pyroskip-sdl-tests ${CMAKE_CURRENT_LIST_DIR}/sdl_pad_hotplug.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_sound_voices.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_bad_sounds.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_missing_devices.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_standstill.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_user_files.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_pad_bits.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_sound_files.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_picture_fit.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_gain_ramp.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/sdl_mix_capture.cpp)
target_link_libraries(pyroskip-sdl-tests PRIVATE game platform_sdl GTest::gtest GTest::gtest_main)
target_compile_definitions(pyroskip-sdl-tests PRIVATE PYROSKIP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The sound files' checks decode and analyse whole songs, and the mix capture
# plays 36 s of a game: slow.
gtest_discover_tests(pyroskip-sdl-tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                     TEST_FILTER "-SoundFiles.*:SoundTool.*:MixCapture.*" PROPERTIES LABELS sdl)
gtest_discover_tests(pyroskip-sdl-tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                     TEST_FILTER "SoundFiles.*:SoundTool.*:MixCapture.*" PROPERTIES LABELS "sound;slow")
