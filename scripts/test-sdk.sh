#!/usr/bin/env bash
# The SDK as an add-in author meets it: packs the native build (and, with --windows, the
# win64 build) with cpack and unpacks the archive into a fresh folder, builds examples/ as a
# project of its own against it with
# find_package, registers each example with the registration tool and runs its scenario in
# the simulated Office: natively, and under Wine with the Windows SDK. Reuses the builds that
# test.sh and test-windows.sh make; builds them when they are missing.
source "$(dirname "$0")/lib.sh"
windows=0
[ "${1:-}" = "--windows" ] && windows=1
mev_need_native
mev_build debug
if [ $windows = 1 ]; then
  mev_need_windows
  mev_build win64
  # The prefix's folder goes when the script ends; the SDKs and builds go with it.
  mev_wine_prefix
  work=$(dirname "$WINEPREFIX")
else
  work=$(mktemp -d)
  trap "rm -rf '$work'" EXIT
fi
cd "$MEV_ROOT"

# The example folders and their add-ins: one scenario and one add-in library each.
examples=()
for scenario in examples/*/*.scenario; do
  examples+=("$(dirname "$scenario")")
done

# unpack_sdk BUILD DEST: the SDK archive of a build folder, unpacked into DEST.
unpack_sdk() {
  local build=$1 dest=$2 pkg
  pkg=$(mktemp -d -p "$work")
  (cd "$build" && cpack -B "$pkg" >/dev/null)
  mkdir -p "$pkg/unpacked"
  (cd "$pkg/unpacked" && cmake -E tar xf "$(ls "$pkg"/mevAddIn-SDK-*.tar.gz "$pkg"/mevAddIn-SDK-*.zip 2>/dev/null)")
  mv "$pkg"/unpacked/mevAddIn-SDK-* "$dest"
  rm -rf "$pkg"
}

# run_examples BIN SDK_BIN SUFFIX: each example's add-in registered and unregistered by the
# registration tool, then its scenario on a fresh machine. A scenario that does not register
# the add-in itself runs with "register" after its "host" line and "unregister" at its end.
run_examples() {
  local bin=$1 tools=$2 suffix=$3 dir scenario lib name machine
  for dir in "${examples[@]}"; do
    scenario=$(ls "$MEV_ROOT/$dir"/*.scenario)
    name=$(sed -n 's/^register \([A-Za-z0-9_]*\).*/\1/p' "$scenario" | head -1)
    machine=$(mktemp -d -p "$work")
    if [ -z "$name" ]; then
      name=$(sed -n 's/^ *mev_add_addin\(_library\)\?( *\([A-Za-z0-9_]*\).*/\2/p' \
        "$MEV_ROOT/$dir/CMakeLists.txt" | head -1)
      sed "0,/^host /{/^host /a register $name
}" "$scenario" >"$machine/run.scenario"
      echo "unregister $name" >>"$machine/run.scenario"
      scenario=$machine/run.scenario
    fi
    lib=$bin/$name$suffix
    [ -f "$lib" ] || { echo "no add-in $lib for $dir"; return 1; }
    echo "== $dir: $name$suffix"
    (
      cd "$bin"
      if [ $suffix = .dll ]; then
        wine regsvr32 /s "$(winepath -w "$lib")"
        wine regsvr32 /s /u "$(winepath -w "$lib")"
        wine "$tools/mevhost.exe" run "$(winepath -w "$scenario")" \
          --machine "$(winepath -w "$machine")" | tr -d '\r'
      else
        MEV_MACHINE=$machine "$tools/mevregsvr" "$lib"
        MEV_MACHINE=$machine "$tools/mevregsvr" /u "$lib"
        "$tools/mevhost" run "$scenario" --machine "$machine"
      fi
    )
  done
}

echo "== the native SDK archive unpacked into a fresh folder"
unpack_sdk build/debug "$work/sdk"
cmake -S examples -B "$work/examples" -G Ninja -DCMAKE_PREFIX_PATH="$work/sdk" >/dev/null
cmake --build "$work/examples" -j "$MEV_JOBS"
run_examples "$work/examples/bin" "$work/sdk/bin" .so

if [ $windows = 1 ]; then
  echo "== the Windows x86_64 SDK archive unpacked into a fresh folder"
  unpack_sdk build/win64 "$work/sdk-win64"
  # The forms are converted by the native SDK's mevform.
  cmake -S examples -B "$work/examples-win64" -G Ninja -DCMAKE_PREFIX_PATH="$work/sdk-win64" \
    -DCMAKE_TOOLCHAIN_FILE="$work/sdk-win64/lib/cmake/mevAddIn/toolchain-mingw-x86_64.cmake" \
    -DMEV_HOST_TOOLS_DIR="$work/sdk/bin" >/dev/null
  cmake --build "$work/examples-win64" -j "$MEV_JOBS"
  run_examples "$work/examples-win64/bin" "$work/sdk-win64/bin" .dll
  wineserver -k || true
fi
echo "== the examples ran against the installed SDK"
