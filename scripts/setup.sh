# shellcheck shell=bash disable=SC2034
# Shared by scripts/play, scripts/test and scripts/bench: installs what is missing and builds.
# Sourced, not run; expects $ROOT to be the project's top folder. Its package
# lists are the scripts' that source it, so none is used here (SC2034).

# The Python harness that drives the real game (tests/support/) and the tools it uses, for every script.
export PYTHONPATH="$ROOT/tests/support:$ROOT/tools${PYTHONPATH:+:$PYTHONPATH}"

# Building and playing, on sdl12-compat for a window twice as large.
PLAY_PACKAGES=(cmake g++ make pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libgtest-dev
    libsdl1.2-compat xvfb xdotool imagemagick python3)
# The Debian package: Debian's own build tools.
DEB_PACKAGES=(dpkg-dev debhelper cmake pkgconf libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev git)

# The port for today's handhelds (scripts/port): Debian's aarch64 cross compiler,
# and an arm64 sysroot of Debian 11's packages, whose C library is as old as the
# firmwares' oldest: SDL2_ttf, which the port carries, SDL2 and FreeType, which
# the device has, and the common licence texts (base-files).
# The headers come without what they depend on: the libraries above are enough.
PORT_SUITE="bullseye"
PORT_PACKAGES=(cmake make g++-aarch64-linux-gnu binutils imagemagick python3)
PORT_SYSROOT=(libc6-dev libsdl2-2.0-0 libsdl2-ttf-2.0-0 base-files --alone libsdl2-dev libsdl2-ttf-dev)
# A stand-in for a device's root, for running the port under qemu: the C and C++
# runtimes, SDL2, FreeType and udev's library, as a firmware has them, nothing
# else; and a window manager, which gives the port the whole screen.
PORT_DEVICE=(libsdl2-2.0-0 libstdc++6 libgcc-s1 libfreetype6 libudev1)
PORT_TEST_PACKAGES=("${PORT_PACKAGES[@]}" qemu-user-static xvfb xdotool matchbox-window-manager)

# The port on a virtual handheld: QEMU's aarch64 machine, booted with Debian 11's
# kernel into a root as a firmware's, with no X server: SDL2 on KMSDRM with Mesa's
# drivers, udev, FreeType and bash; one of Debian 11's packages (SDL2 2.0.14, as the
# oldest firmwares have) and one of Debian 12's (SDL2 2.26), beside the kernel's.
VM_PACKAGES=(qemu-system-arm imagemagick python3)
VM_ROOT=(libsdl2-2.0-0 libfreetype6 libegl1 libegl-mesa0 libgles2 libgl1 libgbm1 libgl1-mesa-dri udev bash busybox-static)
VM_SUITES=(bullseye bookworm)
VM_KERNEL="linux-image-arm64"

# The handheld's own build on a virtual handheld (the same machine and kernel, a
# 320x240 screen): built with cmake/handheld.cmake against an armel sysroot of this
# machine's Debian release (SDL 1.2, SDL_image and SDL_ttf, and FreeType for its
# static archive), and played on an armel userland of the handheld's libraries,
# SDL 1.2 the classic library, with busybox and nothing of X's server.
HANDHELD_PACKAGES=(g++-arm-linux-gnueabi qemu-system-arm imagemagick python3)
HANDHELD_SYSROOT=(libc6-dev libstdc++-12-dev libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libfreetype-dev)
HANDHELD_USERLAND=(libc6 libsdl1.2debian libsdl-image1.2 libsdl-ttf2.0-0 libfreetype6 busybox-static)

# Today's handhelds' game built natively on SDL2, for its suites and the course;
# the reference frames read their pictures with SDL2_image.
SDL2_TEST_PACKAGES=(libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev)

