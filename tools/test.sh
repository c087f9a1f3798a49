#!/usr/bin/env bash
# Builds TAVIX and runs every test: once with warnings as errors, once under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset ci
cmake --workflow --preset sanitize
bash tools/package-check.sh
bash tools/fuzz.sh
bash tools/windows-test.sh
