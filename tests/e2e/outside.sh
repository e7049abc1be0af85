#!/usr/bin/env bash
# Trip logs changed from outside while Creelbox has them open, in the real
# program in tmux (80 x 25): a log removed or moved away in another shell
# while trips are being entered is made again at its name to hold the next
# trip, and the user is told; the moved file is left as it was. A log or a
# settings file that is a symbolic link stays one through a sort and a save,
# the file it leads to getting the new contents; a log with another hard
# link is not sorted apart from it. A log that is there but that the user may
# not read is not called missing: File > Open gives the reason.
#   tests/e2e/outside.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

log="$dir/BASS.DBF"

# Opens BASS.DBF (three trips), starts Log new trips and brings a trip with
# location $1 to the key that saves it.
bring_trip_to_save() {
  { trip 06-01-2024 One; trip 06-02-2024 Two; trip 06-03-2024 Three; } >"$log"
  open_log BASS.DBF
  choose f l
  wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
  wait_for "Rec :    4" 5 || fail "the form does not offer record 4"
  t send-keys -t "$SESSION" Enter
  t send-keys -t "$SESSION" -l "$1"
  t send-keys -t "$SESSION" PageDown
  wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments"
}

# The trip saved after the log went from outside (rm, or mv to BASS.BAK).
for how in rm mv; do
  rm -f "$log" "$dir/BASS.BAK"
  start_shell
  start_creelbox
  bring_trip_to_save "After $how"
  if [ $how = rm ]; then rm "$log"; else mv "$log" "$dir/BASS.BAK"; fi
  t send-keys -t "$SESSION" PageDown
  wait_for "BASS.DBF was removed; it now holds this trip" 5 ||
    fail "$how: the save did not say the log was made again"
  [ "$(trip_locations "$log")" = "After $how" ] ||
    fail "$how: BASS.DBF holds '$(trip_locations "$log" 2>&1)', not the trip"
  if [ $how = mv ]; then
    [ "$(trip_locations "$dir/BASS.BAK" | tr '\n' ' ')" = "One Two Three " ] ||
      fail "mv: BASS.BAK changed: '$(trip_locations "$dir/BASS.BAK" | tr '\n' ' ')'"
  fi
  t send-keys -t "$SESSION" Enter
  wait_for "Rec :    2" 5 || fail "$how: the form does not offer record 2 of the new log"
  t send-keys -t "$SESSION" Escape
  if wait_for "Save this trip?" 2; then t send-keys -t "$SESSION" n; fi
  wait_for "Current File :" 5 || fail "$how: Esc did not leave the form"
  quit_program
  t kill-server 2>/dev/null; sleep 0.3
done
# An edited trip is not written into a log moved away meanwhile: its record
# numbers belong to the file that was opened.
rm -f "$log" "$dir/BASS.BAK"
{ trip 06-01-2024 One; trip 06-02-2024 Two; } >"$log"
start_shell
start_creelbox
open_log BASS.DBF
choose f e
wait_for "Data Edit/Modify Form" 5 || fail "the edit form did not open"
mv "$log" "$dir/BASS.BAK"
t send-keys -t "$SESSION" -l "Moved"
t send-keys -t "$SESSION" PageDown
wait_for "Record 1 not saved: \"BASS.DBF\" was removed or replaced from outside" 5 ||
  fail "edit: the write-back into the moved log was not refused"
[ "$(trip_locations "$dir/BASS.BAK" | tr '\n' ' ')" = "One Two " ] ||
  fail "edit: the moved log changed: '$(trip_locations "$dir/BASS.BAK" | tr '\n' ' ')'"
[ ! -e "$log" ] || fail "edit: a BASS.DBF was made"
t send-keys -t "$SESSION" Enter Escape
if wait_for "Save changes" 2; then t send-keys -t "$SESSION" n; fi
wait_for "Current File :" 5 || fail "edit: Esc did not leave the form"
quit_program
t kill-server 2>/dev/null; sleep 0.3

