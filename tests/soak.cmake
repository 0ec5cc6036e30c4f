# The soak: long seeded random play in-process, every frame checked against
# the rules. The full run belongs to the sanitizer build; the ordinary build
# runs a shorter one.
file(GLOB soak_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/soak/*.cpp)
add_executable(pyroskip-soak ${soak_sources})
target_include_directories(pyroskip-soak PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pyroskip-soak PRIVATE replay platform_headless)

if(PYROSKIP_SANITIZE)
  add_test(NAME soak COMMAND pyroskip-soak --seed 1 --frames 200000
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(soak PROPERTIES TIMEOUT 900 LABELS "soak;slow")
else()
  add_test(NAME soak_short COMMAND pyroskip-soak --seed 1 --frames 20000
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(soak_short PROPERTIES TIMEOUT 300 LABELS soak)
endif()
