#!/usr/bin/env bash
# Installs what building and running TAVIX needs and is missing, builds the program alone (no
# tests) and starts it in a demo folder (demo-run/) holding a sample TAVIX.CFG of three CDs and
# README.1ST.
# Parameters are passed on, so `tools/demo.sh -red` works too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/packages.sh"

bash "$root/tools/install-dependencies.sh" "${TAVIX_RUN_GROUPS[@]}"
cmake --preset program -S "$root" >/dev/null
# Quiet when it works; when it fails, ninja's report less its progress lines, which is the
# compiler's errors and the commands that gave them.
build_log="$(mktemp)"
if ! cmake --build --preset program >"$build_log" 2>&1; then
  grep -v '^\[[0-9]*/[0-9]*\] ' "$build_log" >&2 || true
  rm -f "$build_log"
  exit 1
fi
rm -f "$build_log"

mkdir -p "$root/demo-run"
if [[ ! -e "$root/demo-run/TAVIX.CFG" ]]; then
  cp "$root/demo/TAVIX.CFG" "$root/demo-run/TAVIX.CFG"
fi
cp "$root/README.1ST" "$root/demo-run/README.1ST"
cd "$root/demo-run"
exec "$root/build/program/tavix" "$@"
