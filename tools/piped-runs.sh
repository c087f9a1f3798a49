#!/usr/bin/env bash
# Whole runs with piped answers, for checking another build of TAVIX against the Linux build of
# the build machine: both run in their own folder holding the same site configuration, on the
# same answers, and must end with the same exit code, write the same transcript and leave the
# same files, byte for byte. Sourced by tools/windows-test.sh and tools/arm-test.sh, not run.
#   ComparePipedRuns <label> <scratch folder> <reference command> -- <other command>
# prints one line per run and returns 1 when any run differs.

piped_runs_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The build machine's tavix that the others are compared with, built in the given folder.
BuildHostTavix() {
  cmake -S "$piped_runs_root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DTAVIX_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build "$1" --target tavix >/dev/null
}

# Three CDs, an extras file, and the answers of a whole run.
PreparePipedRunFolder() {
  local site_config=$'Night Owl BBS\r\n3\r\n\r\n'
  site_config+=$'Shareware Breakthrough\r\nA\r\nC:\\CDROM\\SHARE\\EZROM.CFG\r\n>25\r\nE\r\n\r\n'
  site_config+=$'Games Galore\r\nB\r\nC:\\CDROM\\GAMES\\EZROM.CFG\r\n>10\r\nF\r\n\r\n'
  site_config+=$'Clip Art Library\r\nC\r\nC:\\CDROM\\CLIPART\\EZROM.CFG\r\n>50\r\nG\r\n\r\n'
  mkdir -p "$1"
  printf '%s' "$site_config" >"$1/TAVIX.CFG"
  printf 'DISKS\r\n' >"$1/TAVIX.ADD"
}

# Runs a command in a folder with the answers piped in; prints its exit code.
PipedRunIn() {
  local folder="$1" answers="$2" transcript="$3"
  shift 3
  local code=0
  (cd "$folder" && printf '%b' "$answers" | "$@" >"$transcript") || code=$?
  echo "$code"
}

ComparePipedRuns() {
  local label="$1" scratch="$2"
  shift 2
  local reference=() other=()
  while (($# > 0)) && [[ "$1" != "--" ]]; do
    reference+=("$1")
    shift
  done
  other=("${@:2}")
  PreparePipedRunFolder "$scratch/reference"
  PreparePipedRunFolder "$scratch/other"

  local failed=0 name answers parameters reference_code other_code files
  while IFS='|' read -r name answers parameters; do
    # shellcheck disable=SC2086  # the parameters are words
    reference_code="$(PipedRunIn "$scratch/reference" "$answers" "$scratch/reference-$name.out" \
      "${reference[@]}" $parameters)"
    # shellcheck disable=SC2086  # the parameters are words
    other_code="$(PipedRunIn "$scratch/other" "$answers" "$scratch/other-$name.out" \
      "${other[@]}" $parameters)"
    if [[ "$reference_code" == 12[67] || "$other_code" == 12[67] ]]; then
      echo "$label: $name: a binary could not be started" >&2
      failed=1
    elif [[ "$reference_code" != "$other_code" ]]; then
      echo "$label: $name: exit code $other_code, $reference_code on the build machine" >&2
      failed=1
    fi
    if ! cmp "$scratch/reference-$name.out" "$scratch/other-$name.out"; then
      echo "$label: $name: the transcripts differ" >&2
      failed=1
    fi
    if ! diff -r "$scratch/reference" "$scratch/other" >&2; then
      echo "$label: $name: the generated files differ" >&2
      failed=1
    fi
    # shellcheck disable=SC2012  # the program's own file names
    files="$(cd "$scratch/other" && ls | tr '\n' ' ')"
    echo "$label: $name: exit code $other_code, files: $files"
  done <<'RUNS'
first-run|132|
second-run|213|-red
break|1\003|
rejected-key|x|
RUNS
  if [[ ! -s "$scratch/other/ezrom.mas" ]]; then
    echo "$label: the runs generated no master list" >&2
    failed=1
  fi
  return $failed
}
