# Shared helpers of the project's scripts: sourced, not run.
set -euo pipefail
MEV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Parallel jobs: one per core, but no more than the free memory holds (about 700 MB per
# compiler), so that several builds on one machine do not run it out of memory.
mev_default_jobs() {
  local cores mem
  cores=$(nproc)
  mem=$(awk '/MemAvailable/ {print int($2 / 1024 / 700)}' /proc/meminfo 2>/dev/null || echo "$cores")
  [ "${mem:-0}" -ge 1 ] || mem=1
  if [ "$mem" -lt "$cores" ]; then echo "$mem"; else echo "$cores"; fi
}
MEV_JOBS=${MEV_JOBS:-$(mev_default_jobs)}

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
  mev_need_packages cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libedit-dev
  # The simulated Office reads the Ribbon's customUI XML with pugixml.
  mev_need_packages libpugixml-dev
}

# clang with libFuzzer and the sanitizers' runtimes, for the fuzz targets.
mev_need_fuzz() {
  mev_need_packages clang libclang-rt-dev
}

mev_need_windows() {
  mev_need_packages g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine64 googletest
  mev_need_wine32
}

# Wine for 32-bit programs (the i686 build, the DLL that 32-bit Office loads): Debian's wine32
# of the i386 architecture, added to dpkg first when it is not there.
mev_need_wine32() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "== adding the i386 architecture for wine32"
    $sudo dpkg --add-architecture i386
  fi
  mev_need_packages wine32:i386
}

# Configures (once) and builds one preset.
mev_build() {
  local preset=$1
  shift
  cd "$MEV_ROOT"
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset" "$@" >/dev/null
  fi
  # -l: start no new compiler while the machine is already loaded beyond its cores.
  cmake --build --preset "$preset" -j "$MEV_JOBS" -- -l "$(( $(nproc) + 2 ))"
}

# The sanitizer build (clang, with the fuzz targets under libFuzzer). A build folder left by an
# older checkout, when it was a GCC build, is made again from scratch.
mev_build_asan() {
  local cache=$MEV_ROOT/build/asan/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -q '^MEV_LIBFUZZER:BOOL=ON' "$cache"; then
    rm -rf "$MEV_ROOT/build/asan"
  fi
  mev_build asan
}

# A fresh, headless Wine prefix in a temporary folder, with the null graphics driver so
# that windows can be created without a display.
# A second call makes another prefix (WINEPREFIX names the newest); each goes at the end.
MEV_WINE_DIRS=()
mev_wine_cleanup() {
  local dir
  for dir in "${MEV_WINE_DIRS[@]}"; do
    WINEPREFIX=$dir/pfx wineserver -k >/dev/null 2>&1 || true
    rm -rf "$dir"
  done
}
mev_wine_prefix() {
  export WINEDEBUG=-all
  export WINEPREFIX
  local dir
  dir=$(mktemp -d)
  WINEPREFIX=$dir/pfx
  MEV_WINE_DIRS+=("$dir")
  # The prefix (some 700 MB) goes when the script ends, however it ends.
  trap mev_wine_cleanup EXIT
  wineboot -i >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
  # One server for the whole run, with Wine's own background programs (services, explorer)
  # started here, away from any pipe. Otherwise each program starts them anew; they inherit
  # its output and linger 3 s after it, and ctest, waiting for the end of that output, waits
  # those 3 s for every program.
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}
