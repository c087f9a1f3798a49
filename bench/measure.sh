#!/usr/bin/env bash
# Measures a whole piped run of TAVIX against the bare loop (bare_loop.c), by hand:
#   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIX_BENCH=ON \
#     -DBUILD_TESTING=OFF && cmake --build build/bench && bash bench/measure.sh build/bench
# Prints the medians and their ratio, system calls per CD, peak memory, 100 against 999 CDs and
# the terminal bytes per console line. Needs hyperfine, strace, GNU time and script(1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/bench}" && pwd)"
tavix="$build/tavix"
bare="$build/bench/tavix_bare_loop"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for count in 100 999; do
  python3 "$root/bench/make_site.py" "$count" "$work/s$count"
done

echo "== time, 999 CDs piped (medians) =="
cd "$work/s999"
hyperfine --shell=bash --warmup 5 --runs 40 --export-json "$work/times.json" \
  "$tavix < keys > /dev/null" "$bare < keys > /dev/null" >/dev/null
python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
tavix, bare = (r["median"] for r in results)
print(f"tavix {tavix * 1000:.1f} ms, bare loop {bare * 1000:.1f} ms, ratio {tavix / bare:.2f}")
PY

echo "== system calls per CD, 999 CDs =="
for program in "$tavix" "$bare"; do
  strace -c -f -o "$work/strace" "$program" < keys > /dev/null
  total=$(awk '$NF == "total" { print $(NF-2) }' "$work/strace")
  printf '%s: %s calls, %.1f per CD\n' "$(basename "$program")" "$total" \
    "$(echo "$total / 999" | bc -l)"
  grep -E 'openat|close|read|write|fstat|stat|lseek' "$work/strace" | awk '{ print "  " $NF, $(NF-1) }' \
    | sed -E 's/ ([0-9]+)$/ \1/' || true
done

echo "== peak memory, 999 CDs =="
/usr/bin/time -f "tavix: %M kB maximum resident set" "$tavix" < keys > /dev/null

echo "== 100 against 999 CDs (medians) =="
hyperfine --shell=bash --warmup 5 --runs 40 --export-json "$work/linear.json" \
  "cd $work/s100 && $tavix < keys > /dev/null" "cd $work/s999 && $tavix < keys > /dev/null" >/dev/null
python3 - "$work/linear.json" <<'PY'
import json, sys
small, large = (r["median"] for r in json.load(open(sys.argv[1]))["results"])
print(f"100 CDs {small * 1000:.1f} ms, 999 CDs {large * 1000:.1f} ms, ratio {large / small:.2f}")
PY

echo "== terminal bytes per console line, 100 CDs =="
cd "$work/s100"
"$tavix" < keys > "$work/transcript"
script -q -e -c "stty cols 80 rows 25; $tavix < keys" "$work/terminal" > /dev/null || true
python3 - "$work/transcript" "$work/terminal" <<'PY'
import re, sys
transcript = open(sys.argv[1], "rb").read()
terminal = open(sys.argv[2], "rb").read()
terminal = terminal.split(b"\n", 1)[1] if terminal.startswith(b"Script started") else terminal
lines = transcript.count(b"\n")
sgr = len(re.findall(rb"\x1b\[[0-9;]*m", terminal))
sgr_bytes = sum(len(m) for m in re.findall(rb"\x1b\[[0-9;]*m", terminal))
print(f"console lines {lines}, their UTF-8 text {len(transcript)} bytes, "
      f"terminal {len(terminal)} bytes ({sgr} colour changes, {sgr_bytes} bytes)")
print(f"terminal bytes per line {len(terminal) / lines:.1f}, "
      f"budget 1.5 x (text + colour changes) = {1.5 * (len(transcript) + sgr_bytes) / lines:.1f}")
PY
