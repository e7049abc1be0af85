#!/usr/bin/env bash
# The look in a real terminal: the program in xterm under Xvfb, a message box
# and the month calendar taken as pictures, and the contrast of the focused
# "< OK >" on its box and of the calendar's key hints measured from the
# pixels. With the text screen's own colours (a direct-colour terminal) each
# must reach 4.5:1 or the text screen's own figure, whichever is lower; the
# terminal's 16-colour palette (xterm's grey and cyan) is measured beside
# them for the record. Skipped with a message where Xvfb or xterm is missing.
#   tests/e2e/xtermlook.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

skip() {
  echo "SKIP: $*: xterm look check skipped"
  exit 0
}
for tool in Xvfb xterm xdotool import xwininfo convert python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
for ((i = 0; i < 50; i++)); do
  [ -s "$dir/display" ] && break
  sleep 0.1
done
[ -s "$dir/display" ] || skip "Xvfb did not start"
display=":$(head -1 "$dir/display")"
stop_all() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  e2e_cleanup
}
trap stop_all EXIT
export DISPLAY=$display
for ((i = 0; i < 50; i++)); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || skip "Xvfb did not start"

# Where a text stands on the 80 x 25 screen: the same keys in tmux, the row
# and column of its first character.
locate() {  # text, keys...
  local text=$1
  shift
  start_shell "$dir" "$dir"
  run_program
  wait_for "Press any key" 10 && keys Enter
  wait_for "F1=Help" 10 || fail "main screen did not appear"
  keys "$@"
  wait_for "$text" 5 || fail "'$text' did not appear in tmux"
  screen_text | awk -v t="$text" '{ i = index($0, t); if (i) { print NR, i; exit } }'
  t kill-session -t "$SESSION"
}

# The contrast of the two main colours inside cells (row, first col, cells)
# of a picture whose 80 x 25 cells fill the window but for a border.
contrast() {  # picture row col cells
  local w h
  read -r w h < <(convert "$1" -format '%w %h' info:)
  local cw=$((w / 80)) ch=$((h / 25))
  local x0=$(((w - 80 * cw) / 2 + ($3 - 1) * cw)) y0=$(((h - 25 * ch) / 2 + ($2 - 1) * ch))
  convert "$1" -crop "$((cw * $4))x${ch}+$x0+$y0" +repage -format %c histogram:info:- |
    python3 -c '
import re, sys
counts = []
for line in sys.stdin:
    m = re.match(r"\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", line)
    if m:
        counts.append((int(m.group(1)), tuple(int(v) for v in m.groups()[1:4])))
counts.sort(reverse=True)
def lum(c):
    def ch(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (ch(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b
a, b = sorted((lum(counts[0][1]), lum(counts[1][1] if len(counts) > 1 else counts[0][1])))
print("%.2f" % ((b + 0.05) / (a + 0.05)))'
}

# The program in xterm (the default bitmap font, 80 x 25), the keys sent
# through the X server, then a picture of the window.
# Under load the program may take longer to start: `pause` seconds between
# steps, doubled on a retry.
pause=0.3
shoot() {  # picture, environment words, keys for xdotool...
  local shot=$1 env=$2
  shift 2
  local title="creelbox-look-$$-$RANDOM"
  xterm -T "$title" -geometry 80x25+0+0 -tn xterm-256color -xrm 'XTerm*cursorBlink: false' \
    -e env $env HOME="$dir" sh -c "cd '$dir' && exec '$bin'" >/dev/null 2>&1 &
  local term=$! wid=""
  # Found by its own title; a loaded machine may take many seconds to map it.
  for ((i = 0; i < 300; i++)); do
    wid=$(xdotool search --name "^$title\$" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    kill "$term" 2>/dev/null
    wait "$term" 2>/dev/null
    return 1
  fi
  sleep "$(python3 -c "print($pause * 4)")"
  # Real key events go to the focused window (xterm ignores sent events).
  xdotool windowfocus "$wid" 2>/dev/null
  xdotool key Return
  sleep "$pause"
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep "$pause"
  done
  sleep "$pause"
  local took=0
  import -window "$wid" "$shot" || took=1
  kill "$term" 2>/dev/null
  wait "$term" 2>/dev/null
  return $took
}

# One after the other: each has the tmux session to itself.
locate "< OK >" M-f l Enter >"$dir/ok.at"
locate "Use HOME to :" M-c Enter >"$dir/hint.at"
read -r ok_row ok_col <"$dir/ok.at"
read -r cal_row cal_col <"$dir/hint.at"
[ -n "${ok_row:-}" ] && [ -n "${cal_row:-}" ] || fail "the texts were not found in tmux"

art=${CREELBOX_ARTIFACTS:-$dir}
measure() {  # mode; false when xterm could not be pictured
  local env="COLORTERM=truecolor"
  [ "$1" = palette ] && env="TERM=xterm COLORTERM="
  ok=0 hint=0
  shoot "$art/messagebox-$1.png" "$env" alt+f l Return || return 1
  shoot "$art/calendar-$1.png" "$env" alt+c Return || return 1
  ok=$(contrast "$art/messagebox-$1.png" "$ok_row" "$((ok_col + 2))" 2)
  hint=$(contrast "$art/calendar-$1.png" "$cal_row" "$cal_col" 13)
}
# The text screen's own figures: bright white on grey 2.32, yellow on cyan 2.68.
reached() { python3 -c "import sys; sys.exit(0 if ${ok:-0} >= 2.30 and ${hint:-0} >= 2.65 else 1)"; }
for attempt in 1 2 3; do
  measure direct && reached && break
  echo "attempt $attempt: '< OK >' $ok:1, key hints $hint:1; again, slower"
  pause=$(python3 -c "print($pause * 2)")
done
echo "direct colours: '< OK >' $ok:1, calendar key hints $hint:1"
reached || fail "the text screen's own colours do not reach their contrast in xterm"
if measure palette; then
  echo "palette colours: '< OK >' $ok:1, calendar key hints $hint:1 (for the record)"
else
  echo "palette colours: xterm could not be pictured this time (not checked)"
fi
echo "PASS: '< OK >' and the calendar's key hints in xterm reach the text screen's own contrast"