# Testing as well: the same binary on sdl12-compat, the desktop's window under a desktop's window manager (openbox), a cross-build for ARM run
# under emulation, the handheld's own build on its virtual handheld, the manual page's checker, valgrind, the benchmarks' library
# (the test build keeps them compiling and running), the checkers the tests run
# on the Debian package, and the port's build and tests.
TEST_PACKAGES=("${PLAY_PACKAGES[@]}" x11-utils wmctrl "${HANDHELD_PACKAGES[@]}" qemu-user-static groff-base
    valgrind libbenchmark-dev "${DEB_PACKAGES[@]}" lintian appstream desktop-file-utils "${PORT_TEST_PACKAGES[@]}"
    "${SDL2_TEST_PACKAGES[@]}" "${VM_PACKAGES[@]}" shellcheck openbox)

# Remaking the assets (scripts/assets): Debian's Python with Pillow, and the DejaVu fonts.
ASSET_PACKAGES=(python3 python3-pil fonts-dejavu-core)

# The browser build: emscripten with its own SDL, and for the browser tests
# Debian's chromium, firefox-esr and WebKitGTK's MiniBrowser with its WebKitWebDriver,
# in an X server of its own, driven by playwright-core, puppeteer-core and webdriverio
# (from npm, with the lockfile); WebKit's phones on Weston's headless compositor, with
# a touch seat of the tests' own built against libweston.
WEB_PACKAGES=(emscripten cmake make)
WEB_TEST_PACKAGES=("${WEB_PACKAGES[@]}" chromium firefox-esr webkit2gtk-driver xvfb xdotool weston libweston-10-dev)

install_missing_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "tessel: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    # apt's own progress shows: a first run downloads a good deal.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# With TESSEL_CHECK=1, as scripts/test runs the README's commands, a command goes
# only as far as it needs to show that it starts and finds its files: at this
# point it says so and stops, before it plays, serves, measures or writes.
stop_if_checking() {
    [ "${TESSEL_CHECK:-0}" = 1 ] || return 0
    local file
    for file in "$@"; do
        if [ ! -e "$file" ]; then
            echo "tessel: $file is missing" >&2
            exit 1
        fi
    done
    echo "tessel: ready, with its ${#} files"
    exit 0
}

# Runs a build folder's tests through CTest (extra arguments go to ctest), and
# says why any test that the run skipped was skipped.
run_tests() {
    local folder=$1
    shift
    (cd "$folder" && ctest --output-on-failure -j "$(nproc)" "$@")
    /usr/bin/python3 "$ROOT/tools/skips.py" "$folder"
}

# Configures the build folder $1 from the project, quietly, and builds it: the
# arguments after it go to CMake's configure step, those after a "--" to its
# build. $CONFIGURE_WITH, where set, runs the configure step (emcmake, say).
configure_and_build() {
    local folder=$1
    shift
    local configure=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    ${CONFIGURE_WITH:-} cmake -S "$ROOT" -B "$folder" "${configure[@]}" >/dev/null
    cmake --build "$folder" -j "$(nproc)" "$@"
}

# Runs a command with all it prints added to the log $1, and where it fails shows
# the log's end, says where the whole of it is and stops: "$2 failed".
logged() {
    local log=$1 what=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    if ! "$@" >>"$log" 2>&1; then
        tail -n 40 "$log"
        echo "tessel: $what failed; its whole output is in $log" >&2
        exit 1
    fi
}

