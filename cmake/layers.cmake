# The libraries of src/ and the links each may have: the one description of
# the layers, used by the Linux, Windows and WebAssembly builds alike.
#
# Each folder of src/ is one library, and a file belongs to the library of
# the folder it sits in; no library holds a program's entry. The programs are
# the folders of src/programs/, each with its entry and the files only that
# program builds, and link the libraries. What differs between operating
# systems sits in file pairs: NAME_windows.cpp is built for Windows only,
# NAME_posix.cpp for every other system, WASI included.

function(pyroskip_folder_sources out)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    if(WIN32)
      list(FILTER folder_sources EXCLUDE REGEX "_posix\\.cpp$")
    else()
      list(FILTER folder_sources EXCLUDE REGEX "_windows\\.cpp$")
    endif()
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A library of one folder: pyroskip_layer(NAME FOLDER KIND [INCLUDE dir]
# [LINKS library...]), its links public.
function(pyroskip_layer name folder kind)
  cmake_parse_arguments(arg "" "INCLUDE" "LINKS" ${ARGN})
  pyroskip_folder_sources(sources ${folder})
  add_library(${name} ${kind} ${sources})
  if(arg_INCLUDE)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/${arg_INCLUDE})
  endif()
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
endfunction()

# The layers. The game sees only the platform API; its includes run one way:
# play, then the screens, then the shell (target game), then the replays
# around it, then the runner (sim_core) on the headless backend. Below the
# API, every backend shares the core and draws text from a glyph source: a
# real typeface through SDL2_ttf on the desktop and Windows, or, in the
# browser (PYROSKIP_WEB), the glyphs baked ahead into BAKED_GLYPHS.
function(pyroskip_layers)
  cmake_parse_arguments(arg "" "BAKED_GLYPHS" "" ${ARGN})

  add_library(platform_api INTERFACE)
  target_include_directories(platform_api INTERFACE ${PROJECT_SOURCE_DIR}/src/platform/api)
  # The window backend's calls around the game (its start, its settings, its
  # terminal), for the programs and the front end; never the game's.
  add_library(platform_window_api INTERFACE)
  target_include_directories(platform_window_api INTERFACE ${PROJECT_SOURCE_DIR}/src)

  # Bad input shown in a line, escaped: the runner's, the replays' and the
  # window's messages alike. Built alone, with nothing below it.
  add_library(text_quote STATIC ${PROJECT_SOURCE_DIR}/src/replay/quote.cpp)
  target_include_directories(text_quote PUBLIC ${PROJECT_SOURCE_DIR}/src)

  # The rasterizer, colours, the generator, the frame schedule, the calls log.
  pyroskip_layer(platform_core platform/core STATIC INCLUDE src LINKS platform_api)
  # An object library: its files go into each glyph source's library, which
  # supplies the glyphs they draw.
  pyroskip_layer(platform_text platform/text OBJECT LINKS platform_core)
  # The game's drawing calls, kept and drawn when the frame's picture is
  # wanted; its objects go where the text's do, since it draws text too.
  pyroskip_layer(platform_frame platform/frame OBJECT LINKS platform_text)

  if(PYROSKIP_WEB)
    pyroskip_layer(platform_text_baked platform/text_baked STATIC
                   LINKS platform_text platform_frame)
    target_sources(platform_text_baked PRIVATE ${arg_BAKED_GLYPHS})
    set(glyph_source platform_text_baked)
  else()
    # Elsewhere only the glyphs' run-length code, which the baker writes
    # with: the glyphs themselves are baked from this build's typeface.
    add_library(platform_text_baked STATIC
                ${PROJECT_SOURCE_DIR}/src/platform/text_baked/mask_codec.cpp)
    target_include_directories(platform_text_baked PUBLIC ${PROJECT_SOURCE_DIR}/src)

    pyroskip_layer(platform_text_ttf platform/text_ttf STATIC
                   LINKS platform_text platform_frame sdl2_libs fontconfig_libs)
    set(glyph_source platform_text_ttf)
    # Sound files' bytes checked and trimmed before any decoder sees them:
    # plain C++, no SDL, so that its table tests run with the unit tests.
    pyroskip_layer(platform_sound_vetting platform/sound_vetting STATIC INCLUDE src)
    # The window backend, which hosts the front end.
    pyroskip_layer(platform_sdl platform/sdl STATIC
                   LINKS platform_text_ttf platform_sound_vetting platform_window_api front
                         text_quote sdl2_libs)
    # The MP3 decoder, one header of its own (third_party/dr_mp3), and the
    # thread that decodes the sounds start-up does not wait for.
    target_include_directories(platform_sdl SYSTEM PRIVATE ${PROJECT_SOURCE_DIR}/third_party/dr_mp3)
    find_package(Threads REQUIRED)
    target_link_libraries(platform_sdl PUBLIC Threads::Threads)
    if(WIN32)
      target_link_libraries(platform_sdl PRIVATE winmm)  # the 1 ms timer of older Windows
    endif()
  endif()

  # The headless backend; the browser's runner has no PNG encoder
  # (png_none.cpp in place of png.cpp).
  pyroskip_folder_sources(headless_sources platform/headless)
  if(PYROSKIP_WEB)
    list(FILTER headless_sources EXCLUDE REGEX "/png\\.cpp$")
  else()
    list(FILTER headless_sources EXCLUDE REGEX "/png_none\\.cpp$")
  endif()
  add_library(platform_headless STATIC ${headless_sources})
  target_link_libraries(platform_headless PUBLIC ${glyph_source})
  if(PYROSKIP_WEB)
    # The page's backend, which its script drives; the window backend's peer.
    add_library(platform_web STATIC ${PROJECT_SOURCE_DIR}/src/platform/web/page_backend.cpp)
    target_link_libraries(platform_web PUBLIC platform_text_baked)
  else()
    target_link_libraries(platform_headless PUBLIC png_libs)
  endif()

  pyroskip_layer(game_play play STATIC INCLUDE src/play LINKS platform_api)
  pyroskip_layer(game_screens screens STATIC INCLUDE src/screens LINKS game_play)
  pyroskip_layer(game shell STATIC INCLUDE src/shell LINKS game_screens)
  # Replays: the input words shared with the runner's scripts, the replay
  # file, and recording and playing a run around the shell's frames.
  pyroskip_layer(replay replay STATIC INCLUDE src LINKS game text_quote)
  get_target_property(replay_sources replay SOURCES)
  list(FILTER replay_sources EXCLUDE REGEX "/quote\\.cpp$")
  set_target_properties(replay PROPERTIES SOURCES "${replay_sources}")
  target_compile_definitions(replay PRIVATE PYROSKIP_VERSION="${PROJECT_VERSION}")
  # The front end: the menu, the settings and their table, the records view,
  # the notices and marks, drawn into an overlay picture of its own; the
  # same code on every platform, so no window library and no system call.
  pyroskip_layer(front front STATIC INCLUDE src LINKS replay ${glyph_source})
  pyroskip_layer(sim_core sim STATIC LINKS replay platform_headless)
  if(NOT PYROSKIP_WEB)
    # The window's session around the game: recording, replays played in the
    # window, the player's records on the disk.
    pyroskip_layer(desktop desktop STATIC LINKS replay platform_sdl)
  endif()
