#!/usr/bin/env bash
# Cross-builds Quillon for 64-bit Windows on Debian with mingw-w64, into BUILD_DIR (default
# build-windows/): the VST3 module, the command-line host (quillon-host.exe) and the tests, which
# run here under Wine (`ctest --test-dir BUILD_DIR`, under xvfb-run). Writes
# BUILD_DIR/Quillon-<version>-windows-x64.zip with the Quillon.vst3 bundle and the licences.
#
#   bash tools/build-windows.sh [BUILD_DIR]
#
# Debian has no mingw-w64 builds of libpng, libjpeg, GoogleTest and Google Benchmark: they are built
# once, static, from Debian's own sources into BUILD_DIR/windows-deps. The benchmark programs are
# built too (never run as tests; docs/benchmarks.md says how to run them under Wine).
# QUILLON_LINUX_BUILD (a folder holding the Linux build's quillon-host and bundle) adds the test that
# compares the two builds' renders.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
source tools/deps.sh
quillon_install_dependencies "${QUILLON_WINDOWS_PACKAGES[@]}"

build=${1:-build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${QUILLON_JOBS:-$(nproc)}
prefix=$build/windows-deps
work=$build/windows-deps-build
toolchain=$here/cmake/WindowsToolchain.cmake
export QUILLON_WINDOWS_PREFIX=$prefix

version=$(sed -n 's/^project (Quillon VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "No version found in CMakeLists.txt" >&2; exit 1; }

# The versions of the image libraries built for Windows (upstream versions of Debian's packages).
png_source=libpng1.6
png_upstream=1.6.39
jpeg_source=libjpeg-turbo
jpeg_upstream=2.1.5
# Google Benchmark: the upstream version of the installed libbenchmark-dev, so that both builds
# time with the same library.
benchmark_source=benchmark
benchmark_upstream=$(dpkg-query -W -f='${Version}' libbenchmark-dev | sed -E 's/^[0-9]+://; s/-[^-]*$//')
[ -n "$benchmark_upstream" ] || { echo "libbenchmark-dev is not installed" >&2; exit 1; }

# apt-get with a private list of source packages, derived from the machine's own apt sources with
# every entry turned into its deb-src twin; the machine's apt configuration stays as it is.
apt_root=$work/apt
apt_options=()

prepare_source_lists()
{
    [ ${#apt_options[@]} -eq 0 ] || return 0
    rm -rf "$apt_root"
    mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/sources.list.d"
    : >"$apt_root/sources.list"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$apt_root/sources.list.d/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$file" >>"$apt_root/sources.list"
    done
    apt_options=(
        -o "Dir::Etc::SourceList=$apt_root/sources.list"
        -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
        -o "Dir::State::Lists=$apt_root/lists"
        -o "Dir::Cache=$apt_root/cache"
        -o "APT::Sandbox::User=root")
    # An entry without sources (a third-party repository) only warns; the Debian ones are needed.
    apt-get "${apt_options[@]}" -q update || echo "warning: some source lists could not be read" >&2
}

# Unpacks Debian's source package NAME of the given upstream version into DEST. The newest
# revision's files can be missing from the mirror (a superseded security update), so every listed
# revision is tried, newest first.
fetch_source()
{
    local name=$1 upstream=$2 dest=$3
    prepare_source_lists
    local versions
    versions=$(apt-cache "${apt_options[@]}" showsrc "$name" | sed -n 's/^Version: //p' |
        grep -E "^([0-9]+:)?${upstream//./\\.}-" | sort -r -V -u || true)
    [ -n "$versions" ] || { echo "No source package $name $upstream is listed" >&2; return 1; }
    local download=$work/download-$name
    local candidate
    for candidate in $versions; do
        rm -rf "$download"
        mkdir -p "$download"
        if (cd "$download" && apt-get "${apt_options[@]}" -q source --download-only "$name=$candidate"); then
            rm -rf "$dest"
            dpkg-source -x "$download"/*.dsc "$dest"
            return 0
        fi
        echo "$name $candidate could not be fetched; trying an older revision" >&2
    done
    return 1
}

cross_cmake()
{
    cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}

build_dependencies()
{
    local stamp=$prefix/.built-$png_upstream-$jpeg_upstream-$benchmark_upstream-3
    [ -f "$stamp" ] && return 0
    echo "Building libpng $png_upstream, libjpeg-turbo $jpeg_upstream, GoogleTest and Google Benchmark $benchmark_upstream for Windows"
    rm -rf "$prefix"
    mkdir -p "$work" "$prefix/include" "$prefix/licences"

    fetch_source "$png_source" "$png_upstream" "$work/libpng"
    cross_cmake -S "$work/libpng" -B "$work/libpng-build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
    cmake --build "$work/libpng-build" --parallel "$jobs" --target install
    cp "$work/libpng/LICENSE" "$prefix/licences/libpng-LICENSE.txt"

    fetch_source "$jpeg_source" "$jpeg_upstream" "$work/libjpeg"
    cross_cmake -S "$work/libjpeg" -B "$work/libjpeg-build" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    cmake --build "$work/libjpeg-build" --parallel "$jobs" --target install
    # JUCE's loader includes the library's internal header and declares its own `boolean` inside a
    # namespace; the Windows header otherwise leaves the typedef out when rpcndr.h was seen first.
    cp "$work/libjpeg/jpegint.h" "$prefix/include/"
    sed -i -e '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' \
        "$prefix/include/jconfig.h"
    grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h" ||
        { echo "jconfig.h: could not make the boolean typedef unconditional" >&2; return 1; }
    cp "$work/libjpeg/LICENSE.md" "$prefix/licences/libjpeg-turbo-LICENSE.md"
    cp "$work/libjpeg/README.ijg" "$prefix/licences/libjpeg-turbo-README.ijg"

    # GoogleTest from the sources Debian ships with libgtest-dev; Win32 threads, as its headers
    # assume on Windows.
    cross_cmake -S /usr/src/googletest -B "$work/googletest-build" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
    cmake --build "$work/googletest-build" --parallel "$jobs" --target install

    fetch_source "$benchmark_source" "$benchmark_upstream" "$work/benchmark"
    # The version as Debian's rules pass it (the sources carry no git tags).
    cross_cmake -S "$work/benchmark" -B "$work/benchmark-build" -DGIT_VERSION="$benchmark_upstream" -DBUILD_SHARED_LIBS=OFF \
        -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
        -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_ENABLE_DOXYGEN=OFF -DBENCHMARK_INSTALL_DOCS=OFF
    cmake --build "$work/benchmark-build" --parallel "$jobs" --target install

    touch "$stamp"
}

build_dependencies

# Header-only libraries the build takes from Debian (xsimd for the tape engine's vector code): a
# copy of just their headers, so that the cross-build never searches /usr/include as a whole.
header_options=()
if [ -f /usr/include/xsimd/xsimd.hpp ]; then
    rm -rf "$prefix/xsimd"
    mkdir -p "$prefix/xsimd"
    cp -a /usr/include/xsimd "$prefix/xsimd/"
    header_options+=(-DQUILLON_XSIMD_INCLUDE_DIR="$prefix/xsimd")
fi

linux_build_option=()
if [ -n "${QUILLON_LINUX_BUILD:-}" ]; then
    linux_build_option=(-DQUILLON_LINUX_BUILD="$(cd "$QUILLON_LINUX_BUILD" && pwd)")
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_WINDOWS_PREFIX="$prefix" -DQUILLON_BUILD_BENCHMARKS=ON "${header_options[@]}" "${linux_build_option[@]}"
# Linking a test program lists its tests under Wine, which needs a display for JUCE's windows.
quillon_xvfb_run cmake --build "$build" --parallel "$jobs"

# The bundle JUCE made, and a check that the module needs nothing but Windows' own DLLs.
bundle=$build/Quillon_artefacts/Release/VST3/Quillon.vst3
module=$bundle/Contents/x86_64-win/Quillon.vst3
[ -f "$module" ] || { echo "The module $module was not built" >&2; exit 1; }
imports=$(x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)
# Windows' own DLLs (msvcrt.dll is the C runtime every Windows since XP has in System32).
system_dlls='(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|comdlg32|comctl32|imm32|winmm|ws2_32|wsock32|wininet|version|rpcrt4|dwmapi|uxtheme|msvcrt|opengl32|dxgi|d2d1|dwrite|d3d11|setupapi|winspool\.drv|bcrypt|crypt32|secur32|iphlpapi|netapi32|userenv|dbghelp|api-ms-win-[a-z0-9-]+)(\.dll)?'
foreign=$(echo "$imports" | grep -v -i -x -E "$system_dlls" || true)
if [ -n "$foreign" ]; then
    echo "The module imports DLLs that are not part of Windows:" >&2
    echo "$foreign" >&2
    exit 1
fi

# The zip: the bundle and the licences of everything the module carries inside.
package=$build/package
rm -rf "$package"
mkdir -p "$package/Licences"
cp -R "$bundle" "$package/"
x86_64-w64-mingw32-strip --strip-unneeded "$package/Quillon.vst3/Contents/x86_64-win/Quillon.vst3"
cp resources/fonts/OFL.txt "$package/Licences/SpaceGrotesk-OFL.txt"
cp "$prefix"/licences/* "$package/Licences/"
cp /usr/share/doc/juce-modules-source/copyright "$package/Licences/JUCE-copyright.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$package/Licences/zlib-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$package/Licences/mingw-w64-runtime-copyright.txt"
zip=$build/Quillon-$version-windows-x64.zip
rm -f "$zip"
(cd "$package" && cmake -E tar cf "$zip" --format=zip Quillon.vst3 Licences)
echo "Wrote $zip"
