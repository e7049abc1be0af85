#!/usr/bin/env bash
# Killing Creelbox at random moments while it saves, in the real program in
# tmux (80 x 25). Each kind of save below is run for a number of rounds: the
# program is started, brought to the key that saves, the key is sent, and
# after a random pause of up to that kind's window the program is sent
# SIGKILL, SIGTERM, SIGHUP, SIGINT or SIGQUIT (in turn over the rounds). Then
# every file it was changing holds its old contents or its new ones, whole: a
# log a whole number of trips, each one that was written; the settings the
# old or the new bytes; an edited trip the old or the new one; the telephone
# directory its old entries or its new ones. After each signal the program
# can catch, the terminal is as before the program (tty modes, screen, mouse,
# bracketed paste, cursor) and no new file of a replace is left; after
# SIGKILL, which cannot be caught, only the files are checked.
#   tests/e2e/crash.sh path/to/creelbox
# CREELBOX_KILL_ROUNDS sets the rounds of each kind (3 by default);
# CREELBOX_KILL_SEED the seed of the pauses (printed at the start).
#
# A kind of save is four functions: NAME_setup (once), NAME_prepare (the
# program is on the main screen: bring it to the saving key and keep the old
# contents), NAME_go (the saving key) and NAME_check (after the kill: "old"
# or "new", or fail; KILLED_BY names the signal). Add a kind by writing them
# and naming it in KINDS with its kill window in milliseconds; NAME_cwd, when
# set, is the folder its rounds start the program in.
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"
rounds=${CREELBOX_KILL_ROUNDS:-3}
seed=${CREELBOX_KILL_SEED:-$$}
RANDOM=$seed
echo "seed $seed, $rounds rounds of each kind"

KINDS=(${CREELBOX_KILL_KINDS:-trip:5 settings:30 sort:250 edit:3 delete:250 phoneadd:5 phonesort:40 csvimport:150 phonechange:5 phonedelete:40})

old="$dir/old"  # the contents before the save
new="$dir/new"  # the contents the save makes, where the check needs them
# The file's contents are byte for byte those of file $2.
same() { cmp -s "$1" "$2"; }
# Bytes $2 .. $2+$3-1 of file $1 and of file $4 are the same.
same_part() { cmp -s -n "$3" <(tail -c +$(($2 + 1)) "$1") <(tail -c +$(($2 + 1)) "$4"); }
# "old" or "new" when file $1 holds the old or the new contents whole; else
# fails, naming the file as $2 and the new contents as $3.
old_or_new() {
  same "$1" "$old" && { echo old; return; }
  same "$1" "$new" && { echo new; return; }
  fail "$2 ($(stat -c %s "$1") bytes) is neither the old nor $3"
}

