#!/usr/bin/env bash
# Cross-builds tavix.exe and the Windows unit tests with mingw-w64 and runs them under Wine, with
# no display: the unit tests, whole runs with piped answers whose generated files and transcript
# must equal, byte for byte, those of the Linux binary on the same input, and the live-console
# suite (tests/windows_live), where tavix.exe runs on the console Wine makes of a pseudo-terminal.
# Installs nothing (tools/install-dependencies.sh does).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/piped-runs.sh"
build="$root/build/windows"
host="$root/build/host"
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
BuildHostTavix "$host"
cmake -S "$root/tests/windows_live" -B "$build/live" -G Ninja >/dev/null
cmake --build "$build/live" >/dev/null

# The first start makes the prefix; later runs reuse it.
started=$SECONDS
"$wine" wineboot --init >/dev/null 2>&1 || true
echo "windows-test: Wine prefix ready in $((SECONDS - started)) s"

"$wine" "$build/exe/src/platform/tavix_windows_tests.exe" --gtest_brief=1
# The portable libraries' tests, on the fakes.
for tests in platform/tavix_platform_fakes_tests routines/tavix_routines_tests \
  config/tavix_config_tests menus/tavix_menus_tests \
  app/tavix_app_tests; do
  "$wine" "$build/exe/src/$tests.exe" --gtest_brief=1
done

ComparePipedRuns windows-test "$scratch" "$host/tavix" -- "$wine" "$build/exe/tavix.exe"

# On a live console: keys typed into the terminal, the screen read back.
TAVIX_WINE="$wine" TAVIX_EXE="$build/exe/tavix.exe" TAVIX_LINUX_BINARY="$host/tavix" \
  TAVIX_CONSOLE_DRIVER="$build/exe/src/platform/tavix_console_driver.exe" \
  "$build/live/tavix_live_console_tests" --gtest_brief=1
