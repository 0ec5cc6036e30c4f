# The board server against real clients, SQLite and PostgreSQL (label board):
# only where the board is built.
if(TARGET pyroskip-board)
  pyroskip_gtest_program(pyroskip-board-tests
                         SOURCES ${CMAKE_CURRENT_LIST_DIR}/board/board_test.cpp
                         LIBRARIES board LABELS board)
  target_compile_definitions(pyroskip-board-tests PRIVATE
    PYROSKIP_SIM="$<TARGET_FILE:pyroskip-sim>"
    PYROSKIP_BOARD="$<TARGET_FILE:pyroskip-board>")
  add_dependencies(pyroskip-board-tests pyroskip-sim pyroskip-board)
endif()
