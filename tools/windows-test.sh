#!/usr/bin/env bash
# Cross-builds tavix.exe and the Windows unit tests with mingw-w64 and runs them under Wine, with
# no display: the unit tests, whole runs with piped answers whose generated files and transcript
# must equal, byte for byte, those of the Linux binary on the same input, and the live-console
# suite (tests/windows_live), where tavix.exe runs on the console Wine makes of a pseudo-terminal.
# Installs nothing (tools/install-dependencies.sh does).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/windows"
host="$build/host"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

wine="$(command -v wine64 || true)"
if [[ -z "$wine" && -x /usr/lib/wine/wine64 ]]; then
  wine=/usr/lib/wine/wine64
fi
if [[ -z "$wine" ]]; then
  echo "windows-test: wine64 not found (tools/install-dependencies.sh installs it)" >&2
  exit 1
fi
export WINEDEBUG=-all
export WINEPREFIX="$build/wineprefix"
mkdir -p "$build"

cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows >/dev/null
cmake --build "$build/exe" --target tavix_console_driver >/dev/null
cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DTAVIX_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$host" --target tavix >/dev/null
cmake -S "$root/tests/windows_live" -B "$build/live" -G Ninja >/dev/null
cmake --build "$build/live" >/dev/null

# The first start makes the prefix; later runs reuse it.
started=$SECONDS
"$wine" wineboot --init >/dev/null 2>&1 || true
echo "windows-test: Wine prefix ready in $((SECONDS - started)) s"

"$wine" "$build/exe/src/platform/tavix_windows_tests.exe" --gtest_brief=1
# The portable libraries' tests, on the fakes.
for tests in app/routines/tavix_routines_tests config/tavix_config_tests menus/tavix_menus_tests \
  app/tavix_app_tests; do
  "$wine" "$build/exe/src/$tests.exe" --gtest_brief=1
done

# Three CDs, an extras file, and the answers of a whole run.
site_config=$'Night Owl BBS\r\n3\r\n\r\n'
site_config+=$'Shareware Breakthrough\r\nA\r\nC:\\CDROM\\SHARE\\EZROM.CFG\r\n>25\r\nE\r\n\r\n'
site_config+=$'Games Galore\r\nB\r\nC:\\CDROM\\GAMES\\EZROM.CFG\r\n>10\r\nF\r\n\r\n'
site_config+=$'Clip Art Library\r\nC\r\nC:\\CDROM\\CLIPART\\EZROM.CFG\r\n>50\r\nG\r\n\r\n'
for system in linux windows; do
  mkdir -p "$scratch/$system"
  printf '%s' "$site_config" >"$scratch/$system/TAVIX.CFG"
  printf 'DISKS\r\n' >"$scratch/$system/TAVIX.ADD"
done

# Runs both binaries in their folders on the same answers and compares everything they left.
failed=0
compare_run() {
  local name="$1" answers="$2"
  shift 2
  local linux_code=0 windows_code=0
  (cd "$scratch/linux" && printf '%b' "$answers" | "$host/tavix" "$@" >"../linux-$name.out") ||
    linux_code=$?
  (cd "$scratch/windows" &&
    printf '%b' "$answers" | "$wine" "$build/exe/tavix.exe" "$@" >"../windows-$name.out") ||
    windows_code=$?
  if [[ $linux_code != "$windows_code" ]]; then
    echo "windows-test: $name: exit code $windows_code on Windows, $linux_code on Linux" >&2
    failed=1
  fi
  if ! cmp "$scratch/linux-$name.out" "$scratch/windows-$name.out"; then
    echo "windows-test: $name: the transcripts differ" >&2
    failed=1
  fi
  if ! diff -r "$scratch/linux" "$scratch/windows" >/dev/null; then
    echo "windows-test: $name: the generated files differ" >&2
    diff -r "$scratch/linux" "$scratch/windows" >&2 || true
    failed=1
  fi
  local files
  files="$(cd "$scratch/windows" && ls | tr '\n' ' ')"
  echo "windows-test: $name: exit code $windows_code, files: $files"
}

compare_run "first-run" '132'
compare_run "second-run" '213' -red
compare_run "break" '1\003'
compare_run "rejected-key" 'x'
if [[ ! -s "$scratch/windows/ezrom.mas" ]]; then
  echo "windows-test: the runs generated no master list" >&2
  failed=1
fi

# On a live console: keys typed into the terminal, the screen read back.
TAVIX_WINE="$wine" TAVIX_EXE="$build/exe/tavix.exe" TAVIX_LINUX_BINARY="$host/tavix" \
  TAVIX_CONSOLE_DRIVER="$build/exe/src/platform/tavix_console_driver.exe" \
  "$build/live/tavix_live_console_tests" --gtest_brief=1 || failed=1
exit $failed
