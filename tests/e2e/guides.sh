#!/usr/bin/env bash
# Every guide of the real program in tmux: each Guides item, File > About trip
# logs and each item of the More guides pop-up opens its own document at line
# 1, End goes to its last page, and Esc comes back to where it was opened.
#   tests/e2e/guides.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

start_shell
run_program
wait_for "F1=Help" 10 || fail "main screen did not appear"

# The guide on screen: its title, line 1 on top, End moves down, Esc leaves.
check_guide() {
  local title=$1
  wait_for "$title" 5 || fail "the guide '$title' did not open"
  has "Line: 1  " || fail "'$title' did not start at line 1"
  keys End
  wait_gone "Line: 1  " 5 || fail "End did not move through '$title'"
  keys Escape
  wait_gone "Quit: ESC" 5 || fail "Esc did not close '$title'"
}

# From the menu bar: menu letter, item letter, Enter.
open_from_menu() {
  t send-keys -t e2e "M-$1"
  sleep 0.2
  keys "$2" Enter
}

open_from_menu f a
check_guide "ABOUT TRIP LOGS"
wait_for "F1=Help" 5 || fail "the main screen was not rebuilt"

for item in "g:GETTING STARTED WITH CREELBOX" "f:FISHING BY SUN AND MOON" \
  "l:LURE COLOUR AND WATER CLARITY" "k:KNOTS AND RIGS" "t:TOURNAMENT SCORING" \
  "r:CATCH AND RELEASE"; do
  open_from_menu g "${item%%:*}"
  check_guide "${item#*:}"
  wait_for "F1=Help" 5 || fail "the main screen was not rebuilt"
done

open_from_menu g m
wait_for "Night fishing" 5 || fail "More guides did not open its pop-up"
for item in "w:WATER TEMPERATURE AND FISH" "b:WEATHER AND BAROMETER" \
  "r:READING STRUCTURE AND DEPTH" "n:NIGHT FISHING" "s:BOAT AND SAFETY CHECKLIST"; do
  keys "${item%%:*}" Enter
  check_guide "${item#*:}"
  wait_for "Night fishing" 5 || fail "the pop-up did not come back after '${item#*:}'"
done
keys Escape
wait_gone "Night fishing" 5 || fail "Esc did not close the pop-up"

quit_program
