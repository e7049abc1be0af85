#!/usr/bin/env bash
# Printing through a real print queue: a private CUPS scheduler with the PPD
# of cups-pdf given a driver's usual margins (0.25 in at the sides, 0.5 in at
# top and bottom) prints All trips of a five-trip log on three sheets of
# Letter and of A4, two trips a sheet, as the program lays them out.
# Skipped with a message where cupsd cannot be started.
#   tests/e2e/cups.sh path/to/creelbox
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/creelbox.sh"
e2e_init "$1"

skip() {
  echo "SKIP: $*: real print queue check skipped"
  exit 0
}
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || skip "CUPS is not installed"
ppd_in=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd_in" ] || skip "the cups-pdf PPD is not installed"
command -v ps2pdf >/dev/null && command -v pdfinfo >/dev/null || skip "ps2pdf or pdfinfo missing"

# The scheduler's filters run as lp: everything they touch is reachable.
chmod 755 "$dir"
cups="$dir/cups"
mkdir -p "$cups"/{etc/ppd,spool/tmp,cache,run,log,out}
chmod -R 777 "$cups/spool" "$cups/cache" "$cups/run" "$cups/out"
cups_sock="$cups/run/cups.sock"
cat >"$cups/cupsd.conf" <<EOF
Listen $cups_sock
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
EOF
cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/run
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
FileDevice Yes
EOF
cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
cupsd_pid=$!
stop_cupsd() {
  kill "$cupsd_pid" 2>/dev/null
  wait "$cupsd_pid" 2>/dev/null
  e2e_cleanup
}
trap stop_cupsd EXIT
for ((i = 0; i < 50; i++)); do
  [ -S "$cups_sock" ] && lpstat -h "$cups_sock" -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpstat -h "$cups_sock" -r 2>/dev/null | grep -q "is running" || skip "cupsd did not start"

# A queue per paper size, each with the driver margins in its PPD.
add_queue() {  # name, page size, imageable area for it
  sed -e "s/^\*DefaultPageSize: .*/*DefaultPageSize: $2/" \
    -e "s/^\*DefaultPageRegion: .*/*DefaultPageRegion: $2/" \
    -e "s/^\*ImageableArea Letter\/US Letter: .*/*ImageableArea Letter\/US Letter: \"18 36 594 756\"/" \
    -e "s/^\*ImageableArea A4\/A4: .*/*ImageableArea A4\/A4: \"18 36 577 806\"/" \
    "$ppd_in" >"$cups/$1.ppd"
  lpadmin -h "$cups_sock" -p "$1" -E -v "file://$cups/out/$1.ps" -P "$cups/$1.ppd" ||
    skip "lpadmin could not add a queue"
}
add_queue letter Letter
add_queue a4 A4

# Five trips, each with a location and comments, as an angler's log holds them.
head -c $((5 * 770)) /dev/zero >"$dir/BASS.DBF"
for n in 0 1 2 3 4; do
  printf 'Lake Number %d' "$((n + 1))" | dd of="$dir/BASS.DBF" bs=1 seek=$((n * 770 + 10)) conv=notrunc 2>/dev/null
done

pages_of() {  # queue: pages of the PDF made from what the queue printed
  local ps="$cups/out/$1.ps" i
  for ((i = 0; i < 100; i++)); do
    [ -s "$ps" ] && [ -z "$(lpstat -h "$cups_sock" -o "$1" 2>/dev/null)" ] && break
    sleep 0.2
  done
  [ -s "$ps" ] || fail "queue $1 printed nothing: $(tail -3 "$cups/log/error_log" 2>/dev/null)"
  ps2pdf "$ps" "$cups/out/$1.pdf" || fail "the job of queue $1 is not PostScript"
  pdfinfo "$cups/out/$1.pdf" | awk '/^Pages:/ {print $2}'
}

# The program's own layout options on both papers; then plain lp (the
# setting empty), which lays the text out at the queue's defaults and spills.
print_all_trips() {  # queue, CREELBOX_LP_OPTIONS words (or "default")
  local setting=()
  [ "$2" != default ] && setting=("CREELBOX_LP_OPTIONS=$(printf '%q' "$2")")
  rm -f "$cups/out/$1.ps" "$cups/out/$1.pdf"
  lpadmin -h "$cups_sock" -d "$1" || skip "no default queue"
  start_shell "$dir" "$dir" "CUPS_SERVER=$(printf '%q' "$cups_sock")" "${setting[@]}"
  run_program
  wait_for "Press any key" 10 && keys Enter
  wait_for "F1=Help" 10 || fail "main screen did not appear"
  open_log ""
  keys M-p
  wait_for "Blank score sheet" 5 || fail "Alt+P did not open the Print menu"
  keys a Enter
  pages=$(pages_of "$1")
  [ -n "${CREELBOX_ARTIFACTS:-}" ] && cp "$cups/out/$1.pdf" "$CREELBOX_ARTIFACTS/all-trips-$1-$3.pdf"
  quit_program
  t kill-session -t "$SESSION"
}
for queue in letter a4; do
  print_all_trips "$queue" default fitted
  [ "$pages" = 3 ] || fail "All trips of five trips on $queue took $pages sheets, not 3"
done
print_all_trips letter "" plain
[ "$pages" -gt 3 ] || fail "plain lp fitted too: the check cannot tell the options apart"
echo "PASS: All trips of five trips on three sheets through a CUPS queue with driver margins, on Letter and A4 ($pages sheets with plain lp)"
