# The fragments' sine and cosine, checked natively here and for WebAssembly
# below. Then the tests of the browser build, when the test command has made
# one (tools/build-web.sh) and names it: the runner built for WebAssembly against
# this native runner on long games, the checks built for WebAssembly, and the
# page in Debian's Chromium. The sanitizer pass leaves them out: they run
# WebAssembly and a browser, not the sanitized code.
add_executable(pyroskip-fragment-directions ${CMAKE_CURRENT_LIST_DIR}/fragment_directions_check.cpp)
target_link_libraries(pyroskip-fragment-directions PRIVATE game platform_headless)
add_test(NAME fragment_directions_native COMMAND pyroskip-fragment-directions)
set_tests_properties(fragment_directions_native PROPERTIES LABELS unit)

set(PYROSKIP_WEB_BUILD "" CACHE PATH "A browser build of this tree whose tests to run")
if(PYROSKIP_WEB_BUILD)
  add_test(NAME fragment_directions_wasm COMMAND ${PYROSKIP_WEB_BUILD}/pyroskip-fragment-directions)
  add_test(NAME baked_text_wasm COMMAND ${PYROSKIP_WEB_BUILD}/pyroskip-baked-text-check)

  # Four seeded soak games of 50,000 frames: every level, the corridor display
  # and AUTO both on and off, lost and won games in each.
  add_test(NAME wasm_runner_long_games
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/web/wasm_runner_test.sh $<TARGET_FILE:pyroskip-soak>
            $<TARGET_FILE:pyroskip-sim> ${PYROSKIP_WEB_BUILD}/pyroskip-sim
            1:50000 2:50000 3:50000 4:50000)
  set_tests_properties(wasm_runner_long_games PROPERTIES TIMEOUT 1800 LABELS web)

  add_test(NAME wasm_runner_replays
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay/verify_on_runner.sh
            $<TARGET_FILE:pyroskip-record-replay> $<TARGET_FILE:pyroskip-sim>
            --wasm ${PYROSKIP_WEB_BUILD}/pyroskip-sim)
  set_tests_properties(wasm_runner_replays PROPERTIES TIMEOUT 300 LABELS web)

  # The same key presses in the pause menu draw the same overlay natively
  # (pyroskip-front-overlay-dump, of window_settings_e2e.cmake) and in the
  # page's module.
  add_test(NAME front_overlay_page_native
    COMMAND node --test ${CMAKE_CURRENT_LIST_DIR}/web/overlay_test.mjs)
  set_tests_properties(front_overlay_page_native PROPERTIES LABELS web ENVIRONMENT
    "PYROSKIP_SITE=${PYROSKIP_WEB_BUILD}/site;PYROSKIP_FRONT_DUMP=$<TARGET_FILE:pyroskip-front-overlay-dump>")

  add_test(NAME browser_chromium
    COMMAND node --test ${CMAKE_CURRENT_LIST_DIR}/web/browser_test.mjs)
  set_tests_properties(browser_chromium PROPERTIES TIMEOUT 1500 LABELS "web;slow"
    ENVIRONMENT "PYROSKIP_SITE=${PYROSKIP_WEB_BUILD}/site;PYROSKIP_SIM=$<TARGET_FILE:pyroskip-sim>")
  add_test(NAME browser_offline_update
    COMMAND node --test ${CMAKE_CURRENT_LIST_DIR}/web/offline_update_test.mjs)
  set_tests_properties(browser_offline_update PROPERTIES TIMEOUT 300 LABELS web
    ENVIRONMENT "PYROSKIP_SITE=${PYROSKIP_WEB_BUILD}/site")
  add_test(NAME wasm_runner_outputs
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/web/wasm_runner_outputs.sh ${PYROSKIP_WEB_BUILD}/pyroskip-sim)
  # The native runner's table of script and output paths (sim_runner_test.cpp)
  # against the WebAssembly runner, which writes no PNG frames.
  add_test(NAME wasm_runner_paths
    COMMAND pyroskip-tests --gtest_brief=1
            "--gtest_filter=SimRunnerTest.*Paths*:SimRunnerTest.*Scripts*:SimRunnerTest.Closed*:SimRunnerTest.ByteOrder*")
  set_tests_properties(wasm_runner_paths PROPERTIES TIMEOUT 300
    ENVIRONMENT "PYROSKIP_WASM_SIM=${PYROSKIP_WEB_BUILD}/pyroskip-sim")
  # The table of replay files every reader gives one verdict on, through
  # the WebAssembly runner too.
  add_test(NAME wasm_runner_replay_verdicts
    COMMAND pyroskip-tests --gtest_brief=1 "--gtest_filter=ReplayRunnerTest.EveryReader*")
  set_tests_properties(wasm_runner_replay_verdicts PROPERTIES TIMEOUT 300 LABELS web
    ENVIRONMENT "PYROSKIP_WASM_SIM=${PYROSKIP_WEB_BUILD}/pyroskip-sim")
  add_test(NAME web_offline_build_name
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/web/service_worker_test.sh ${PYROSKIP_WEB_BUILD}/site
            ${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.cmake
            ${CMAKE_SOURCE_DIR}/src/platform/web/sw.js)
  set_tests_properties(fragment_directions_wasm baked_text_wasm wasm_runner_outputs
                       wasm_runner_paths web_offline_build_name PROPERTIES LABELS web)
endif()
