# The browser build (configured with tools/wasm32-wasi.cmake): the game as a
# WebAssembly module driven by the page's script, the site around it, and the
# headless runner for the same target with its Node launcher.
set(PYROSKIP_GLYPH_BAKER "" CACHE FILEPATH "pyroskip-glyph-bake of a native build of this tree")
if(NOT EXISTS "${PYROSKIP_GLYPH_BAKER}")
  message(FATAL_ERROR "PYROSKIP_GLYPH_BAKER must name pyroskip-glyph-bake of a native build")
endif()
set(PYROSKIP_ICONS "" CACHE PATH "The icons folder of a native build of this tree (target icons)")
if(NOT EXISTS "${PYROSKIP_ICONS}/pyroskip-32.png")
  message(FATAL_ERROR "PYROSKIP_ICONS must name the icons folder of a native build")
endif()

# Without exceptions: the sysroot's C++ library is built without them.
add_compile_options(-fno-exceptions)
# 128-bit SIMD (in every browser since 2023): the picture's fills and its
# conversion for the canvas take four pixels a store. Floating point keeps
# its results: each lane rounds as the scalar code does, and without
# -ffast-math nothing is reordered.
add_compile_options(-msimd128)

# Every glyph the game draws, baked on this machine from the desktop's fonts.
set(baked_glyphs ${CMAKE_BINARY_DIR}/baked_glyphs.cpp)
add_custom_command(OUTPUT ${baked_glyphs}
  COMMAND ${PYROSKIP_GLYPH_BAKER} ${baked_glyphs}
  DEPENDS ${PYROSKIP_GLYPH_BAKER}
  COMMENT "Baking the game's glyphs"
  VERBATIM)

pyroskip_layers(BAKED_GLYPHS ${baked_glyphs})

# The page's module: no main; the script calls its exports (the game's, the
# front end's and the replays' in src/programs/page/, the backend's in
# page_backend.cpp).
add_executable(pyroskip-page src/programs/page/game_exports.cpp
               src/programs/page/front_exports.cpp src/programs/page/replay_exports.cpp)
target_link_libraries(pyroskip-page PRIVATE front replay platform_web)
target_link_options(pyroskip-page PRIVATE -mexec-model=reactor -Wl,--strip-all)
set_target_properties(pyroskip-page PROPERTIES OUTPUT_NAME pyroskip SUFFIX .wasm)

# The runner, from its own folder: its entry and what WASI needs around it.
set(runner_dir src/programs/runner)
add_executable(pyroskip-sim-wasm ${runner_dir}/main.cpp ${runner_dir}/wasi_directory.cpp
               src/submit/unavailable.cpp)
target_link_libraries(pyroskip-sim-wasm PRIVATE sim_core wasi-emulated-signal wasi-emulated-getpid)
# Reading a script takes a 64 KiB buffer on the stack: a stack of 1 MiB, put
# first so that an overflow traps instead of overwriting the C library's data.
target_link_options(pyroskip-sim-wasm PRIVATE -Wl,--strip-all -Wl,-z,stack-size=1048576
                    -Wl,--stack-first)
# The runner's POSIX system layer, with what WASI lacks filled in.
set_source_files_properties(src/sim/system_posix.cpp PROPERTIES COMPILE_OPTIONS
  "-D_WASI_EMULATED_SIGNAL;-D_WASI_EMULATED_GETPID;-include;${CMAKE_SOURCE_DIR}/${runner_dir}/wasi_posix_compat.h")
set_target_properties(pyroskip-sim-wasm PROPERTIES OUTPUT_NAME pyroskip-sim SUFFIX .wasm)

# The layering probes of this build, which the native build's tests compile
# (tests/layering.cmake).
pyroskip_layering_probe_targets(web_layering_probes)

# Launchers beside the modules: build-web/NAME runs NAME.wasm under Node,
# with the native program's options.
configure_file(${runner_dir}/wasi_launcher.mjs ${CMAKE_BINARY_DIR}/wasi_launcher.mjs COPYONLY)
# Node opens the null device on a closed standard stream before any script
# runs, so the shell tells the launcher which of stdin and stdout were closed.
function(web_launcher name)
  file(WRITE ${CMAKE_BINARY_DIR}/${name}
       "#!/bin/sh\nclosed=0\n[ -e /proc/self/fd/0 ] || closed=1\n"
       "[ -e /proc/self/fd/1 ] || closed=$((closed + 2))\n"
       "PYROSKIP_CLOSED_STREAMS=$closed exec node --no-warnings "
       "\"$(dirname \"$0\")/wasi_launcher.mjs\" ${name} \"$@\"\n")
  file(CHMOD ${CMAKE_BINARY_DIR}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
web_launcher(pyroskip-sim)

# The check that sine and cosine give every platform the same fragments.
add_executable(pyroskip-fragment-directions tests/fragment_directions_check.cpp)
target_link_libraries(pyroskip-fragment-directions PRIVATE game platform_headless)
set_target_properties(pyroskip-fragment-directions PROPERTIES SUFFIX .wasm)
web_launcher(pyroskip-fragment-directions)

# The check that a character without a baked glyph is caught.
add_executable(pyroskip-baked-text-check tests/baked_text_check.cpp)
target_link_libraries(pyroskip-baked-text-check PRIVATE platform_text_baked)
set_target_properties(pyroskip-baked-text-check PROPERTIES SUFFIX .wasm)
web_launcher(pyroskip-baked-text-check)

# build-web/site/: a static folder any web server can host, with the icons
# the native build drew as its favicon and the web app's icons, its manifest
# and the worker that keeps it offline.
set(site ${CMAKE_BINARY_DIR}/site)
# The page lists the sounds its title waits for, found by starting the
# module under Node (title_files.mjs).
find_program(PYROSKIP_NODE node REQUIRED)
file(GLOB sound_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/BGMandSE/*)
set(page_files)
foreach(file index.html replays.js host.js)
  list(APPEND page_files ${CMAKE_SOURCE_DIR}/src/platform/web/${file})
endforeach()
add_custom_command(OUTPUT ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/BGMandSE
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} $<TARGET_FILE:pyroskip-page> ${site}
  COMMAND ${CMAKE_COMMAND} -E copy ${sound_files} ${site}/BGMandSE
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PYROSKIP_ICONS} ${site}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/platform/web/manifest.webmanifest ${site}
  COMMAND ${PYROSKIP_NODE} ${CMAKE_SOURCE_DIR}/src/platform/web/title_files.mjs ${site}
  # Last, once every other file is in place: the offline worker lists them.
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${CMAKE_SOURCE_DIR}/src/platform/web/sw.js
          -P ${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.cmake
  DEPENDS ${page_files} pyroskip-page ${sound_files}
          ${PYROSKIP_ICONS}/pyroskip-32.png
          ${CMAKE_SOURCE_DIR}/src/platform/web/manifest.webmanifest
          ${CMAKE_SOURCE_DIR}/src/platform/web/sw.js
          ${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.cmake
          ${CMAKE_SOURCE_DIR}/src/platform/web/title_files.mjs
  VERBATIM)
add_custom_target(web ALL DEPENDS ${site}/index.html pyroskip-sim-wasm
                  pyroskip-fragment-directions pyroskip-baked-text-check)
