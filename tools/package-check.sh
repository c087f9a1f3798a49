#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian finds no error or warning but the
# placeholder maintainer address (and none at all once TAVIX_MAINTAINER names a real one), the
# package carries its copyright file, changelog, compressed man page and README.1ST, cpack refuses
# to make it without dpkg-shlibdeps, and, unpacked into a temporary root, the installed binary
# runs: a refused parameter gives exit code 1.
# Needs no terminal and no standard input.
#   bash tools/package-check.sh          # the build machine's package
#   bash tools/package-check.sh arm64    # a Raspberry Pi's (arm64, armhf), run under qemu-user
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
architecture="${1:-}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

run=()  # what runs the installed binary: nothing, or the emulator of its architecture
configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
case "$architecture" in
  "") build="$root/build/package" ;;
  arm64) run=(qemu-aarch64) toolchain=aarch64-linux-gnu ;;
  armhf) run=(qemu-arm) toolchain=arm-linux-gnueabihf ;;
  *)
    echo "package-check: no architecture \"$architecture\" (arm64, armhf)" >&2
    exit 2
    ;;
esac
if [[ -n "$architecture" ]]; then
  build="$root/build/package-$architecture"
  configure+=(--toolchain "$root/cmake/$toolchain.cmake")
fi

cmake -S "$root" -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" --target tavix >/dev/null

# A machine without dpkg-dev: cpack must refuse to make the package, not make one without Depends.
# Programs are found along a PATH without dpkg-shlibdeps only, not in the system's folders.
RefusedWithoutShlibdeps() {
  local folders folder program status=0
  IFS=: read -ra folders <<<"$PATH"
  mkdir "$scratch/path"
  for folder in "${folders[@]}"; do
    for program in "$folder"/*; do
      # An empty folder gives its pattern back; a program found earlier in PATH comes first.
      if [[ -e "$program" && "${program##*/}" != dpkg-shlibdeps &&
        ! -e "$scratch/path/${program##*/}" ]]; then
        ln -s "$program" "$scratch/path/${program##*/}"
      fi
    done
  done
  (cd "$build" && PATH="$scratch/path" cpack -G DEB -D CMAKE_FIND_USE_CMAKE_SYSTEM_PATH=FALSE \
    >"$scratch/cpack" 2>&1) || status=$?
  if ((status == 0)) || ! grep -q 'needs dpkg-shlibdeps' "$scratch/cpack"; then
    echo "package-check: without dpkg-shlibdeps cpack did not stop with its reason:" >&2
    cat "$scratch/cpack" >&2
    return 1
  fi
  rm -rf "$scratch/path"
}
RefusedWithoutShlibdeps

# Builds the package for a maintainer and prints its path.
Package() {
  cmake "$build" -DTAVIX_MAINTAINER="$1" >/dev/null
  (cd "$build" && cpack -G DEB >/dev/null)
  # shellcheck disable=SC2012  # cpack's file names: no blanks, no odd characters
  ls -t "$build"/tavix_*.deb | head -n 1
}

# lintian's errors and warnings on a package, less the tags that only say the maintainer
# address is a placeholder; lintian's full report is shown, under a line that says what it is.
LintianComplaints() {
  echo "package-check: lintian on the package with the placeholder maintainer address;" \
    "its bogus-mail-host errors are expected:" >&2
  lintian --tag-display-limit 0 "$1" 2>/dev/null | tee "$scratch/lintian" >&2 || true
  grep -E '^[EW]: ' "$scratch/lintian" | grep -vE ': bogus-mail-host(-in-debian-changelog)? ' || true
}

package="$(Package "The TAVIX project <tavix@localhost>")"
complaints="$(LintianComplaints "$package")"
if [[ -n "$complaints" ]]; then
  echo "package-check: lintian finds more than the placeholder maintainer:" >&2
  echo "$complaints" >&2
  exit 1
fi
package="$(Package "Package Check <package-check@tavix-project.org>")"
if grep -qE '^[EW]: ' <(lintian --tag-display-limit 0 "$package" 2>/dev/null || true); then
  echo "package-check: lintian complains with a real maintainer address:" >&2
  lintian --tag-display-limit 0 "$package" >&2 || true
  exit 1
fi
echo "package-check: lintian finds nothing but the placeholder address, nothing with a real one"

echo "package: $(basename "$package")"
if [[ -n "$architecture" && "$(dpkg-deb --field "$package" Architecture)" != "$architecture" ]]; then
  echo "package-check: the package is not for $architecture" >&2
  exit 1
fi
depends="$(dpkg-deb --field "$package" Depends)"
echo "depends: $depends"
if [[ "$depends" != *libc6* ]]; then
  echo "package-check: Depends lacks libc6" >&2
  exit 1
fi

dpkg -x "$package" "$scratch/root"
binary="$scratch/root/usr/bin/tavix"
test -x "$binary"
doc="$scratch/root/usr/share/doc/tavix"
if ! gzip -t "$scratch/root/usr/share/man/man1/tavix.1.gz" ||
  ! zcat "$doc/changelog.gz" | head -n 1 | grep -qF "tavix ($(dpkg-deb --field "$package" Version))" ||
  ! grep -qxF 'Copyright: 2026 the TAVIX project contributors' "$doc/copyright" ||
  ! cmp -s "$doc/README.1ST" "$root/README.1ST" ||
  ! grep -qF "$(sed -n '/^THE SOFTWARE/p' "$root/LICENSE")" "$doc/copyright"; then
  echo "package-check: the man page, the changelog, the copyright file or README.1ST is wrong" >&2
  exit 1
fi
# Each shared library the binary links must come with its package (libstdc++ is linked in).
needed="$(readelf -d "$binary" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p')"
for pair in libstdc++.so:libstdc++6 libasound.so:libasound2 libtinfo.so:libtinfo6; do
  if grep -q "^${pair%%:*}" <<<"$needed" && [[ "$depends" != *"${pair#*:}"* ]]; then
    echo "package-check: the binary links ${pair%%:*} but Depends lacks ${pair#*:}" >&2
    exit 1
  fi
done

mkdir "$scratch/run"
status=0
(cd "$scratch/run" && "${run[@]}" "$binary" -bad </dev/null >"$scratch/output" 2>&1) || status=$?
if [[ $status -ne 1 ]] || ! grep -q 'Bad Parameter! Try Again!' "$scratch/output"; then
  echo "package-check: the installed tavix gave exit code $status for a refused parameter:" >&2
  cat "$scratch/output" >&2
  exit 1
fi
if [[ -n "$(ls -A "$scratch/run")" ]]; then
  echo "package-check: a refused parameter left files behind" >&2
  exit 1
fi
echo "package-check: ok"
