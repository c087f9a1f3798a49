#!/usr/bin/env bash
# Checks that the package groups of tools/packages.sh are enough for a machine that has only git
# and the base system: every file a CMake configuration finds (compilers, find_package and
# pkg_check_modules results, GoogleTest's sources, the emulators) and every program a script
# calls must come from a package that the groups of its command install, directly or through
# their dependencies. Run after those groups are installed; installs nothing.
#   TAVIX_CHECK_LIST=1 bash tools/fresh-machine-check.sh    # also lists what it checks
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/packages.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
native="$(dpkg --print-architecture)"
# Programs are looked up where Debian puts them, not in a developer's own PATH.
system_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# One line per installed package: name:arch, essential, priority, provides, dependencies.
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}:${Architecture}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}, ${Depends}, ${Recommends}\n' |
  awk -F'\t' '$1 ~ /^ii/ { print $2 "\t" $3 "\t" $4 "\t" $5 "\t" $6 }' >"$scratch/installed"

# The packages a machine has after installing the groups: the base system (essential and
# required packages, and git), the groups' packages and all they depend on or recommend (apt
# installs both), as name:arch.
CoveredBy() {
  awk -F'\t' -v native="$native" -v roots="git $(TavixPackagesOf "$@" | tr '\n' ' ')" '
    function resolve(name, context,    parts, wanted, candidates, n, i, key) {
      sub(/^[ ]+/, "", name); sub(/[ (].*$/, "", name)
      wanted = context
      if (split(name, parts, ":") == 2) { name = parts[1]; wanted = parts[2] }
      n = split((wanted == "any" ? native " all armhf arm64" : wanted " all " native), candidates, " ")
      for (i = 1; i <= n; i++) {
        key = name ":" candidates[i]
        if (key in known) return key
        if (key in provider) return provider[key]
      }
      return ""
    }
    {
      known[$1] = 1; essential[$1] = ($2 == "yes" || $3 == "required")
      depends[$1] = $5
      arch = $1; sub(/^[^:]*:/, "", arch)
      n = split($4, provided, ",")
      for (i = 1; i <= n; i++) {
        name = provided[i]; sub(/^[ ]+/, "", name); sub(/[ (].*$/, "", name)
        if (name != "") provider[name ":" arch] = $1
      }
    }
    END {
      for (key in known) if (essential[key]) queue[++last] = key
      n = split(roots, names, " ")
      for (i = 1; i <= n; i++) { key = resolve(names[i], native); if (key != "") queue[++last] = key }
      for (first = 1; first <= last; first++) {
        key = queue[first]
        if (key in covered) continue
        covered[key] = 1
        arch = key; sub(/^[^:]*:/, "", arch)
        m = split(depends[key], clauses, ",")
        for (j = 1; j <= m; j++) {
          k = split(clauses[j], alternatives, "|")
          for (a = 1; a <= k; a++) {
            found = resolve(alternatives[a], arch)
            if (found != "" && !(found in covered)) queue[++last] = found
          }
        }
      }
      for (key in covered) print key
    }' "$scratch/installed"
}

# The packages owning a file or folder, as name:arch: the link itself (libfoo.so is the -dev
# package's), else what it leads to (an alternative such as c++ or awk); a program counts as
# owned by both, as it works whichever package brings it. With /usr merged, a package may have
# registered the file under /bin, /sbin or /lib.
declare -A owners_of=()
OwnersOf() {
  if [[ -z "${owners_of[$1]+known}" ]]; then
    owners_of[$1]="$(OwnersInDatabase "$1")"
  fi
  printf '%s\n' "${owners_of[$1]}" | grep . || true
}
OwnersInDatabase() {
  local target
  target="$(realpath "$1")"
  if ! OwnersOfPath "$1" || [[ "$1" == */bin/* ]]; then
    OwnersOfPath "$target" || true
  fi
}
OwnersOfPath() {
  local candidate
  for candidate in "$1" "${1#/usr}"; do
    if dpkg -S "$candidate" >"$scratch/dpkg-owners" 2>/dev/null; then
      sed 's/: \/.*$//' "$scratch/dpkg-owners" | tr ',' '\n' | awk -v native="$native" '
        { gsub(/ /, ""); if ($0 !~ /:/) { print $0 ":" native; print $0 ":all" } else print }'
      return 0
    fi
  done
  return 1
}

# Each configuration with the groups that must cover it: those the README names for it.
declare -A configurations=(
  [program]="${TAVIX_RUN_GROUPS[*]}"
  [tests]="build tests"
  [fuzz]="build fuzz"
  [windows]="build windows"
  [arm64]="build arm"
  [armhf]="build arm"
  [bench]="build bench"
)
# Whether every package of the groups is installed: a configuration or script of a group that
# is run by hand (bench, pictures) is checked only where its packages are.
GroupsInstalled() {
  local package
  for package in $(TavixPackagesOf "$@"); do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
      return 1
  done
}
skipped=()
for name in "${!configurations[@]}"; do
  # shellcheck disable=SC2086  # a list of group names
  if ! GroupsInstalled ${configurations[$name]}; then
    skipped+=("the $name build")
    unset "configurations[$name]"
  fi
done

Configure() {
  local binary="$scratch/build-$1"
  case "$1" in
    program) cmake -S "$root" -B "$binary" -G Ninja -DBUILD_TESTING=OFF ;;
    tests) cmake -S "$root" -B "$binary" -G Ninja ;;
    bench) cmake -S "$root" -B "$binary" -G Ninja -DBUILD_TESTING=OFF -DTAVIX_BENCH=ON ;;
    *) cmake -S "$root" --preset "$1" -B "$binary" ;;
  esac
}
for name in "${!configurations[@]}"; do
  Configure "$name" >"$scratch/configure-$name.log" 2>&1 &
done
wait

# The files a configuration found: file paths in its cache, folders of config-mode packages and
# of sources added from outside the project, the CMake that ran it and the emulator of its tests.
FoundBy() {
  local binary="$scratch/build-$1"
  sed -n 's/^set(CMAKE_CXX_COMPILER "\(\/.*\)")$/\1/p' "$binary"/CMakeFiles/*/CMakeCXXCompiler.cmake
  awk -F'=' -v root="$root" '
    # CMake notes a linker it never calls: the compiler links.
    /^CMAKE_LINKER:/ { next }
    /^[A-Za-z0-9_.+-]+:FILEPATH=\// { print $2 }
    /^CMAKE_(COMMAND|CROSSCOMPILING_EMULATOR):[A-Z]+=\// { sub(/;.*/, "", $2); print $2 }
    /^[A-Za-z0-9_.+-]+_DIR:PATH=\// { print $2 }
    /^[A-Za-z0-9_.+-]+_SOURCE_DIR:STATIC=\// { print $2 }
  ' "$binary/CMakeCache.txt" | while read -r path; do
    # The project's own files (its toolchain files) come with the sources.
    if [[ -e "$path" && "$path" != "$root" && "$path" != "$root"/* ]]; then
      echo "$path"
    fi
  done | sort -u
}

# The programs a script calls: the words in command position once comments, quoted texts and
# embedded documents are gone, that name a program of the system (not a builtin or function).
CalledBy() {
  perl -0pe 's/<<-?'"'"'?(\w+)'"'"'?\n.*?\n\1\n//gs; s/(^|\s)#[^\n]*//g; s/'"'"'[^'"'"'\n]*'"'"'//g' "$1" |
    perl -ne 'print "$1\n" while /(?:^|[|;&(!]|\$\(|\b(?:then|do|else|if|while|exec|sudo|xargs|command -v))\s*([a-z][a-z0-9_.+-]*)(?=\s|$|[;|&)"])/g' |
    sort -u | while read -r word; do
    if [[ "$(type -t "$word")" == file ]]; then
      PATH="$system_path" type -P "$word" || true
    fi
  done
}

failed=0
checked=0
# Reports each path that no package of the groups (nor the base system) provides.
CheckCovered() {
  local what="$1" groups="$2" paths="$3" path owner
  # shellcheck disable=SC2086  # a list of group names
  CoveredBy $groups >"$scratch/covered"
  while read -r path; do
    if [[ -n "${TAVIX_CHECK_LIST:-}" ]]; then
      echo "$what: $path"
    fi
    [[ -n "$path" ]] || continue
    checked=$((checked + 1))
    OwnersOf "$path" >"$scratch/owners"
    if [[ ! -s "$scratch/owners" ]]; then
      echo "fresh-machine-check: $what: $path comes from no Debian package" >&2
      failed=1
    elif ! grep -qxFf "$scratch/owners" "$scratch/covered"; then
      owner="$(head -n 1 "$scratch/owners")"
      echo "fresh-machine-check: $what uses $path from $owner, which groups \"$groups\" do not install" >&2
      failed=1
    fi
  done <<<"$paths"
}

for name in "${!configurations[@]}"; do
  if [[ ! -f "$scratch/build-$name/CMakeCache.txt" ]] || ! grep -q 'Generating done' "$scratch/configure-$name.log"; then
    echo "fresh-machine-check: the $name configuration failed:" >&2
    tail -n 20 "$scratch/configure-$name.log" >&2
    failed=1
    continue
  fi
  CheckCovered "the $name build" "${configurations[$name]}" "$(FoundBy "$name")"
done

cd "$root"
for script in tools/*.sh .ci/run bench/*.sh; do
  groups="${TAVIX_SCRIPT_GROUPS[$script]:-${TAVIX_TEST_GROUPS[*]}}"
  # shellcheck disable=SC2086  # a list of group names
  if GroupsInstalled $groups; then
    CheckCovered "$script" "$groups" "$(CalledBy "$script")"
  else
    skipped+=("$script")
  fi
done

# The programs cpack's DEB generator runs, as the package build looks for them: the README's
# Debian package section installs the build and package groups only.
PackageToolsOf() {
  sed -n 's/^ *find_program([A-Z_]* \([a-z-]*\))$/\1/p' "$1" | while read -r program; do
    PATH="$system_path" type -P "$program" || echo "$program"
  done
}
if GroupsInstalled build package; then
  CheckCovered "the Debian package build" "build package" \
    "$(PackageToolsOf cmake/debian-package-tools.cmake)"
else
  skipped+=("the Debian package build")
fi

# The check must see a gap where there is one: the tests group alone brings no compiler.
CoveredBy tests >"$scratch/covered"
if grep -qxFf <(OwnersOf "$(FoundBy program | grep -m1 'c++\|g++')") "$scratch/covered"; then
  echo "fresh-machine-check: the tests group alone seems to bring the compiler" >&2
  failed=1
fi

if ((failed)); then
  exit 1
fi
echo "fresh-machine-check: $checked files and programs, each from a package its command installs"
if ((${#skipped[@]} > 0)); then
  echo "fresh-machine-check: not checked, their packages are not installed: ${skipped[*]}"
fi
