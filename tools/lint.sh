#!/usr/bin/env bash
# Checks that every tracked C++ file is as the repository's .clang-format lays it out (with
# Debian 12's clang-format, 14: another version formats some lines differently), listing those
# that are not, and runs shellcheck over the scripts of tools/ and .ci/.
#   clang-format-14 -i FILE...    # formats the files it lists
set -euo pipefail
cd "$(dirname "$0")/.."

# Outside a git work tree this fails rather than check nothing.
files="$(git ls-files -- '*.cpp' '*.h')"
misformatted=0
while read -r file; do
  if ! clang-format-14 --style=file "$file" | cmp -s - "$file"; then
    echo "$file"
    misformatted=1
  fi
done <<<"$files"
if ((misformatted)); then
  echo "lint: these files are not formatted; run clang-format-14 -i on them" >&2
  exit 1
fi

shellcheck --external-sources tools/*.sh .ci/run
echo "lint: every C++ file formatted, every script clean"
