#!/usr/bin/env bash
# Builds the Debian package zori-lanx from this checkout in its own build folder and prints
# the package's path as the last line. Install it with: sudo apt install ./zori-lanx_….deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2

# Packaging needs dpkg-shlibdeps and dpkg-buildflags (dpkg-dev) and file, besides the build.
missing=()
for p in dpkg-dev file gzip; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

build=build-package
rm -rf "$build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Debian's hardening flags, as its own packages are built, with immediate binding too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${launcher[@]}" >&2
# Only what the package holds; the tests are not part of it.
cmake --build "$build" --target Zori_Lanx lanx-tool resource_pack desktop_icons dist_files >&2
(cd "$build" && cpack -G DEB) >&2

package=$(ls "$build"/zori-lanx_*.deb)
echo "$(realpath "$package")"
