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

# The boards' page in Debian's Chromium, driven by playwright-core from
# tests/web (npm ci --prefix tests/web, as tools/test.sh does).
find_program(PYROSKIP_NODE node)
if(TARGET pyroskip-board AND PYROSKIP_NODE AND EXISTS /usr/bin/chromium)
  add_test(NAME board_page_chromium
    COMMAND ${PYROSKIP_NODE} --test ${CMAKE_CURRENT_LIST_DIR}/web/board_page_test.mjs)
  set_tests_properties(board_page_chromium PROPERTIES TIMEOUT 120 LABELS "board;web"
    ENVIRONMENT "PYROSKIP_BOARD=$<TARGET_FILE:pyroskip-board>;PYROSKIP_SIM=$<TARGET_FILE:pyroskip-sim>;PYROSKIP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endif()

# The page's daily challenge and its sending to a board, in Chromium.
if(TARGET pyroskip-board AND PYROSKIP_NODE AND EXISTS /usr/bin/chromium AND PYROSKIP_WEB_BUILD)
  add_test(NAME page_board_chromium
    COMMAND ${PYROSKIP_NODE} --test ${CMAKE_CURRENT_LIST_DIR}/web/page_board_test.mjs)
  set_tests_properties(page_board_chromium PROPERTIES TIMEOUT 300 LABELS "board;web"
    ENVIRONMENT "PYROSKIP_SITE=${PYROSKIP_WEB_BUILD}/site;PYROSKIP_BOARD=$<TARGET_FILE:pyroskip-board>;PYROSKIP_SIM=$<TARGET_FILE:pyroskip-sim>")
endif()
