# The Windows release's README.txt, made from README.md: no wine needed.
add_test(NAME windows_readme
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_readme_test.sh ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:pyroskip>)
set_tests_properties(windows_readme PROPERTIES LABELS package)
