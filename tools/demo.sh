#!/usr/bin/env bash
# Installs what is missing, builds TAVIX and starts it in a demo folder (demo-run/) holding a
# sample TAVIX.CFG of three CDs. Parameters are passed on, so `tools/demo.sh -red` works too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

bash "$root/tools/install-dependencies.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build --preset default --target tavix >/dev/null

mkdir -p "$root/demo-run"
if [[ ! -e "$root/demo-run/TAVIX.CFG" ]]; then
  cp "$root/demo/TAVIX.CFG" "$root/demo-run/TAVIX.CFG"
fi
cd "$root/demo-run"
exec "$root/build/default/tavix" "$@"
