# The Windows icon kept in the sources is the one the icon drawer makes now
# (`cmake --build build --target windows_icon` refreshes it).
add_test(NAME windows_icon
         COMMAND ${CMAKE_COMMAND} -E compare_files ${CMAKE_BINARY_DIR}/icons/pyroskip.ico
                 ${CMAKE_SOURCE_DIR}/tools/windows/pyroskip.ico)
set_tests_properties(windows_icon PROPERTIES LABELS package)
