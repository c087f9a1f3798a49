#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while from its seed corpus
# in fuzz/corpus/. Inputs found on the way go to a scratch folder, not into the repository; a
# crash leaves its input under build/fuzz/artifacts/ and fails the script.
#   bash tools/fuzz.sh            # 20 seconds a target
#   bash tools/fuzz.sh 300        # longer, by hand
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
targets=(read_nth_line parse_count key_decoder crunched_screen)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzzer}"

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

for target in "${targets[@]}"; do
  echo "fuzzing $target for ${seconds}s"
  mkdir -p "$scratch/$target"
  "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/${target}-" \
    "$scratch/$target" "fuzz/corpus/$target" </dev/null 2>"$scratch/$target.log" || {
    tail -n 40 "$scratch/$target.log"
    echo "fuzz: $target failed; the input is in $artifacts/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$scratch/$target.log" || true
done
