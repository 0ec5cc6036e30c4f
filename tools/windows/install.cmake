# The Windows release: one folder that plays wherever it is unpacked, zipped
# by CPack as pyroskip-VERSION-windows-x64.zip (tools/windows.sh). The
# programs find the DLLs, BGMandSE\ and fonts\ beside themselves.
set(PYROSKIP_WINDOWS_FONT /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
    CACHE FILEPATH "The Japanese fixed-pitch face the Windows release ships (fonts-vlgothic)")
set(windows_dlls $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE:SDL2_ttf::SDL2_ttf>
                 $<TARGET_FILE:SDL2_mixer::SDL2_mixer>)

# The build folder is laid out like the release, so that its programs and
# tests run there under wine.
add_custom_target(windows_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${windows_dlls} ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PYROSKIP_WINDOWS_FONT} ${CMAKE_BINARY_DIR}/fonts
  VERBATIM)

install(TARGETS pyroskip pyroskip-sim RUNTIME DESTINATION .)
install(FILES ${windows_dlls} DESTINATION .)
# The libraries were built with their symbols; the release needs none.
install(CODE "
  foreach(dll SDL2.dll SDL2_ttf.dll SDL2_mixer.dll)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")
install(DIRECTORY BGMandSE DESTINATION . FILES_MATCHING PATTERN "*.wav" PATTERN "*.mp3")
install(FILES ${PYROSKIP_WINDOWS_FONT} DESTINATION fonts)
# README.txt: the controls, screen texts and warning of README.md, with
# Windows line endings.
set(windows_readme ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${windows_readme}
  COMMAND ${CMAKE_COMMAND} -DREADME_MD=${CMAKE_SOURCE_DIR}/README.md
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/tools/windows/README.txt.in -DOUTPUT=${windows_readme}
          -P ${CMAKE_SOURCE_DIR}/tools/windows/readme_txt.cmake
  DEPENDS README.md tools/windows/README.txt.in tools/windows/readme_txt.cmake
  VERBATIM)
add_custom_target(windows_readme ALL DEPENDS ${windows_readme})
install(FILES ${windows_readme} DESTINATION .)

# Every notice the bundled parts ask for: the libraries' own, from the
# sources they were built from, and Debian's copyright files of the font, the
# compiler's runtime (libgcc, libstdc++, winpthreads) and zlib.
install(DIRECTORY ${PYROSKIP_MINGW_PREFIX}/share/pyroskip-notices/ DESTINATION licenses)
install(FILES /usr/share/doc/fonts-vlgothic/copyright DESTINATION licenses RENAME VL-Gothic.txt)
# And the game's own.
install(FILES tools/copyright DESTINATION licenses RENAME Pyroskip.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses
        RENAME GCC-runtime.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses
        RENAME MinGW-w64-runtime.txt)
install(FILES /usr/share/doc/libz-mingw-w64/copyright DESTINATION licenses RENAME zlib.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME pyroskip)
set(CPACK_PACKAGE_FILE_NAME pyroskip-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
