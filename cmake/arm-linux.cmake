# Cross-building tessel for ARM Linux with any GCC cross-compiler and a sysroot
# that holds SDL 1.2, SDL_image, SDL_ttf (and GoogleTest for the tests):
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux.cmake \
#         -DTESSEL_CROSS_PREFIX=arm-linux-gnueabi- -DTESSEL_SYSROOT=/path/to/sysroot
# Where qemu-arm-static is installed, CTest runs the tests under it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(TESSEL_CROSS_PREFIX "arm-linux-gnueabi-" CACHE STRING "the cross-compiler's prefix, path included where it is not on PATH")
set(TESSEL_SYSROOT "" CACHE PATH "the target's root folder, with the SDL 1.2 libraries and headers")
# try_compile projects see these too
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSEL_CROSS_PREFIX TESSEL_SYSROOT)

set(CMAKE_C_COMPILER "${TESSEL_CROSS_PREFIX}gcc")
set(CMAKE_CXX_COMPILER "${TESSEL_CROSS_PREFIX}g++")

if(TESSEL_SYSROOT)
  set(CMAKE_SYSROOT "${TESSEL_SYSROOT}")
  set(CMAKE_FIND_ROOT_PATH "${TESSEL_SYSROOT}")
  # pkg-config reads the target's .pc files and prefixes their paths with the sysroot
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TESSEL_SYSROOT}")
  set(ENV{PKG_CONFIG_LIBDIR} "${TESSEL_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${TESSEL_SYSROOT}/usr/lib/pkgconfig:${TESSEL_SYSROOT}/usr/share/pkgconfig")
  find_program(TESSEL_QEMU_ARM qemu-arm-static qemu-arm)
  if(TESSEL_QEMU_ARM)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${TESSEL_QEMU_ARM};-L;${TESSEL_SYSROOT}")
  endif()
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
