#!/usr/bin/env bash
# The real-terminal matrix (tests/real_terminals/): TAVIX in each terminal emulator sysops use,
# on an Xvfb of its own, keys typed through XTEST, the screens read back by OCR. Builds the ci
# preset's binary and key probe when they are missing. Needs the terminals group, no display and
# no terminal; runs as root too.
#   bash tools/real-terminals.sh                     # every terminal
#   bash tools/real-terminals.sh --only urxvt        # one (the program's name)
#   bash tools/real-terminals.sh --pictures docs     # also draws docs/terminal-*.png
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/ci
if [[ ! -x $build/tavix || ! -x $build/tests/real_terminals/tavix_key_probe ]]; then
  cmake --preset ci >/dev/null
  cmake --build --preset ci --target tavix tavix_key_probe
fi
exec python3 tests/real_terminals/suite.py "$build" "$@"
