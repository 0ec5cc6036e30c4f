# The portable Linux tarball, when tools/test.sh gives the one
# tools/linux-portable.sh made. Not in the sanitizer build.
set(PYROSKIP_PORTABLE_TARBALL "" CACHE FILEPATH "The tarball of tools/linux-portable.sh to test")
if(PYROSKIP_PORTABLE_TARBALL AND NOT PYROSKIP_SANITIZE)
  add_test(NAME portable_tarball
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/portable/tarball_test.sh
                   ${PYROSKIP_PORTABLE_TARBALL} $<TARGET_FILE:pyroskip-sim>)
  set_tests_properties(portable_tarball PROPERTIES LABELS portable TIMEOUT 600)
endif()
