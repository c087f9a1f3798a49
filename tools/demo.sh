#!/usr/bin/env bash
# Installs what building and running TAVIX needs and is missing, builds the program alone (no
# tests) and starts it in a demo folder (demo-run/) holding a sample TAVIX.CFG of three CDs.
# Parameters are passed on, so `tools/demo.sh -red` works too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/packages.sh"

bash "$root/tools/install-dependencies.sh" "${TAVIX_RUN_GROUPS[@]}"
cmake --preset program -S "$root" >/dev/null
cmake --build --preset program >/dev/null

mkdir -p "$root/demo-run"
if [[ ! -e "$root/demo-run/TAVIX.CFG" ]]; then
  cp "$root/demo/TAVIX.CFG" "$root/demo-run/TAVIX.CFG"
fi
cd "$root/demo-run"
exec "$root/build/program/tavix" "$@"
