#!/usr/bin/env bash
# The speed figures of bench/README.md, by hand (never a test):
#   bash bench/measure.sh [build-dir] [pairs]
# Builds TAVIX and the bare program (bare_loop.c) in build-dir (build/bench), then measures in
# interleaved pairs: a piped 999-CD run, the same on a pseudo-terminal, the first prompt, the
# terminal bytes per console line against the plain transcript, peak memory, 100 against 999
# CDs, and the system calls per CD. Needs python3, strace and GNU time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
pairs="${2:-30}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIX_BENCH=ON \
  -DBUILD_TESTING=OFF > /dev/null
cmake --build "$build" --target tavix tavix_bare_loop > /dev/null
build="$(cd "$build" && pwd)"
tavix="$build/tavix"
bare="$build/bench/tavix_bare_loop"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for count in 100 999; do
  python3 "$root/bench/make_site.py" "$count" "$work/s$count"
done

python3 "$root/bench/measure.py" "$tavix" "$bare" "$work" "$pairs"

echo "system calls per CD, 999 CDs piped:"
cd "$work/s999"
for program in "$tavix" "$bare"; do
  rm -f ezrom.mas main.clr main.bbs
  strace -c -o "$work/strace" "$program" < keys > /dev/null
  total=$(awk '$NF == "total" { print $4 }' "$work/strace")
  calls=$(awk '$NF ~ /^(openat|close|read|write|statx|fstat|newfstatat|pread64|lseek|fcntl)$/ \
    { printf "%s %s, ", $NF, $4 }' "$work/strace")
  printf '  %-16s %.1f per CD (%s)\n' "$(basename "$program")" "$(echo "$total / 999" | bc -l)" \
    "${calls%, }"
done
