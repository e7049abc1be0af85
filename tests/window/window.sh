#!/usr/bin/env bash
# The desktop window under Xvfb: the program started with --window --dir,
# keys and clicks sent through the X server, and pictures of the window
# compared cell by cell (the console font's pixels in both colours) with the
# virtual screen's rendering of the same keys: the opening and main screens,
# the menu bar after a lone Alt press and release, an open menu, a menu
# opened by a click, the trip form and the chart; the close box asks to quit,
# and the data lands in the --dir directory. Skipped with a message where
# Xvfb or the X tools are missing. The pictures are kept in the build tree
# (test-artefacts/window).
#   tests/window/window.sh path/to/creelbox path/to/window-expected FONT.psf.gz
set -u
bin=$(realpath "$1") expected=$(realpath "$2") font=$3
here=$(cd "$(dirname "$0")" && pwd)
shots=$(cd "$(dirname "$bin")/.." && pwd)/test-artefacts/window

skip() {
  echo "SKIP: $*: desktop window check skipped"
  exit 0
}
fail() {
  echo "FAIL: $*"
  exit 1
}
for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

tmp=$(mktemp -d)
xvfb="" program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$tmp/display" ] && break
  sleep 0.05
done
[ -s "$tmp/display" ] || skip "Xvfb did not start"
export DISPLAY=":$(head -1 "$tmp/display")"

data=$tmp/data cwd=$tmp/cwd
mkdir -p "$data" "$cwd" "$shots"
rm -f "$shots"/*.png
log=$data/TRIPS.DBF
today=$(date +%m-%d-%Y) now=$(date +%H:%M:%S)

# The checkpoints: a name and the steps from the previous one.
names=() steps=()
point() {
  names+=("$1")
  shift
  steps+=("$*")
}
point opening
point main Return
point menubar alt
point menu Escape alt+f
point tripform Return
point clickmenu Escape click:1,3
point spots Escape alt+s c Return
point chicago type:chicago Return
point chart alt+s s Return
point back Escape
# The close box stands for Esc on the main screen here (the window test clicks it).
point quit Escape

# The virtual screen's cells at each checkpoint (the whole program replayed
# from the start in the same, empty, data directory).
all=()
for ((n = 0; n < ${#names[@]}; n++)); do
  # shellcheck disable=SC2206
  all+=(${steps[n]})
  "$expected" "$data" "$today" "$now" "$log" "${all[@]}" >"$tmp/${names[n]}.cells" ||
    fail "the virtual screen could not replay ${names[n]}"
  rm -rf "${data:?}"/*
done

# Under the sanitizers, what the X and sound libraries keep until exit is not
# ours to free: no leak report for it.
(cd "$cwd" && exec env HOME="$tmp" XDG_DATA_HOME= ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$bin" --window --dir "$data" "$log" >"$tmp/out" 2>&1) &
program=$!
wid=""
for ((i = 0; i < 200; i++)); do
  wid=$(xdotool search --pid "$program" 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || fail "the window did not open: $(cat "$tmp/out")"
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"

# Waits until the window shows the checkpoint's cells (the clock at row 25
# skipped: the virtual clock stands still).
match() {
  local name=$1
  for ((i = 0; i < 50; i++)); do
    import -window "$wid" "$shots/$name.png" 2>/dev/null &&
      python3 "$here/compare.py" "$font" "$tmp/$name.cells" "$shots/$name.png" \
        --skip 25,71,8 >"$tmp/$name.diff" && return 0
    sleep 0.1
  done
  fail "the window's $name screen differs from the virtual one: $(cat "$tmp/$name.diff")"
}

send() {
  local step geometry x y r c scale
  for step in "$@"; do
    case $step in
      type:*) xdotool type --delay 20 "${step#type:}" ;;
      click:*)
        IFS=, read -r r c <<<"${step#click:}"
        geometry=$(xdotool getwindowgeometry --shell "$wid")
        local WIDTH HEIGHT
        eval "$(grep -E '^(WIDTH|HEIGHT)=' <<<"$geometry")"
        scale=$((WIDTH / 640 < HEIGHT / 400 ? WIDTH / 640 : HEIGHT / 400))
        x=$(((WIDTH - 640 * scale) / 2 + (c - 1) * 8 * scale + 4 * scale))
        y=$(((HEIGHT - 400 * scale) / 2 + (r - 1) * 16 * scale + 8 * scale))
        xdotool mousemove --window "$wid" "$x" "$y" click 1
        ;;
      *) xdotool key "$step" ;;
    esac
  done
}

for ((n = 0; n < ${#names[@]} - 1; n++)); do
  # shellcheck disable=SC2086
  send ${steps[n]}
  match "${names[n]}"
done
# The close box: the quit question, as Esc asks it on the main screen.
python3 "$here/close.py" "$wid"
match quit
xdotool key y
for ((i = 0; i < 100; i++)); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$program" 2>/dev/null && fail "the program did not end after the quit question"
wait "$program"
status=$?
program=""
[ "$status" = 0 ] || fail "the program ended with status $status: $(cat "$tmp/out")"
[ -s "$data/DBFV18.OVL" ] || fail "the settings are not in the --dir directory"
[ -e "$cwd/DBFV18.OVL" ] && fail "the settings were written in the current directory"
echo "PASS: the desktop window matches the virtual screen (pictures in $shots)"
