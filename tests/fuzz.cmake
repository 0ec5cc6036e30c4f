# Fuzzing of the runner's two parsers, the window's settings file, the
# player's history of games, and of the
# sound vetting followed by the game's decoders. Every stored input (the corpus and the inputs that once
# broke a target) is replayed through the targets' property
# checks in every build; the bounded libFuzzer run, which needs clang, belongs
# to the ordinary build only.
# Each target is a property check, fuzz/NAME_check.cpp.
file(GLOB fuzz_checks CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/*_check.cpp)
pyroskip_gtest_program(pyroskip-fuzz-replay
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/replay_test.cpp ${fuzz_checks}
  LIBRARIES sim_core platform_sdl front LABELS unit)
target_include_directories(pyroskip-fuzz-replay PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(pyroskip-fuzz-replay PRIVATE
  PYROSKIP_FUZZ_DIR="${CMAKE_CURRENT_LIST_DIR}/fuzz")

if(NOT PYROSKIP_SANITIZE)
  foreach(check ${fuzz_checks})
    string(REGEX REPLACE ".*/(.*)_check\\.cpp$" "\\1" target ${check})
    add_test(NAME fuzz_${target}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/fuzz/run_fuzz.sh
                     ${CMAKE_BINARY_DIR}/fuzz 60 ${target})
    set_tests_properties(fuzz_${target} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS "fuzz;slow")
  endforeach()
endif()
