#!/usr/bin/env bash
# Builds the Debian package of Numyra from the build in ./build (only the
# programs and the program folder, reusing what is built) and prints the
# package's path as its last line. Install it for every user with
#   sudo apt install ./build/numyra_*.deb
source "$(dirname "$0")/scripts/common.sh"
numyra_install
export CCACHE_BASEDIR="$NUMYRA_ROOT" CCACHE_NOHASHDIR=1
if [ ! -f "$NUMYRA_BUILD/build.ninja" ]; then
  cmake -S "$NUMYRA_ROOT" -B "$NUMYRA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMYRA_WERROR=ON
fi
# A changed file under packaging/ makes this build configure again, which
# writes the package's files (metainfo, manual pages) anew.
cmake --build "$NUMYRA_BUILD" --parallel "$(nproc)" --target Numyra Update Print numyra-cli program_folder
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$NUMYRA_BUILD/CPackConfig.cmake")"
arch="$(dpkg --print-architecture)"
package="$NUMYRA_BUILD/numyra_${version}_${arch}.deb"
rm -f "$package"
(cd "$NUMYRA_BUILD" && cpack --config CPackConfig.cmake >&2)
if [ ! -f "$package" ]; then
  echo "package.sh: cpack did not make $package" >&2
  exit 1
fi
echo "$package"
