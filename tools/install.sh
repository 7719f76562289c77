#!/usr/bin/env bash
# Fresh machine to installed plug-in: installs the dependencies, builds Quillon.vst3 in build/ and
# copies it to ~/.vst3, where Linux VST3 hosts look for plug-ins.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
quillon_install_dependencies

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target Quillon_VST3 quillon-host

bundle=$(find build -type d -name Quillon.vst3 -path "*VST3*" | head -n 1)
[ -n "$bundle" ] || { echo "Quillon.vst3 was not built" >&2; exit 1; }
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Quillon.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Quillon.vst3"