endfunction()

# The probes that show the layers hold: each is compiled as a file of one
# library (tests/layering/NAME.cpp, target layering_NAME, not built by
# default), and only those marked 0 may compile. A probe whose library this
# build does not have is left out.
set(pyroskip_layering_probes
  "play_includes_api:game_play:0"
  "play_includes_raster:game_play:1"
  "play_includes_shell:game_play:1"
  "screens_includes_shell:game_screens:1"
  "sound_vetting_includes_sdl:platform_sound_vetting:1"
  "shell_includes_replay:game:1"
  "shell_includes_window_api:game:1"
  "desktop_includes_window_api:desktop:0"
  "headless_includes_shell:platform_headless:1"
  "page_backend_includes_shell:platform_web:1")

# Makes the target of each probe this build has; `out` lists them as
# NAME:MUST_FAIL.
function(pyroskip_layering_probe_targets out)
  set(made)
  foreach(probe ${pyroskip_layering_probes})
    string(REPLACE ":" ";" fields ${probe})
    list(GET fields 0 name)
    list(GET fields 1 layer)
    list(GET fields 2 must_fail)
    if(TARGET ${layer})
      add_library(layering_${name} OBJECT EXCLUDE_FROM_ALL
                  ${PROJECT_SOURCE_DIR}/tests/layering/${name}.cpp)
      target_link_libraries(layering_${name} PRIVATE ${layer})
      list(APPEND made "${name}:${must_fail}")
    endif()
  endforeach()
  set(${out} ${made} PARENT_SCOPE)
endfunction()