# --- trip saves: the data entry form's PgDn appends a trip to the log ---
tlog="$dir/trip/BASS.DBF"
trip_setup() {
  mkdir -p "$dir/trip"
  for i in 1 2 3; do trip 05-0$i-2024 "Seed $i" $i; done >"$tlog"
}
trip_prepare() {
  local torn=$(($(stat -c %s "$tlog") % 770))
  open_log "trip/BASS.DBF"
  choose f l
  if [ "$torn" != 0 ]; then
    # Part of a trip left by the last kill: the form sets it aside and says so.
    wait_for "not a whole trip" 5 || fail "the part of a trip was not set aside"
    t send-keys -t "$SESSION" Enter
    wait_gone "not a whole trip" 5 || fail "the message about the part stayed"
    [ $(($(stat -c %s "$tlog") % 770)) = 0 ] || fail "the log was not cut back to whole trips"
  fi
  wait_for "Data Entry Form" 5 || fail "the data entry form did not open"
  t send-keys -t "$SESSION" Enter
  t send-keys -t "$SESSION" -l "Round $1"
  t send-keys -t "$SESSION" PageDown
  wait_for "Save Record/Advance" 5 || fail "PgDn did not move on to the comments"
  cp "$tlog" "$old"
}
trip_go() { t send-keys -t "$SESSION" PageDown; }
trip_check() {
  local size before
  size=$(stat -c %s "$tlog")
  before=$(stat -c %s "$old")
  if [ $((size % 770)) != 0 ]; then
    [ "${KILLED_BY:-KILL}" = KILL ] || fail "trip save: SIG$KILLED_BY left part of a trip"
    # A kill between two pages of the trip's one write leaves the first part
    # of it (the kernel stops a dying writer at a page): the old trips must be
    # whole, and the next opening of the form sets the part aside.
    [ "$size" -gt "$before" ] && [ "$size" -lt $((before + 770)) ] ||
      fail "trip save: the log is $size bytes, not whole trips"
    same_part "$tlog" 0 "$before" "$old" || fail "trip save: the old trips changed"
    echo torn
    return
  fi
  if [ "$size" = "$before" ]; then
    same "$tlog" "$old" || fail "trip save: the old trips changed"
    echo old
  elif [ "$size" = $((before + 770)) ]; then
    same_part "$tlog" 0 "$before" "$old" || fail "trip save: the old trips changed"
    [ "$(trip_locations "$tlog" | tail -1)" = "Round $1" ] ||
      fail "trip save: the new trip is '$(trip_locations "$tlog" | tail -1)', not 'Round $1'"
    echo new
  else
    fail "trip save: the log went from $before to $size bytes"
  fi
}

# --- settings saves: File > Save settings replaces DBFV18.OVL ---
# Each round makes the other of two logs current and saves; the settings of
# each are learnt first from saves that are not interrupted. The first round
# starts from the 168 bytes a first start writes.
settings="$dir/DBFV18.OVL"
settings_setup() {
  mkdir -p "$dir/set"
  trip 05-01-2024 A >"$dir/set/LOGA.DBF"
  trip 05-01-2024 B >"$dir/set/LOGB.DBF"
  start_shell "$dir" "$dir" SHELL=/bin/true
  start_creelbox
  cp "$settings" "$dir/settings.first"  # as the first start made it
  local l
  for l in A B; do
    open_log "set/LOG$l.DBF"
    choose f s
    wait_for "Saving Configuration....." 5 || fail "no saving window"
    wait_gone "Saving Configuration....." 5 || fail "the saving window stayed"
    cp "$settings" "$dir/settings.$l"
  done
  quit_program
  t kill-session -t "$SESSION"
  same "$dir/settings.A" "$dir/settings.B" && fail "the two logs give the same settings"
  [ "$(stat -c %s "$dir/settings.A")" = 178 ] || fail "the saved settings are not 178 bytes"
  # The first round replaces the 168 bytes of a first start.
  [ "$(stat -c %s "$dir/settings.first")" = 168 ] || fail "the first start did not make 168 bytes"
  cp "$dir/settings.first" "$settings"
}
settings_prepare() {
  local l=A
  same "$settings" "$dir/settings.A" && l=B
  cp "$settings" "$old"
  cp "$dir/settings.$l" "$new"
  open_log "set/LOG$l.DBF"
  t send-keys -t "$SESSION" M-f
  sleep 0.3
  t send-keys -t "$SESSION" s
  sleep 0.2
}
settings_go() { t send-keys -t "$SESSION" Enter; }
settings_check() { old_or_new "$settings" "settings save: DBFV18.OVL" "the new settings"; }