# The native build in build/; extra arguments go to CMake's configure step.
build_tessel() {
    configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# The folder of sdl12-compat's libSDL-1.2.so.0 where it is installed beside the classic library.
sdl12_compat_dir() {
    local dir
    for dir in /usr/lib/*/sdl12-compat; do
        [ -e "$dir/libSDL-1.2.so.0" ] && { echo "$dir"; return 0; }
    done
    return 1
}

# What the browser tests and the page's benchmark need: emscripten, the three
# browsers, and their drivers from the committed lockfile. npm comes with Debian's
# nodejs only as a package of its own, and with other builds of Node.js inside
# theirs; it is installed only where the command is missing.
prepare_browser_tests() {
    install_missing_packages "${WEB_TEST_PACKAGES[@]}"
    command -v npm >/dev/null 2>&1 || install_missing_packages npm
    (cd "$ROOT/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}

# The browser build in build-web/ (the page in build-web/web, and tessel-web.zip);
# extra arguments go to CMake's configure step. Where Node.js is not Debian's
# own, emscripten finds Debian's acorn only through NODE_PATH.
build_web() {
    export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
    CONFIGURE_WITH=emcmake configure_and_build "$ROOT/build-web" -DCMAKE_BUILD_TYPE=Release "$@"
}

# The port in build-port/: the game cross-built in build-port/build against the
# arm64 sysroot, the port's folder in build-port/ports/tessel and build-port/tessel.zip;
# extra arguments go to CMake's configure step.
build_port() {
    "$ROOT/scripts/arm-sysroot" "$ROOT/build-port/sysroot" arm64 --suite "$PORT_SUITE" "${PORT_SYSROOT[@]}"
    configure_and_build "$ROOT/build-port/build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/arm-linux.cmake" \
        -DTESSEL_CROSS_PREFIX=aarch64-linux-gnu- -DTESSEL_SYSROOT="$ROOT/build-port/sysroot" -DTESSEL_PORT=ON \
        -DTESSEL_PORT_OUT="$ROOT/build-port" -DCMAKE_BUILD_TYPE=Release "$@"
}

# The virtual handheld's kernel and its modules, in build-vm/kernel, from the first of VM_SUITES.
prepare_vm_kernel() {
    "$ROOT/scripts/arm-sysroot" "$ROOT/build-vm/kernel" arm64 --suite "${VM_SUITES[0]}" "$VM_KERNEL"
}

# The roots of the virtual handheld in build-vm/, one a suite of VM_SUITES, and
# the port built to run there and under qemu.
prepare_virtual_handheld() {
    local suite
    prepare_vm_kernel
    for suite in "${VM_SUITES[@]}"; do
        "$ROOT/scripts/arm-sysroot" "$ROOT/build-vm/root-$suite" arm64 --suite "$suite" "${VM_ROOT[@]}"
    done
    "$ROOT/scripts/arm-sysroot" "$ROOT/build-port/device" arm64 --suite "$PORT_SUITE" "${PORT_DEVICE[@]}"
    local roots
    roots=$(printf '%s;' "${VM_SUITES[@]/#/$ROOT/build-vm/root-}")
    build_port -DBUILD_TESTING=ON -DTESSEL_DEVICE_ROOT="$ROOT/build-port/device" -DTESSEL_NATIVE_BUILD="$ROOT/build" \
        -DTESSEL_VM_ROOTS="${roots%;}" -DTESSEL_VM_KERNEL="$ROOT/build-vm/kernel"
}

# The handheld's own build in build-handheld/build, with the virtual handheld's
# tests: its sysroot and its userland beside it, the kernel in build-vm/, and the
# reference frames of the native build in build/.
prepare_handheld() {
    prepare_vm_kernel
    "$ROOT/scripts/arm-sysroot" "$ROOT/build-handheld/sysroot" armel "${HANDHELD_SYSROOT[@]}"
    "$ROOT/scripts/arm-sysroot" "$ROOT/build-handheld/userland" armel "${HANDHELD_USERLAND[@]}"
    configure_and_build "$ROOT/build-handheld/build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/arm-linux.cmake" \
        -DTESSEL_SYSROOT="$ROOT/build-handheld/sysroot" -DTESSEL_HANDHELD=ON \
        -DTESSEL_HANDHELD_ROOT="$ROOT/build-handheld/userland" -DTESSEL_VM_KERNEL="$ROOT/build-vm/kernel" \
        -DTESSEL_NATIVE_BUILD="$ROOT/build" -DTESSEL_HANDHELD_PICTURES="$ROOT/build-handheld/vm"
}