# Sorting through a link: BASS.DBF -> real/REAL.DBF, as a log kept in a
# synced folder; the settings linked the same way.
rm -f "$log" "$dir/BASS.BAK" "$dir/DBFV18.OVL"
mkdir -p "$dir/real"
{ trip 05-01-2024 May; trip 01-02-2023 Jan; trip 03-09-2024 Mar; } >"$dir/real/REAL.DBF"
ln -s real/REAL.DBF "$log"
printf '' >"$dir/real/settings.ovl"
ln -s real/settings.ovl "$dir/DBFV18.OVL"
start_shell
start_creelbox
open_log BASS.DBF
choose r s
wait_for "Sort on key number" 5 || fail "the sort panel did not open"
t send-keys -t "$SESSION" C-y 1 Tab C-y 1 Enter
wait_for "3 trips sorted by trip date" 5 || fail "link: no word of the sort"
t send-keys -t "$SESSION" Enter
[ -L "$log" ] || fail "link: the sort made BASS.DBF a plain file"
[ "$(trip_locations "$dir/real/REAL.DBF" | tr '\n' ' ')" = "Jan Mar May " ] ||
  fail "link: REAL.DBF is not sorted: '$(trip_locations "$dir/real/REAL.DBF" | tr '\n' ' ')'"
choose f s
wait_for "Saving Configuration....." 5 || fail "no saving window"
wait_gone "Saving Configuration....." 5 || fail "the saving window stayed"
[ -L "$dir/DBFV18.OVL" ] || fail "link: the settings save made DBFV18.OVL a plain file"
[ "$(stat -c %s "$dir/real/settings.ovl")" = 178 ] || fail "link: the settings did not go through the link"
[ -z "$(find "$dir" -name '*.new-*')" ] || fail "link: new files left: $(find "$dir" -name '*.new-*')"

# A second hard link to the log: the sort says why it will not part them.
ln "$dir/real/REAL.DBF" "$dir/real/COPY.DBF"
cp "$dir/real/REAL.DBF" "$dir/before"
choose r s
wait_for "Sort on key number" 5 || fail "the sort panel did not open"
t send-keys -t "$SESSION" C-y 1 Tab C-y 2 Enter
wait_for "hard links" 5 || fail "hard link: the sort did not say why it refused"
t send-keys -t "$SESSION" Enter
cmp -s "$dir/real/REAL.DBF" "$dir/before" || fail "hard link: the log changed"
[ "$(stat -c %h "$dir/real/REAL.DBF")" = 2 ] || fail "hard link: the links were parted"
quit_program
t kill-server 2>/dev/null; sleep 0.3

# ---- a log that is there but may not be read: File > Open gives the reason
# and offers the picker again. Run as a user without root's rights.
if as_unprivileged; then
  own="$dir/own"
  mkdir "$own"
  program=$bin
  if [ -n "$E2E_AS" ]; then
    chmod 711 "$dir"
    chown nobody "$own"
    # The user may not reach the build: then a copy of the program and the
    # resource files beside it.
    if ! $E2E_AS test -x "$bin" -a -r "$(dirname "$bin")/DBFV1.OVL"; then
      mkdir "$dir/prog"
      cp "$bin" "$(dirname "$bin")"/DBFV* "$dir/prog"
      chmod -R a+rX "$dir/prog"
      program="$dir/prog/$(basename "$bin")"
    fi
  fi
  trip 06-01-2024 Mine >"$own/LOCKED.DBF"
  [ -n "$E2E_AS" ] && chown nobody "$own/LOCKED.DBF"
  chmod 0 "$own/LOCKED.DBF"
  start_shell "$own" "$own"
  bin=$program start_creelbox
  [ -z "$E2E_AS" ] || [ "$(stat -c %U "/proc/$(program_pid)")" = nobody ] || fail "the program does not run as nobody"
  choose f o
  wait_for "File Directory" 5 || fail "the file picker did not open"
  t send-keys -t "$SESSION" -l LOCKED.DBF
  t send-keys -t "$SESSION" Enter
  wait_for "cannot be opened" 5 || fail "no permission: the open did not say the log cannot be opened"
  has "cannot be opened: Permission" && has " denied " || fail "no permission: the reason is not given"
  has "does not exists" && fail "no permission: the log is called missing"
  t send-keys -t "$SESSION" Enter
  wait_gone "cannot be opened" 5 || fail "no permission: the message stayed"
  has "File Directory" || fail "no permission: the picker is not offered again"
  t send-keys -t "$SESSION" Escape
  wait_gone "File Directory" 5 || fail "no permission: Esc did not close the picker"
  has "Current File : $own/LOCKED.DBF" && fail "no permission: the log became the current file"
  quit_program
  t kill-server 2>/dev/null; sleep 0.3
  unreadable="a log that may not be read is not called missing"
else
  unreadable="(no unprivileged user or no setpriv: the unreadable log is not checked)"
  echo "$unreadable"
fi
E2E_AS=""

echo "PASS: a log removed or moved from outside is made again for the next trip, no edit goes into it, links are kept; $unreadable"