# --- sorts: Review > Sort rewrites a log of many trips ---
# Every trip has its own fish count, so each order has one right result;
# a log that is in ascending order already is sorted descending.
slog="$dir/sort/BIG.DBF"
sorted() {  # log $1 sorted on fish caught, descending when $2 is 2
  perl -e 'local $/ = \770; open my $f, "<", $ARGV[0] or die; my @r = <$f>;
           my @s = sort { unpack("v", substr $a, 280, 2) <=> unpack("v", substr $b, 280, 2) } @r;
           @s = reverse @s if $ARGV[1] == 2; print @s' "$1" "$2"
}
sort_setup() {
  mkdir -p "$dir/sort"
  perl -e 'my @n = (1 .. 20000); for my $i (reverse 1 .. $#n) { my $j = int rand($i + 1); @n[$i, $j] = @n[$j, $i] }
           for my $n (@n) { my $r = pack("A10 A47", "05-01-2024", "Lake $n") . "\0" x 223 . pack("v", $n);
                            print $r, "\0" x (770 - length $r) }' >"$slog"
}
sort_prepare() {
  local order=1
  cp "$slog" "$old"
  sorted "$slog" 1 >"$new"
  same "$old" "$new" && order=2 && sorted "$slog" 2 >"$new"
  open_log "sort/BIG.DBF"
  choose r s
  wait_for "Sort on key number" 5 || fail "the sort panel did not open"
  t send-keys -t "$SESSION" C-y 15 Tab C-y "$order"
  sleep 0.2
}
sort_go() { t send-keys -t "$SESSION" Enter; }
sort_check() { old_or_new "$slog" "sort: the log" "the sorted trips"; }

# --- edits: PgDn on File > Edit or delete trips writes the trip back ---
# The edit form is behind a modify password, so each round types it first;
# the kind runs in a folder of its own, whose settings hold the password.
# The rounds set the first trip's water temperature to 70 and 71 in turn;
# the trip each makes is learnt first from edits that are not interrupted.
# Nothing else changes: the other trips, the settings, the folder's files.
edir="$dir/edit"
edit_cwd=$edir  # where the rounds of this kind start the program
elog="$edir/LAKE.DBF"
wtemp() { od -An -tu2 -j172 -N2 "$1" | tr -d ' '; }
first() { head -c 770 "$1"; }
edit_open() {
  open_log "LAKE.DBF"
  choose f e
  wait_for "Enter Password :" 5 || fail "the edit form did not ask for the password"
  t send-keys -t "$SESSION" -l "walleye"
  t send-keys -t "$SESSION" Enter
  wait_for "Data Edit/Modify Form" 5 || fail "the password did not open the edit form"
  wait_for "Rec :    1 of    3" 5 || fail "the edit form is not on the first of 3 trips"
  t send-keys -t "$SESSION" Tab Tab Tab Tab C-y "$1"
  sleep 0.2
}
edit_setup() {
  mkdir -p "$edir"
  for i in 1 2 3; do trip 05-0$i-2024 "Lake $i" 0; done >"$elog"
  start_shell "$edir" "$dir" SHELL=/bin/true
  start_creelbox
  choose f p
  wait_for "Enter New Password :" 5 || fail "no password was asked for"
  t send-keys -t "$SESSION" -l "walleye"
  t send-keys -t "$SESSION" Enter
  wait_for "Saving Configuration....." 5 || fail "the password was not saved"
  wait_gone "Saving Configuration....." 5 || fail "the saving window stayed"
  local v
  for v in 70 71; do
    edit_open "$v"
    t send-keys -t "$SESSION" PageDown
    wait_for "Rec :    2 of    3" 5 || fail "PgDn did not save the edit and page on"
    t send-keys -t "$SESSION" Escape
    wait_gone "Data Edit/Modify Form" 5 || fail "Esc did not close the edit form"
    [ "$(wtemp "$elog")" = "$v" ] || fail "the edit did not save a water temperature of $v"
    first "$elog" >"$dir/edit.$v"
  done
  quit_program
  t kill-session -t "$SESSION"
  cp "$edir/DBFV18.OVL" "$dir/edit.settings"
}
edit_prepare() {
  local v=70
  [ "$(wtemp "$elog")" = 70 ] && v=71
  cp "$elog" "$old"
  cp "$dir/edit.$v" "$new"
  ls "$edir" >"$dir/edit.files"
  edit_open "$v"
}
edit_go() { t send-keys -t "$SESSION" PageDown; }
edit_check() {
  [ "$(stat -c %s "$elog")" = 2310 ] || fail "edit: the log is $(stat -c %s "$elog") bytes, not 3 trips"
  same_part "$elog" 770 1540 "$old" || fail "edit: the other trips changed"
  same "$edir/DBFV18.OVL" "$dir/edit.settings" || fail "edit: the settings changed"
  [ "$(ls "$edir")" = "$(cat "$dir/edit.files")" ] || fail "edit: the folder now holds $(ls "$edir" | paste -sd' ')"
  cmp -s <(first "$elog") <(first "$old") && { echo old; return; }
  cmp -s <(first "$elog") "$new" && { echo new; return; }
  fail "edit: the first trip is neither the old nor the edited one"
}

