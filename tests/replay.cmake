# Writes a scripted run as a replay, for the tests of the runners that read
# replays (native, WebAssembly, Windows).
add_executable(pyroskip-record-replay ${CMAKE_CURRENT_LIST_DIR}/replay/record_replay.cpp)
target_link_libraries(pyroskip-record-replay PRIVATE sim_core)
