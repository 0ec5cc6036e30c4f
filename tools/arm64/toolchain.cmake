# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler and the
# arm64 libraries installed beside the build machine's own (multiarch).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(arm64_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${arm64_triple}-gcc)
set(CMAKE_CXX_COMPILER ${arm64_triple}-g++)

# Programs built here (the icon drawer) run under qemu-user; the arm64 loader
# and libraries are where multiarch puts them, so qemu needs no sysroot.
find_program(PYROSKIP_QEMU_AARCH64 qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PYROSKIP_QEMU_AARCH64})

# pkg-config answers for the arm64 libraries only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${arm64_triple}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH /usr/${arm64_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_LIBRARY_ARCHITECTURE ${arm64_triple})

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
