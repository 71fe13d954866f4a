# Shared by run.sh, test.sh and the scripts here: install what the build
# needs (Debian 12), then configure and build into ./build.
set -euo pipefail

NUMYRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
NUMYRA_BUILD="$NUMYRA_ROOT/build"

NUMYRA_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  fonts-noto-cjk fonts-wqy-microhei qt6-translations-l10n
  libxlsxwriter-dev libcurl4-openssl-dev libssl-dev openssl unzip
  xvfb xauth x11-utils imagemagick python3
  dpkg-dev file lintian desktop-file-utils appstream
)

numyra_install() {
  numyra_install_packages "${NUMYRA_PACKAGES[@]}"
}

# Installs the Debian packages named that are not installed yet.
numyra_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

numyra_build() {
  export CCACHE_BASEDIR="$NUMYRA_ROOT" CCACHE_NOHASHDIR=1
  if [ ! -f "$NUMYRA_BUILD/build.ninja" ]; then
    cmake -S "$NUMYRA_ROOT" -B "$NUMYRA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMYRA_WERROR=ON
  fi
  cmake --build "$NUMYRA_BUILD" --parallel "$(nproc)"
}

# Every C++ file of ours that clang-format lays out, one per line.
numyra_cxx_files() {
  (cd "$NUMYRA_ROOT" && find src app tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
}

# The files the layout scripts work on, one per line: the C++ files (.cpp,
# .h) among those named, else every C++ file with its whole path. Any other
# file named is left alone with a note on stderr: clang-format would take a
# Markdown or shell file for C++ and break its lines.
numyra_layout_files() {
  if [ $# -gt 0 ]; then
    local f
    for f in "$@"; do
      case "$f" in
        *.cpp | *.h) printf '%s\n' "$f" ;;
        *) echo "Not C++, left as it is: $f" >&2 ;;
      esac
    done
  else
    numyra_cxx_files | sed "s#^#$NUMYRA_ROOT/#"
  fi
}
