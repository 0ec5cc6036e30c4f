# The Windows release under wine, when the zip is given (tools/test.sh passes
# the one tools/windows.sh made): unpacked once into a folder with a space and
# Japanese in its name, then checked, played and raced against the Linux
# runner. Not in the sanitizer build: the Windows programs are the same
# either way.
set(PYROSKIP_WINDOWS_ZIP "" CACHE FILEPATH "The Windows release zip to test under wine")
set(PYROSKIP_WINDOWS_TESTS "" CACHE FILEPATH
    "The unit tests built for Windows (build-windows/pyroskip-tests.exe), run under wine")
if(PYROSKIP_WINDOWS_ZIP AND NOT PYROSKIP_SANITIZE)
  get_filename_component(windows_folder ${PYROSKIP_WINDOWS_ZIP} NAME_WLE)
  set(windows_unpack "${CMAKE_BINARY_DIR}/windows/unpacked ゲーム")
  set(windows_app "${windows_unpack}/${windows_folder}")
  set(windows_env WINE_PREFIX_DIR=${CMAKE_BINARY_DIR}/windows/wine-prefix)
  set(windows_scripts ${CMAKE_CURRENT_LIST_DIR}/windows)

  add_test(NAME windows_setup
           COMMAND bash ${windows_scripts}/setup.sh ${PYROSKIP_WINDOWS_ZIP} ${windows_unpack})
  set_tests_properties(windows_setup PROPERTIES FIXTURES_SETUP windows TIMEOUT 300)

  add_test(NAME windows_zip_contents
           COMMAND bash ${windows_scripts}/zip_contents.sh ${PYROSKIP_WINDOWS_ZIP} ${windows_app}
                   ${PROJECT_VERSION})
  add_test(NAME windows_game
           COMMAND bash ${windows_scripts}/game_e2e.sh ${windows_app} ${PROJECT_VERSION})
  add_test(NAME windows_settings
           COMMAND bash ${windows_scripts}/settings_e2e.sh ${windows_app})
  add_test(NAME windows_first_start
           COMMAND bash ${windows_scripts}/first_start_e2e.sh ${windows_app})
  add_test(NAME windows_missing_files
           COMMAND bash ${windows_scripts}/missing_files.sh ${windows_app})
  # Two long seeded games, 50,000 frames each, every frame compared. Writing
  # a calls log of a level-5 game takes wine a while: room for a busy machine.
  foreach(seed 1 2)
    add_test(NAME windows_runner_seed${seed}
             COMMAND bash ${windows_scripts}/runner_match.sh $<TARGET_FILE:pyroskip-soak>
                     $<TARGET_FILE:pyroskip-sim> ${windows_app} ${seed} 50000 2500)
  endforeach()
  # The runner's table of script and output paths (sim_runner_test.cpp)
  # against the Windows runner, with the cases that make sense on Windows.
  set(path_cases "SimRunnerTest.*Paths*:SimRunnerTest.*Scripts*:SimRunnerTest.BadInput*")
  add_test(NAME windows_runner_paths
           COMMAND pyroskip-tests --gtest_brief=1
                   "--gtest_filter=${path_cases}:SimRunnerTest.PngFrames*")
  add_test(NAME windows_runner_replays
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay/verify_on_runner.sh
                   $<TARGET_FILE:pyroskip-record-replay> $<TARGET_FILE:pyroskip-sim>
                   --wine ${windows_app})
  set_tests_properties(windows_zip_contents windows_game windows_settings windows_first_start
                       windows_missing_files windows_runner_seed1 windows_runner_seed2
                       windows_runner_paths windows_runner_replays
                       PROPERTIES FIXTURES_REQUIRED windows LABELS windows TIMEOUT 1200)
  set_tests_properties(windows_setup windows_zip_contents windows_game windows_settings
                       windows_first_start windows_missing_files windows_runner_seed1
                       windows_runner_seed2 windows_runner_replays
                       PROPERTIES ENVIRONMENT "${windows_env}")
  # The wine set-up of windows/wine_lib.sh, for a program that is no script.
  set_tests_properties(windows_runner_paths PROPERTIES ENVIRONMENT
    "WINEPREFIX=${CMAKE_BINARY_DIR}/windows/wine-prefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;PYROSKIP_WINE=/usr/lib/wine/wine64;PYROSKIP_WINE_SIM=${windows_app}/pyroskip-sim.exe")
  set_tests_properties(windows_setup PROPERTIES LABELS windows)
  # One wine prefix, one wine server: its programs run one at a time, so that
  # the window test's desktop is never one started without a display.
  set_tests_properties(windows_setup windows_game windows_settings windows_first_start
                       windows_missing_files windows_runner_seed1
                       windows_runner_seed2 windows_runner_paths windows_runner_replays
                       PROPERTIES RESOURCE_LOCK wine)

  if(PYROSKIP_WINDOWS_TESTS)
    add_test(NAME windows_unit_tests
             COMMAND bash ${windows_scripts}/unit_tests.sh ${PYROSKIP_WINDOWS_TESTS}
                     ${CMAKE_SOURCE_DIR})
    set_tests_properties(windows_unit_tests PROPERTIES FIXTURES_REQUIRED windows LABELS windows
                         TIMEOUT 600 ENVIRONMENT "${windows_env}" RESOURCE_LOCK wine)
    # Built beside the unit tests: starts a program with its standard handles
    # as Windows gives them.
    get_filename_component(windows_tests_dir ${PYROSKIP_WINDOWS_TESTS} DIRECTORY)
    add_test(NAME windows_standard_streams
             COMMAND bash ${windows_scripts}/standard_streams.sh
                     ${windows_tests_dir}/pyroskip-launch.exe ${windows_app})
    set_tests_properties(windows_standard_streams PROPERTIES FIXTURES_REQUIRED windows
                         LABELS windows TIMEOUT 300 ENVIRONMENT "${windows_env}"
                         RESOURCE_LOCK wine)
  endif()
endif()
