add_test(NAME game_command_line COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli_test.sh $<TARGET_FILE:pyroskip>)
set_tests_properties(game_command_line PROPERTIES LABELS cli)