# --- deletes: F5 and Yes on the edit form take the first trip out of a big
# log, whose other trips are then sorted by date ---
dlog="$dir/delete/BIG.DBF"
# The records of log $1 as sorted lines of hex, to compare them as a set.
record_set() { perl -e 'local $/ = \770; print map { unpack("H*", $_) . "\n" } <STDIN>' <"$1" | sort; }
delete_setup() {
  mkdir -p "$dir/delete"
  perl -e 'my @d = (0 .. 19999); for my $i (reverse 1 .. $#d) { my $j = int rand($i + 1); @d[$i, $j] = @d[$j, $i] }
           for my $d (@d) { my $date = sprintf "%02d-%02d-%04d", $d % 336 / 28 + 1, $d % 28 + 1, 1900 + int($d / 336);
                            my $r = pack("A10 A47", $date, "Lake $d") . "\0" x 115 . pack("v", 60);
                            print $r, "\0" x (770 - length $r) }' >"$dlog"
}
delete_prepare() {
  cp "$dlog" "$old"
  tail -c +771 "$dlog" >"$new"  # every trip but the first
  open_log "delete/BIG.DBF"
  choose f e
  wait_for "Data Edit/Modify Form" 5 || fail "the edit form did not open"
  t send-keys -t "$SESSION" F5
  wait_for "Are you sure you want to delete this record?" 5 || fail "F5 did not ask before deleting"
}
delete_go() { t send-keys -t "$SESSION" Y; }
delete_check() {
  local size before
  size=$(stat -c %s "$dlog")
  before=$(stat -c %s "$old")
  if [ "$size" = "$before" ]; then
    same "$dlog" "$old" || fail "delete: the log changed but kept its length"
    echo old
  elif [ "$size" = $((before - 770)) ]; then
    [ "$(record_set "$dlog")" = "$(record_set "$new")" ] ||
      fail "delete: the log is one trip shorter but not the trips that were there less the first"
    echo new
  else
    fail "delete: the log went from $before to $size bytes"
  fi
}

