#!/usr/bin/env bash
# Cross-builds tavix.exe and the Windows unit tests with mingw-w64 and runs them under Wine, with
# no display and no terminal: the unit tests, then whole runs with piped answers whose generated
# files and transcript must equal, byte for byte, those of the Linux binary on the same input.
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
BuildHostTavix "$host"

# The first start makes the prefix; later runs reuse it.
started=$SECONDS
"$wine" wineboot --init >/dev/null 2>&1 || true
echo "windows-test: Wine prefix ready in $((SECONDS - started)) s"

"$wine" "$build/exe/src/platform/tavix_windows_tests.exe" --gtest_brief=1

ComparePipedRuns windows-test "$scratch" "$host/tavix" -- "$wine" "$build/exe/tavix.exe"
