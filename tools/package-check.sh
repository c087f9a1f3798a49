#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and checks that the installed
# binary runs: a refused parameter gives exit code 1. Needs no terminal and no standard input.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/package"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target tavix >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
package="$(ls -t "$build"/tavix_*.deb | head -n 1)"

echo "package: $(basename "$package")"
depends="$(dpkg-deb --field "$package" Depends)"
echo "depends: $depends"
if [[ "$depends" != *libc6* ]]; then
  echo "package-check: Depends lacks libc6" >&2
  exit 1
fi

dpkg -x "$package" "$scratch/root"
binary="$scratch/root/usr/bin/tavix"
test -x "$binary"
test -s "$scratch/root/usr/share/man/man1/tavix.1"
if ldd "$binary" | grep -q 'libasound' && [[ "$depends" != *libasound2* ]]; then
  echo "package-check: the binary uses ALSA but Depends lacks libasound2" >&2
  exit 1
fi
# The C++ runtime is linked into the binary; should it ever be a shared library again, the
# package must name it.
if ldd "$binary" | grep -q 'libstdc++' && [[ "$depends" != *libstdc++6* ]]; then
  echo "package-check: the binary uses libstdc++ but Depends lacks libstdc++6" >&2
  exit 1
fi

mkdir "$scratch/run"
status=0
(cd "$scratch/run" && "$binary" -bad </dev/null >"$scratch/output" 2>&1) || status=$?
if [[ $status -ne 1 ]] || ! grep -q 'Bad Parameter! Try Again!' "$scratch/output"; then
  echo "package-check: the installed tavix gave exit code $status for a refused parameter:" >&2
  cat "$scratch/output" >&2
  exit 1
fi
if [[ -n "$(ls -A "$scratch/run")" ]]; then
  echo "package-check: a refused parameter left files behind" >&2
  exit 1
fi

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$package" || true  # advice, not a gate
fi
echo "package-check: ok"