# --- telephone directory: a contact added on the card, Phone > Sort by name ---
book="$dir/DBFV3.OVL"
phone_menu() {
  t send-keys -t "$SESSION" M-h
  wait_for "Add contacts" 5 || fail "Alt+H did not open the Phone menu"
  t send-keys -t "$SESSION" "$1"
  sleep 0.2
}
phoneadd_setup() {
  perl -e 'for my $n (1 .. 3000) { print pack("A183", sprintf("N%05d", $n)) }' >"$book"
}
phoneadd_prepare() {
  cp "$book" "$old"
  phone_menu a
  t send-keys -t "$SESSION" Enter
  wait_for "Add Name / Address / Telephone" 5 || fail "Add contacts did not open the card"
  t send-keys -t "$SESSION" -l "ROUND $1"
  sleep 0.2
}
phoneadd_go() { t send-keys -t "$SESSION" PageDown; }
phoneadd_check() {
  local size before
  size=$(stat -c %s "$book")
  before=$(stat -c %s "$old")
  [ $((size % 183)) = 0 ] || fail "phone add: the directory is $size bytes, not whole entries"
  if [ "$size" = "$before" ]; then
    same "$book" "$old" || fail "phone add: the old entries changed"
    echo old
  elif [ "$size" = $((before + 183)) ]; then
    same_part "$book" 0 "$before" "$old" || fail "phone add: the old entries changed"
    [ "$(tail -c 183 "$book" | head -c 25 | tr -d '\0' | sed 's/ *$//')" = "ROUND $1" ] ||
      fail "phone add: the new entry is not ROUND $1"
    echo new
  else
    fail "phone add: the directory went from $before to $size bytes"
  fi
}
# Before each round the entries are shuffled, so that the sort has work.
phonesort_setup() { :; }
phonesort_prepare() {
  perl -e 'local $/ = \183; my @r = <STDIN>;
           for my $i (reverse 1 .. $#r) { my $j = int rand($i + 1); @r[$i, $j] = @r[$j, $i] } print @r' \
    <"$book" >"$old"
  cp "$old" "$book"
  perl -e 'local $/ = \183; print sort { substr($a, 0, 97) cmp substr($b, 0, 97) } <STDIN>' <"$book" >"$new"
  phone_menu s
}
phonesort_go() { t send-keys -t "$SESSION" Enter; }
phonesort_check() { old_or_new "$book" "phone sort: the directory" "the sorted entries"; }

# --- phone change: the first card's name typed over; the directory is the
# old one or has only that entry changed.
phonechange_setup() { :; }
phonechange_prepare() {
  cp "$book" "$old"
  phone_menu c
  t send-keys -t "$SESSION" Enter
  wait_for "Modify Name / Address / Telephone" 5 || fail "Change or delete contacts did not open the card"
  t send-keys -t "$SESSION" -l "C$1X"
  sleep 0.2
}
phonechange_go() { t send-keys -t "$SESSION" PageDown; }
phonechange_check() {
  [ "$(stat -c %s "$book")" = "$(stat -c %s "$old")" ] || fail "phone change: the directory changed size"
  same_part "$book" 183 $(($(stat -c %s "$old") - 183)) "$old" || fail "phone change: other entries changed"
  if same "$book" "$old"; then echo old; return; fi
  head -c 25 "$book" | grep -q "C$1X" || fail "phone change: entry 1 is neither old nor changed"
  echo new
}
# --- phone delete: the first card deleted (and the rest sorted); the
# directory is the old one, or one entry shorter with nothing else lost.
phonedelete_setup() { :; }
phonedelete_prepare() {
  cp "$book" "$old"
  phone_menu c
  t send-keys -t "$SESSION" Enter
  wait_for "Modify Name / Address / Telephone" 5 || fail "Change or delete contacts did not open the card"
  t send-keys -t "$SESSION" M-d
  wait_for "Are you sure you want to delete this record?" 5 || fail "Alt+D did not ask before deleting"
}
phonedelete_go() { t send-keys -t "$SESSION" y; }
phonedelete_check() {
  local size before
  size=$(stat -c %s "$book")
  before=$(stat -c %s "$old")
  if same "$book" "$old"; then echo old; return; fi
  [ "$size" = $((before - 183)) ] || fail "phone delete: the directory went from $before to $size bytes"
  perl -e 'local $/ = \183; open my $o, "<", $ARGV[0]; open my $n, "<", $ARGV[1];
           my @old = <$o>; my $gone = shift @old; my %left; $left{$_}++ for @old;
           while (<$n>) { exit 1 unless $left{$_}--; exit 1 if $_ eq $gone }' "$old" "$book" ||
    fail "phone delete: the entries left are not the old ones without the first"
  echo new
}

# --- CSV import: 20,000 trips into a log of 2,000; the log is the old one
# or the old one followed by every imported trip, in the file's order.
clog="$dir/IMPORT.DBF"
csvimport_setup() {
  perl -e 'for my $n (1 .. 2000) { my $r = pack("A10 A47", "05-01-2024", "Old $n");
                                   print $r, "\0" x (770 - length $r) }' >"$clog"
  { echo "TripDate,Location"; for ((n = 1; n <= 20000; n++)); do echo "06-01-2024,New $n"; done; } \
    >"$dir/TRIPS.CSV"
}
csvimport_prepare() {
  cp "$clog" "$old"
  open_log IMPORT.DBF
  choose f i
  wait_for "Import from CSV" 5 || fail "the import's file picker did not open"
  t send-keys -t "$SESSION" Enter
  wait_for "Trips to add  : 20000" 10 || fail "the import's summary did not offer 20000 trips"
}
csvimport_go() { t send-keys -t "$SESSION" y; }
csvimport_check() {
  local size before
  size=$(stat -c %s "$clog")
  before=$(stat -c %s "$old")
  if [ "$size" = "$before" ]; then
    same "$clog" "$old" || fail "CSV import: the old trips changed"
    echo old
  elif [ "$size" = $((before + 20000 * 770)) ]; then
    same_part "$clog" 0 "$before" "$old" || fail "CSV import: the old trips changed"
    [ "$(trip_locations "$clog" | tail -1)" = "New 20000" ] || fail "CSV import: the last trip is wrong"
    cp "$clog" "$old"  # the next round imports into this one
    echo new
  else
    fail "CSV import: the log is $size bytes, neither the old $before nor with every new trip"
  fi
}

