# Installs what the build needs on a Debian machine when it is missing.
# Sourced by ./run and ./run-tests; $1 is "run" or "test".
need_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Creelbox: installing missing build dependencies: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Several builds may install at once (CI, a second checkout): wait for the package lock.
  local wait=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${wait[@]}" update -qq >&2 &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y -qq "${missing[@]}" >&2
}

case "${1:-run}" in
  # tzdata: the clock times of each place's time zone. The desktop window:
  # SDL 2 (its headers; the library is loaded when the window is asked for),
  # the console font of its glyphs (console-data) and zlib for the font tool.
  run) need_packages g++ cmake make pkg-config libncurses-dev libcsv-dev tzdata libsdl2-dev \
    console-data zlib1g-dev ;;
  format) need_packages clang-format ;;
  test)
    need_packages g++ cmake make pkg-config libncurses-dev libgtest-dev libgmock-dev \
      libbenchmark-dev tmux clang ncal
    # The CSV reader of trip import.
    need_packages libcsv-dev
    # A real print queue for the printout check: CUPS with the cups-pdf driver's
    # PPD, and the tools that count the pages it printed.
    need_packages cups cups-client printer-driver-cups-pdf ghostscript poppler-utils
    # The look in a real terminal: xterm under a virtual X server, keys sent
    # through it, and pictures of its window.
    need_packages xvfb xterm xdotool imagemagick x11-utils
    # A signal at the exact moment the terminal is switched (strace holds
    # the program there); setpriv (util-linux) runs a check as nobody.
    need_packages strace util-linux
    # An independent ephemeris the sun-and-moon tests compare against.
    need_packages libnova-dev
    # The zones' clocks the tests read, and zdump, which they compare with.
    need_packages tzdata libc-bin
    # An independent reader of the calendar files (creelbox-solunar --ics).
    need_packages python3 python3-icalendar
    # The fuzz build needs libFuzzer's runtime for the clang that is installed
    # (clang 14 on Debian 12, a later one on later releases).
    clang_major=$(clang -dumpversion | cut -d. -f1)
    if apt-cache show "libclang-rt-$clang_major-dev" >/dev/null 2>&1; then
      need_packages "libclang-rt-$clang_major-dev"
    fi
    ;;
esac
