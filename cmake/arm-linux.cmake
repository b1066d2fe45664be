# Cross-building tessel for ARM Linux, 32 or 64 bits, with any GCC cross-compiler
# and a sysroot that holds SDL 1.2, SDL_image, SDL_ttf (and GoogleTest for the tests):
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux.cmake \
#         -DTESSEL_CROSS_PREFIX=arm-linux-gnueabi- -DTESSEL_SYSROOT=/path/to/sysroot
# (aarch64-linux-gnu- for 64 bits). Where qemu's user mode is installed, CTest runs the tests under it.
set(CMAKE_SYSTEM_NAME Linux)

set(TESSEL_CROSS_PREFIX "arm-linux-gnueabi-" CACHE STRING "the cross-compiler's prefix, path included where it is not on PATH")
set(TESSEL_SYSROOT "" CACHE PATH "the target's root folder, with the SDL 1.2 libraries and headers")
# try_compile projects see these too
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSEL_CROSS_PREFIX TESSEL_SYSROOT)

# The prefix names the target: arm-linux-gnueabi, aarch64-linux-gnu.
get_filename_component(tessel_triple "${TESSEL_CROSS_PREFIX}" NAME)
string(REGEX REPLACE "-$" "" tessel_triple "${tessel_triple}")
string(REGEX MATCH "^[^-]+" tessel_machine "${tessel_triple}")
if(tessel_machine STREQUAL "aarch64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
else()
  set(CMAKE_SYSTEM_PROCESSOR arm)
endif()

set(CMAKE_C_COMPILER "${TESSEL_CROSS_PREFIX}gcc")
set(CMAKE_CXX_COMPILER "${TESSEL_CROSS_PREFIX}g++")

if(TESSEL_SYSROOT)
  set(CMAKE_SYSROOT "${TESSEL_SYSROOT}")
  set(CMAKE_FIND_ROOT_PATH "${TESSEL_SYSROOT}")
  # pkg-config reads the target's .pc files and prefixes their paths with the sysroot
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TESSEL_SYSROOT}")
  set(ENV{PKG_CONFIG_LIBDIR} "${TESSEL_SYSROOT}/usr/lib/${tessel_triple}/pkgconfig:${TESSEL_SYSROOT}/usr/lib/pkgconfig:${TESSEL_SYSROOT}/usr/share/pkgconfig")
  # The target's own C library and start files, before those that came with the
  # cross compiler, which may be of a newer release than the target's: for
  # programs and shared libraries alike.
  foreach(folder usr/lib/${tessel_triple} lib/${tessel_triple})
    foreach(kind EXE SHARED MODULE)
      string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT " -B${TESSEL_SYSROOT}/${folder} -L${TESSEL_SYSROOT}/${folder}")
    endforeach()
  endforeach()
  find_program(TESSEL_QEMU qemu-${CMAKE_SYSTEM_PROCESSOR}-static qemu-${CMAKE_SYSTEM_PROCESSOR})
  if(TESSEL_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${TESSEL_QEMU};-L;${TESSEL_SYSROOT}")
  endif()
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
