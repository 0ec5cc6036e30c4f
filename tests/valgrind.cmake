# Memcheck over a short headless game at level 5 with the corridor shown: the
# title, about 600 frames of play until the game is lost, the game-over screen
# past its banner, and the title again, writing a trace, a calls log and PNG
# frames on the way. Any invalid access or definite leak fails the test.
find_program(VALGRIND_PROGRAM valgrind)
if(PYROSKIP_SANITIZE)
  # Memcheck cannot run a program built with AddressSanitizer.
elseif(NOT VALGRIND_PROGRAM)
  message(WARNING "valgrind not found: no memcheck test (tools/install-deps.sh --test installs it)")
else()
  set(valgrind_dir ${CMAKE_CURRENT_BINARY_DIR}/valgrind)
  file(MAKE_DIRECTORY ${valgrind_dir})
  file(WRITE ${valgrind_dir}/game.txt [=[
right
.
right
.
right
.
right
.
up*3
confirm
right*30
confirm
left+slow*40
down+left*20
confirm*5
.*100
right*60
confirm
.*500
confirm
.*20
]=])
  add_test(NAME valgrind_memcheck
           COMMAND ${VALGRIND_PROGRAM} --error-exitcode=1 --leak-check=full
                   --errors-for-leak-kinds=definite
                   --suppressions=${CMAKE_CURRENT_LIST_DIR}/valgrind.supp
                   $<TARGET_FILE:pyroskip-sim> --seed 7 --input ${valgrind_dir}/game.txt
                   --trace ${valgrind_dir}/trace.jsonl --calls ${valgrind_dir}/calls.txt
                   --png ${valgrind_dir}/png --every 100
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(valgrind_memcheck PROPERTIES TIMEOUT 300 LABELS "memcheck;slow")
endif()
