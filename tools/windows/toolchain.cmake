# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# The libraries tools/windows-deps.sh built first, then the compiler's sysroot
# (where Debian puts the MinGW zlib); never the build machine's own.
if(NOT PYROSKIP_MINGW_PREFIX AND DEFINED ENV{PYROSKIP_MINGW_PREFIX})
  set(PYROSKIP_MINGW_PREFIX $ENV{PYROSKIP_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH ${PYROSKIP_MINGW_PREFIX} /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PYROSKIP_MINGW_PREFIX)
# The runner's libpng takes Debian's MinGW zlib in, so it needs no zlib DLL.
set(ZLIB_USE_STATIC_LIBS ON)

# Programs carry the compiler's runtime inside them and DLLs carry libgcc, so
# the zip needs no libgcc, libstdc++ or winpthread DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc")
