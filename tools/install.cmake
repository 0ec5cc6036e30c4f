# Installing and packaging: the two programs, the sounds, a menu launcher and
# an icon drawn by our own rasterizer. Windows has a zip of its own.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/resources.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/install.cmake)
  return()
endif()
include(GNUInstallDirs)

add_executable(make_icon tools/icon/make_icon.cpp)
target_link_libraries(make_icon PRIVATE platform_core png_libs)

set(icon_sizes 16 32 48 64 128 192 256 512)
set(icon_files)
foreach(size ${icon_sizes})
  list(APPEND icon_files ${CMAKE_BINARY_DIR}/icons/pyroskip-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files} ${CMAKE_BINARY_DIR}/icons/pyroskip.ico
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND make_icon ${CMAKE_BINARY_DIR}/icons
  DEPENDS make_icon
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS ${icon_files} ${CMAKE_BINARY_DIR}/icons/pyroskip.ico)
# The cross build for Windows cannot run the drawer, so the Windows icon is
# kept in the sources; this puts a fresh drawing there (the windows_icon test
# fails until it is run after the drawing changed).
add_custom_target(windows_icon
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/pyroskip.ico
          ${CMAKE_SOURCE_DIR}/tools/windows/pyroskip.ico
  DEPENDS icons)

install(TARGETS pyroskip pyroskip-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian's machine-readable copyright file, where every package keeps one.
install(FILES tools/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY BGMandSE DESTINATION ${CMAKE_INSTALL_DATADIR}/pyroskip
        FILES_MATCHING PATTERN "*.wav" PATTERN "*.mp3")
# The launcher names the installed paths, which are known only at install
# time (cmake --install --prefix, or CPack's /usr).
install(CODE "
  set(PYROSKIP_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(PYROSKIP_DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/pyroskip\")
  configure_file(\"${CMAKE_SOURCE_DIR}/tools/pyroskip.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/pyroskip.desktop\" @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/pyroskip.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Replay files open with the game; Debian's shared-mime-info rebuilds its
# database from this folder when the package is installed.
install(FILES tools/pyroskip-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME pyroskip.xml)
foreach(size ${icon_sizes})
  install(FILES ${CMAKE_BINARY_DIR}/icons/pyroskip-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME pyroskip.png)
endforeach()

set(CPACK_PACKAGE_NAME pyroskip)
set(CPACK_PACKAGE_VENDOR "Pyroskip developers")
set(CPACK_PACKAGE_CONTACT "Pyroskip developers <maintainers@pyroskip.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-screen arcade game: dodge the bombs for 60 seconds")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# CPack asks dpkg, which names the build machine's architecture.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libfontconfig1, libpng16-16, fonts-vlgothic, libc6, libstdc++6")
include(CPack)
