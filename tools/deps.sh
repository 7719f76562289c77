#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need (run as root, or with sudo).
# Sourced by install.sh, run-tests.sh and build-windows.sh; does nothing when everything is already
# there.
set -euo pipefail

QUILLON_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source libxsimd-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libxext-dev libxcomposite-dev libasound2-dev libgl-dev
    xvfb xauth
    clang-14 libclang-rt-14-dev)

# The Windows cross-build (tools/build-windows.sh) and its tests under Wine; dpkg-dev unpacks the
# Debian source packages of the libraries built for Windows (the image libraries, Google Benchmark).
QUILLON_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev mingw-w64-tools
    wine wine64 dpkg-dev)

# Installs QUILLON_PACKAGES and any further packages named as arguments.
quillon_install_dependencies()
{
    local missing=()
    for package in "${QUILLON_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Missing packages (install them as root): ${missing[*]}" >&2; return 1; }
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# ccache keys on paths relative to the checkout, so clones in other folders and the build folders of
# one clone share their cache entries (debug information may then name the folder that first
# compiled a file).
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

# Runs a command under a virtual X server of its own. Xvfb normally resets when its last client
# leaves, and the reset drops every connection that is still being set up: a program that connects
# just as the last other one exits is refused, or killed by SIGPIPE when it writes its greeting.
# Under CTest, test programs connect and exit all the time (and one that holds the display lock
# hands it to the next just before it exits), so this server never resets.
quillon_xvfb_run()
{
    xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" "$@"
}
