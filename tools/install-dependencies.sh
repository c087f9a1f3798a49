#!/usr/bin/env bash
# Installs the Debian packages that building and testing TAVIX needs, and only those missing,
# so a second run is fast. Works without a terminal and without standard input.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev   # unit tests
  libvterm-dev                # the terminal emulator of the end-to-end tests
  libasound2-dev              # the alarm through the sound card (ALSA)
  dpkg-dev                    # dpkg-shlibdeps: the Debian package's dependencies (CPack)
  libbenchmark-dev            # bench/: ReadCdEntry under Google Benchmark (by hand)
  hyperfine strace time       # bench/: timing, system calls, peak memory (by hand)
  ansilove                    # tools/render-pictures.sh: code page 437 + ANSI to PNG
  g++-mingw-w64-x86-64        # tavix.exe: the Windows console build (cross compiler)
  wine64 wine                 # tools/windows-test.sh: runs the Windows tests and tavix.exe
  clang libclang-rt-14-dev    # tools/fuzz.sh: libFuzzer targets with the sanitizers
  ncurses-term libncurses-dev # terminfo entries of many terminals, libtinfo for their key strings
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq </dev/null
  $sudo apt-get install -y -qq "${missing[@]}" </dev/null
fi
