# Shared helpers of the project's scripts: sourced, not run.
set -euo pipefail
MEV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MEV_JOBS=${MEV_JOBS:-$(nproc)}

# Installs the Debian packages that are missing (needs root, as on the project's machines).
mev_need_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

mev_need_native() {
  mev_need_packages cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
}

mev_need_windows() {
  mev_need_packages g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine64 googletest
}

# Configures (once) and builds one preset.
mev_build() {
  local preset=$1
  shift
  cd "$MEV_ROOT"
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset" "$@" >/dev/null
  fi
  cmake --build --preset "$preset" -j "$MEV_JOBS"
}

# A fresh, headless Wine prefix in a temporary folder, with the null graphics driver so
# that windows can be created without a display.
mev_wine_prefix() {
  export WINEDEBUG=-all
  export WINEPREFIX
  WINEPREFIX=$(mktemp -d)/pfx
  wineboot -i >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
}
