# The handheld's own build: its GCC 4.0/4.1 cross toolchain for the old ARM ABI,
# C++98, ARMv4T, and one fully static binary against the static SDL 1.2,
# SDL_image, SDL_ttf and FreeType in the toolchain's sysroot. Each thing that
# is missing stops the configure step with one line that names it.

function(tessel_handheld_stop text)
  # Indented, CMake prints the text as it stands, on one line.
  message(FATAL_ERROR " tessel: ${text}")
endfunction()

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE TESSEL_TARGET_MACHINE
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT TESSEL_TARGET_MACHINE MATCHES "^arm")
  tessel_handheld_stop("TESSEL_HANDHELD needs the handheld's ARM cross-compiler, and ${CMAKE_CXX_COMPILER} builds for '${TESSEL_TARGET_MACHINE}' (use -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux.cmake).")
endif()
if(NOT TESSEL_SYSROOT)
  tessel_handheld_stop("TESSEL_HANDHELD needs TESSEL_SYSROOT, the toolchain's folder with the static SDL libraries.")
endif()

# sdl-config of the sysroot says what a static SDL needs beside itself.
find_program(TESSEL_SDL_CONFIG sdl-config
  PATHS ${TESSEL_SYSROOT}/usr/bin ${TESSEL_SYSROOT}/bin ${TESSEL_SYSROOT}/../bin
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TESSEL_SDL_CONFIG)
  tessel_handheld_stop("the sysroot ${TESSEL_SYSROOT} has no sdl-config; name it with -DTESSEL_SDL_CONFIG=/path/to/sdl-config.")
endif()
execute_process(COMMAND sh ${TESSEL_SDL_CONFIG} --cflags OUTPUT_VARIABLE sdl_cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND sh ${TESSEL_SDL_CONFIG} --static-libs OUTPUT_VARIABLE sdl_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(sdl_cflags UNIX_COMMAND "${sdl_cflags}")
separate_arguments(sdl_libs UNIX_COMMAND "${sdl_libs}")
# An sdl-config made for the target's own root names folders as the target sees them.
function(tessel_in_sysroot flags_var)
  set(result)
  foreach(flag ${${flags_var}})
    if(flag MATCHES "^-([IL])(/.*)$")
      # Kept before the next test, which sets CMAKE_MATCH_* anew.
      set(kind ${CMAKE_MATCH_1})
      set(folder ${CMAKE_MATCH_2})
      string(FIND "${folder}" "${TESSEL_SYSROOT}" at)
      if(NOT at EQUAL 0 AND EXISTS "${TESSEL_SYSROOT}${folder}")
        set(flag "-${kind}${TESSEL_SYSROOT}${folder}")
      endif()
    endif()
    list(APPEND result "${flag}")
  endforeach()
  set(${flags_var} "${result}" PARENT_SCOPE)
endfunction()
tessel_in_sysroot(sdl_cflags)
tessel_in_sysroot(sdl_libs)

# The libraries the game calls, as static archives.
set(tessel_static_libs)
foreach(name SDL_ttf freetype SDL_image SDL)
  find_library(TESSEL_STATIC_${name} NAMES lib${name}.a)
  if(NOT TESSEL_STATIC_${name})
    tessel_handheld_stop("the sysroot ${TESSEL_SYSROOT} has no static lib${name}.a.")
  endif()
  list(APPEND tessel_static_libs ${TESSEL_STATIC_${name}})
endforeach()
# What those need in turn: the picture and compression libraries where the sysroot
# has them, and what sdl-config names.
set(tessel_needed)
foreach(name png jpeg tiff webp z brotlidec bz2)
  find_library(TESSEL_NEEDED_${name} NAMES lib${name}.a lib${name}.so)
  if(TESSEL_NEEDED_${name})
    list(APPEND tessel_needed -l${name})
  endif()
endforeach()
# The handheld's toolchain has a static archive of every one, and the game is
# one static program. A sysroot without some (Debian's has no static PulseAudio
# or ALSA) gets the four above static all the same, and the rest as the linker
# finds them, shared where they are: that is said.
set(tessel_shared_only)
foreach(flag ${sdl_libs})
  if(flag MATCHES "^-l(.+)$" AND NOT CMAKE_MATCH_1 STREQUAL "SDL")
    set(name ${CMAKE_MATCH_1})
    find_library(TESSEL_ARCHIVE_${name} NAMES lib${name}.a)
    if(NOT TESSEL_ARCHIVE_${name})
      list(APPEND tessel_shared_only lib${name})
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES tessel_shared_only)
if(tessel_shared_only)
  string(REPLACE ";" ", " shared_only "${tessel_shared_only}")
  message(STATUS "tessel: the sysroot has no static archive of ${shared_only}: SDL, SDL_image, SDL_ttf and FreeType are linked in, and what they need with the C library is linked dynamically")
  set(tessel_link_mode -static-libstdc++ -static-libgcc)
else()
  set(tessel_link_mode -static)
endif()

add_library(tessel_sdl INTERFACE)
target_compile_options(tessel_sdl INTERFACE ${sdl_cflags})
find_path(TESSEL_SDL_TTF_INCLUDE SDL_ttf.h PATH_SUFFIXES SDL)
if(NOT TESSEL_SDL_TTF_INCLUDE)
  tessel_handheld_stop("the sysroot ${TESSEL_SYSROOT} has no SDL_ttf.h.")
endif()
target_include_directories(tessel_sdl SYSTEM INTERFACE ${TESSEL_SDL_TTF_INCLUDE})
target_link_libraries(tessel_sdl INTERFACE ${tessel_static_libs} ${tessel_needed} ${sdl_libs} ${tessel_link_mode})
