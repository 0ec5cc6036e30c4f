# The arm64 build under qemu-user, when tools/test.sh gives the folder
# tools/arm64.sh built: its programs hold no fused multiply-add, its package
# holds what the x86-64 one holds, its runner plays long seeded games of
# every level exactly as this machine's does, and its game shows the exact
# title. Not in the sanitizer build.
# The launcher the arm64 build puts beside its programs, with a stand-in for
# qemu-user, in every build.
add_test(NAME arm64_launcher COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/arm64/launcher_test.sh
                                     ${PROJECT_SOURCE_DIR}/tools/arm64/launcher.sh)
set_tests_properties(arm64_launcher PROPERTIES LABELS unit)
set(PYROSKIP_ARM64_BUILD "" CACHE PATH "The folder tools/arm64.sh built (build-arm64), tested under qemu-user")
if(PYROSKIP_ARM64_BUILD AND NOT PYROSKIP_SANITIZE)
  set(arm64_scripts ${CMAKE_CURRENT_LIST_DIR}/arm64)
  add_test(NAME arm64_no_fused_arithmetic
           COMMAND bash ${arm64_scripts}/no_fused_arithmetic.sh ${PYROSKIP_ARM64_BUILD})
  add_test(NAME arm64_package
           COMMAND bash ${arm64_scripts}/package.sh ${PYROSKIP_ARM64_BUILD}
                   ${CMAKE_CURRENT_LIST_DIR}/package_test.sh)
  foreach(seed 1 2)
    add_test(NAME arm64_runner_seed${seed}
             COMMAND bash ${arm64_scripts}/runner_match.sh $<TARGET_FILE:pyroskip-soak>
                     $<TARGET_FILE:pyroskip-sim> ${PYROSKIP_ARM64_BUILD}/pyroskip-sim ${seed}
                     20000 1000)
  endforeach()
  add_test(NAME arm64_game_title
           COMMAND bash ${arm64_scripts}/game_title.sh ${PYROSKIP_ARM64_BUILD}
                   $<TARGET_FILE:pyroskip-sim>)
  set_tests_properties(arm64_no_fused_arithmetic arm64_package arm64_runner_seed1
                       arm64_runner_seed2 arm64_game_title PROPERTIES LABELS arm64 TIMEOUT 1200)
endif()
