#!/usr/bin/env bash
# Renders the pictures of the README from real runs in a copy of the demo folder: the title
# screen and the status prompt as the terminal shows them (tavix in an 80 x 25 tmux window,
# its cells captured with their colours), and the generated main.clr in both themes. The
# captures are turned back into code page 437 + ANSI and drawn by ansilove into docs/*.png.
# Run it by hand whenever the screens change; needs tmux and ansilove.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/pictures"
work="$(mktemp -d)"
session="tavix-pictures-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target tavix >/dev/null
mkdir -p "$root/docs" "$work/run"
cp "$root/demo/TAVIX.CFG" "$work/run/"

# The pane's cells with their colours, as cp437 + ANSI lines for ansilove; tmux sends a colour
# only where it changes, so it carries over line ends.
capture() {
  tmux capture-pane -t "$session" -p -e |
    python3 -c '
import re, sys
# ansilove knows bright colours only as bold (1;3x), not as 90-97.
def classic(match):
    codes = []
    for code in match.group(1).split(";"):
        codes += ["1", str(int(code) - 60)] if code.isdigit() and 90 <= int(code) <= 97 else [code]
    return "\x1b[" + ";".join(codes) + "m"
text = re.sub("\x1b\\[([0-9;]*)m", classic, sys.stdin.buffer.read().decode("utf-8"))
sys.stdout.buffer.write(text.replace("\n", "\r\n").encode("cp437", "replace"))' >"$1"
}

wait_for() {
  for _ in $(seq 100); do
    if tmux capture-pane -t "$session" -p | grep -qF "$1"; then
      return 0
    fi
    sleep 0.1
  done
  echo "render-pictures: \"$1\" never appeared" >&2
  exit 1
}

tmux -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$work/run" \
  "TERM=xterm-256color $build/tavix; sleep 30"
wait_for "What is the status of CD"
capture "$work/title.ans"
tmux send-keys -t "$session" 1
wait_for "What is the status of CD Games"
tmux send-keys -t "$session" 2
wait_for "What is the status of CD Clip"
capture "$work/status.ans"
tmux kill-session -t "$session"

for theme in standard red; do
  rm -f "$work/run/main.clr"
  parameter=()
  [[ $theme == red ]] && parameter=(-red)
  (cd "$work/run" && printf '1231' | "$build/tavix" "${parameter[@]}" >/dev/null)
  cp "$work/run/main.clr" "$work/main-clr-$theme.ans"
done

for picture in title status main-clr-standard main-clr-red; do
  ansilove -q -o "$root/docs/$picture.png" "$work/$picture.ans" >/dev/null
  echo "docs/$picture.png"
done
