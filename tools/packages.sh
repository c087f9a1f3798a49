#!/usr/bin/env bash
# The Debian packages TAVIX needs, grouped by what they are for, in one place: the README's
# two commands, the scripts and tools/fresh-machine-check.sh all read this file. Sourced, not run.

declare -gA TAVIX_PACKAGES=(
  # Building and running the program: the run command installs only these.
  [build]="g++ cmake ninja-build pkg-config libasound2-dev libncurses-dev"
  # The unit tests, libvterm, the terminal emulator that reads the screens back, and the
  # terminfo entries of the terminals whose keys and capabilities the tests try.
  [tests]="libgtest-dev libgmock-dev libvterm-dev ncurses-term"
  # The Debian package (cpack -G DEB): its generator needs file, and dpkg-shlibdeps (dpkg-dev)
  # finds the package's dependencies.
  [package]="dpkg-dev file"
  # tools/package-check.sh: lintian checks the package.
  [package-check]="lintian"
  # tools/lint.sh: the C++ files' format (Debian 12's clang-format, 14) and the shell scripts.
  [lint]="clang-format-14 shellcheck"
  # Reading the man page where man-db is missing: nroff.
  [manual]="groff-base"
  # tools/fuzz.sh: libFuzzer targets with the sanitizers.
  [fuzz]="clang libclang-rt-14-dev"
  # tools/windows-test.sh: tavix.exe cross-built with mingw-w64, its tests built from the
  # GoogleTest sources, all run under Wine.
  [windows]="g++-mingw-w64-x86-64 googletest wine64 wine"
  # tools/arm-test.sh: the Raspberry Pi builds, run under qemu-user; the target's libraries
  # come from Debian's multiarch packages (name:architecture), libstdc++6 for the runs.
  [arm]="g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user
         libgtest-dev:arm64 libvterm-dev:arm64 libasound2-dev:arm64 libncurses-dev:arm64
         libstdc++6:arm64
         libgtest-dev:armhf libvterm-dev:armhf libasound2-dev:armhf libncurses-dev:armhf
         libstdc++6:armhf"
  # bench/, by hand: Google Benchmark, timing, system calls, peak memory, the sample sites.
  [bench]="libbenchmark-dev hyperfine strace time bc python3"
  # tools/real-terminals.sh: the terminal emulators sysops use, each run under Xvfb with keys
  # typed through XTEST (xdotool), the screen read back by a screenshot (xwd) that tesseract
  # reads; python3 drives them. Konsole brings much of KDE (about 200 packages, 25 s to install).
  [terminals]="xvfb xdotool x11-apps tesseract-ocr tesseract-ocr-eng fonts-dejavu-core python3
               xterm rxvt-unicode pterm lxterminal konsole kitty alacritty mlterm"
  # tools/render-pictures.sh, by hand: screens captured in tmux, drawn by ansilove.
  [pictures]="tmux ansilove python3"
)

# What each of the README's commands installs.
TAVIX_RUN_GROUPS=(build)
# shellcheck disable=SC2034  # read by the scripts that source this file
TAVIX_TEST_GROUPS=(build tests lint package package-check fuzz windows arm terminals)

# The groups whose packages a script may call on; a script not named here runs within the
# test command.
# shellcheck disable=SC2034  # read by the scripts that source this file
declare -gA TAVIX_SCRIPT_GROUPS=(
  [tools/demo.sh]="${TAVIX_RUN_GROUPS[*]}"
  [tools/render-pictures.sh]="build pictures"
  [bench/measure.sh]="build bench"
)

# The packages of the named groups, each once.
TavixPackagesOf() {
  local group
  for group in "$@"; do
    if [[ -z "${TAVIX_PACKAGES[$group]+set}" ]]; then
      echo "packages: no group \"$group\" (groups: ${!TAVIX_PACKAGES[*]})" >&2
      return 1
    fi
    # shellcheck disable=SC2086  # the group's packages are words
    printf '%s\n' ${TAVIX_PACKAGES[$group]}
  done | sort -u
}
