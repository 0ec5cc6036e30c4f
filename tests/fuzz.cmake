# Fuzzing of the runner's two parsers. Every stored input (the corpus and the
# inputs that once broke a parser) is replayed through the targets' property
# checks in every build; the bounded libFuzzer run, which needs clang, belongs
# to the ordinary build only.
add_executable(pyroskip-fuzz-replay
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/replay_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/input_script_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/sim_options_check.cpp)
target_include_directories(pyroskip-fuzz-replay PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pyroskip-fuzz-replay PRIVATE sim_core GTest::gtest GTest::gtest_main)
target_compile_definitions(pyroskip-fuzz-replay PRIVATE
  PYROSKIP_FUZZ_DIR="${CMAKE_CURRENT_LIST_DIR}/fuzz")
gtest_discover_tests(pyroskip-fuzz-replay WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                     DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

if(NOT PYROSKIP_SANITIZE)
  foreach(target input_script sim_options)
    add_test(NAME fuzz_${target}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/fuzz/run_fuzz.sh
                     ${CMAKE_BINARY_DIR}/fuzz 60 ${target})
    set_tests_properties(fuzz_${target} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS "fuzz;slow")
  endforeach()
endif()
