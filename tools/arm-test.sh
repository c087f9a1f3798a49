#!/usr/bin/env bash
# Cross-builds TAVIX for the Raspberry Pi, arm64 and armhf, with Debian's cross compilers and
# runs it under qemu-user: the unit tests, then whole runs with piped answers whose generated
# files and transcript must equal, byte for byte, those of the build machine's binary; then
# each architecture's Debian package is built and checked (tools/package-check.sh).
# Installs nothing (tools/install-dependencies.sh arm does).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/piped-runs.sh"
host="$root/build/host"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$root"

BuildHostTavix "$host"

# The 32-bit build must reach the C library's 64-bit time and file calls, or its date goes
# wrong in 2038: none of the 32-bit ones may be imported.
CheckTime64() {
  local imported
  imported="$(readelf --dyn-syms --wide "$1" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')"
  if grep -qxE '(time|localtime_r|clock_gettime|clock_nanosleep|nanosleep|ppoll|fstat|stat|lseek|open|pread|ftruncate)' <<<"$imported" ||
    ! grep -qx '__time64' <<<"$imported"; then
    echo "arm-test: $1 uses 32-bit time or file offsets:" >&2
    grep -E 'time|stat|seek|open' <<<"$imported" >&2
    return 1
  fi
}

failed=0
for architecture in arm64 armhf; do
  started=$SECONDS
  cmake --preset "$architecture" >/dev/null
  cmake --build --preset "$architecture" >/dev/null
  # The end-to-end tests start tavix in a terminal from inside the emulated test program, which
  # the kernel runs only where qemu is registered for the architecture (binfmt_misc); the piped
  # runs below cover the whole program instead. qemu-user keeps some real-time signals for
  # itself and reports the fatal ones as its own, so what a process dies of there is qemu's
  # answer, not the target's: that one test runs on the build machine only.
  # Emulated, the tone tests' timing (a few milliseconds of tolerance) can miss on a loaded
  # machine: a test that fails is run again, up to three times in all, before it counts.
  GTEST_FILTER='-EndingSignals.AreEverySignalWhoseDefaultEndsTheProcess' \
    ctest --preset "$architecture" --exclude-regex '^tavix_e2e_tests$' --repeat until-pass:3 ||
    failed=1
  emulator="$(sed -n 's/^TAVIX_QEMU:FILEPATH=//p' "build/$architecture/CMakeCache.txt")"
  ComparePipedRuns "arm-test $architecture" "$scratch/$architecture" "$host/tavix" -- \
    "$emulator" "$root/build/$architecture/tavix" || failed=1
  if [[ "$architecture" == armhf ]]; then
    CheckTime64 "build/$architecture/tavix" || failed=1
  fi
  bash tools/package-check.sh "$architecture" || failed=1
  echo "arm-test: $architecture done in $((SECONDS - started)) s"
done
exit $failed
