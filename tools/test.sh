#!/usr/bin/env bash
# Installs what the tests need and is missing, checks that those package lists cover what the
# build and the scripts use, checks the C++ files' format and the scripts (tools/lint.sh), then
# builds TAVIX and runs every test: once with warnings as errors, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the package, the fuzz targets, the Windows build under Wine,
# the Raspberry Pi builds under qemu-user and the real-terminal matrix under Xvfb.
# Needs no terminal and no standard input.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

bash tools/install-dependencies.sh "${TAVIX_TEST_GROUPS[@]}"
bash tools/fresh-machine-check.sh
bash tools/lint.sh
cmake --workflow --preset ci
cmake --workflow --preset sanitize
bash tools/package-check.sh
bash tools/fuzz.sh
bash tools/windows-test.sh
bash tools/arm-test.sh
bash tools/real-terminals.sh
