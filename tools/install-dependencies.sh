#!/usr/bin/env bash
# Installs the Debian packages of the named groups (tools/packages.sh), only those missing, so a
# second run is fast; with no group, all of them. Works without a terminal and without standard
# input, as root or through sudo.
#   bash tools/install-dependencies.sh build tests
set -euo pipefail
# shellcheck source=tools/packages.sh
source "$(dirname "$0")/packages.sh"

groups=("$@")
if ((${#groups[@]} == 0)); then
  groups=("${!TAVIX_PACKAGES[@]}")
fi
packages="$(TavixPackagesOf "${groups[@]}")"

missing=()
for package in $packages; do
  if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
# A package for another architecture (name:arch) needs that architecture known to dpkg first.
for architecture in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*://p' | sort -u); do
  if ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
    "${sudo[@]}" dpkg --add-architecture "$architecture"
  fi
done
echo "install-dependencies: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq </dev/null
"${sudo[@]}" apt-get install -y -qq "${missing[@]}" </dev/null >/dev/null
