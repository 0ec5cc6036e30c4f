# The Windows programs' resources (pyroskip.rc.in), compiled by MinGW's
# windres: the icon the icon drawer makes (tools/icon; the copy here is
# checked against a fresh drawing by the native build's windows_icon test),
# the version information, and the manifest that declares the game DPI-aware:
# the game scales its picture to the window itself, so Windows must not
# stretch the window's bitmap on a high-DPI screen. The manifest also makes
# UTF-8 the programs' code page, so that the runner's command line and file
# names reach it whole in any language (Windows 10 1903 and later).
enable_language(RC)
set(PYROSKIP_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," PYROSKIP_VERSION_COMMAS ${PYROSKIP_VERSION_QUAD})
set(PYROSKIP_ICON ${CMAKE_CURRENT_LIST_DIR}/pyroskip.ico)
set(PYROSKIP_MANIFEST ${CMAKE_BINARY_DIR}/resources/pyroskip.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pyroskip.manifest ${PYROSKIP_MANIFEST} @ONLY)

function(pyroskip_windows_resources target description)
  set(PYROSKIP_PROGRAM ${target})
  set(PYROSKIP_DESCRIPTION "${description}")
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pyroskip.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres does not tell CMake which files a script takes in.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
                              "${PYROSKIP_ICON};${PYROSKIP_MANIFEST}")
endfunction()

pyroskip_windows_resources(pyroskip "Pyroskip, a one-screen arcade game")
pyroskip_windows_resources(pyroskip-sim "Pyroskip's headless runner")