# --- the rounds ---
# Each round of a kind is ended by the next of these signals in turn.
SIGNALS=(KILL TERM HUP INT QUIT)
declare -A outcome
for kind in "${KINDS[@]}"; do "${kind%%:*}_setup"; done
for ((n = 1; n <= rounds; n++)); do
  for ((k = 0; k < ${#KINDS[@]}; k++)); do
    kind=${KINDS[k]}
    name=${kind%%:*}
    window=${kind##*:}
    sig=${SIGNALS[(seed + n + k) % ${#SIGNALS[@]}]}
    cwd_of="${name}_cwd"
    start_shell "${!cwd_of:-$dir}" "$dir" SHELL=/bin/true
    start_watched
    "${name}_prepare" "$n"
    pid=$(watched_pid)
    [ -n "$pid" ] || fail "$name round $n: cannot find the program"
    scratch=$(find "$dir" -name '*.new-*' | sort)
    # The kill is timed from just before the saving key is sent, more often
    # early in the window: a fast machine finishes a sort well inside it.
    r=$RANDOM
    us=$((window * 1000 * r * r / (32768 * 32768)))
    perl -e 'select undef, undef, undef, $ARGV[1] / 1e6; kill $ARGV[2], $ARGV[0]' "$pid" "$us" "$sig" &
    killer=$!
    "${name}_go"
    wait "$killer"
    for ((i = 0; i < 50; i++)); do [ -e "/proc/$pid" ] || break; sleep 0.1; done
    [ -e "/proc/$pid" ] && fail "$name round $n: the program did not die of SIG$sig"
    if [ "$sig" != KILL ]; then
      terminal_restored "$name round $n, SIG$sig" "$sig"
      # (A replace may have removed one left by an earlier SIGKILL.)
      left=$(comm -13 <(echo "$scratch") <(find "$dir" -name '*.new-*' | sort))
      [ -z "$left" ] || fail "$name round $n: SIG$sig left $left"
    fi
    t kill-session -t "$SESSION"
    result=$(KILLED_BY=$sig "${name}_check" "$n") || { echo "$result"; exit 1; }
    outcome[$name.$result]=$((${outcome[$name.$result]:-0} + 1))
    echo "$name round $n: SIG$sig after $((us / 1000)).$(printf %03d $((us % 1000))) ms: $result"
  done
done

summary=""
for kind in "${KINDS[@]}"; do
  name=${kind%%:*}
  summary+=" $name ${outcome[$name.old]:-0} old/${outcome[$name.new]:-0} new;"
done
leftover=$(find "$dir" -name '*.new-*' | wc -l)
echo "deaths:$summary scratch files left beside (by SIGKILL): $leftover"
echo "PASS: $((rounds * ${#KINDS[@]})) deaths by ${SIGNALS[*]} during saves, every file old or new and whole, the terminal given back after each catchable one"
