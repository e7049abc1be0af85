#!/usr/bin/env python3
"""Start-up and key response of the desktop window beside the terminal
backend, in one run under Xvfb (run by hand, not by ctest).

  scripts/measure-window.py path/to/creelbox [runs] [screen WxH, 1920x1080]

Both backends log each frame they hand on (CREELBOX_TRACE_BYTES). Start-up:
from starting the program to its first frame. Key: from a Down key in the
open File menu to the frame that shows it. The terminal backend runs twice:
on a bare pty that gets the key's bytes (no terminal emulator at all), and
in xterm, which gets the key from the X server as the window does (XTest,
no helper process). Prints medians and the window's ratios to both.
"""
import ctypes
import os
import pty
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def lines(path):
    try:
        with open(path) as f:
            return f.read().count("\n")
    except FileNotFoundError:
        return 0


def wait_lines(path, count, limit=10.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if lines(path) >= count:
            return time.monotonic()
        time.sleep(0.0002)
    raise SystemExit("no frame in %s" % path)


def settle(path, quiet=0.3):
    n, still = lines(path), time.monotonic()
    while time.monotonic() - still < quiet:
        time.sleep(0.01)
        if lines(path) != n:
            n, still = lines(path), time.monotonic()
    return n


class Terminal:
    def __init__(self, binary, work, trace):
        self.trace = trace
        t0 = time.monotonic()
        pid, self.fd = pty.fork()
        if pid == 0:
            os.chdir(work)
            os.environ.update(TERM="xterm-256color", CREELBOX_TRACE_BYTES=trace)
            os.execv(binary, [binary])
        self.pid = pid
        threading.Thread(target=self.drain, daemon=True).start()
        self.start_ms = (wait_lines(trace, 1) - t0) * 1000

    def drain(self):
        try:
            while os.read(self.fd, 65536):
                pass
        except OSError:
            pass

    def key(self, name):
        os.write(self.fd, {"Return": b"\r", "Down": b"\x1b[B", "alt+f": b"\x1bf",
                           "Escape": b"\x1b"}[name])

    def stop(self):
        os.kill(self.pid, 15)
        os.waitpid(self.pid, 0)


class XKeys:
    """Key events through the X server (XTest) to the focused window."""

    def open_x(self, pid):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xt = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.xt.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        self.d = self.x.XOpenDisplay(None)
        subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid)],
                       stdout=subprocess.DEVNULL)
        wid = subprocess.run(["xdotool", "search", "--pid", str(pid)],
                             capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", wid])

    def code(self, name):
        return self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))

    def key(self, name):
        held = ["Alt_L", "f"] if name == "alt+f" else [name]
        for k in held:
            self.xt.XTestFakeKeyEvent(self.d, self.code(k), 1, 0)
        for k in reversed(held):
            self.xt.XTestFakeKeyEvent(self.d, self.code(k), 0, 0)
        self.x.XFlush(self.d)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class Window(XKeys):
    def __init__(self, binary, work, trace):
        env = dict(os.environ, CREELBOX_TRACE_BYTES=trace)
        t0 = time.monotonic()
        self.proc = subprocess.Popen([binary, "--window", "--dir", work], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.start_ms = (wait_lines(trace, 1) - t0) * 1000
        self.open_x(self.proc.pid)


class Xterm(XKeys):
    """The terminal backend in xterm: keys through the X server and xterm, as
    a user's reach it (the frame ends at the program's write, before xterm
    draws it)."""

    def __init__(self, binary, work, trace):
        t0 = time.monotonic()
        self.proc = subprocess.Popen(
            ["xterm", "-geometry", "80x25", "-tn", "xterm-256color", "-e", "env",
             "CREELBOX_TRACE_BYTES=" + trace, "sh", "-c", 'cd "$1" && exec "$2"', "sh", work,
             binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.start_ms = (wait_lines(trace, 1) - t0) * 1000
        self.open_x(self.proc.pid)


def run(kind, binary, keys):
    work = tempfile.mkdtemp()
    trace = os.path.join(work, "trace")
    b = kind(binary, work, trace)
    start = b.start_ms
    settle(trace)
    b.key("Return")  # past the opening screens
    settle(trace, 0.5)
    b.key("alt+f")
    settle(trace, 0.5)
    times = []
    for _ in range(keys):
        n = lines(trace)
        t0 = time.monotonic()
        b.key("Down")
        times.append((wait_lines(trace, n + 1) - t0) * 1000)
        settle(trace, 0.05)
    b.stop()
    shutil.rmtree(work)
    return start, times


def main():
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    screen = sys.argv[3] if len(sys.argv) > 3 else "1920x1080"
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen + "x24",
                             "-nolisten", "tcp"], pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    os.environ["DISPLAY"] = ":" + os.read(r, 16).decode().strip()
    try:
        print("Xvfb %s" % screen)
        result = {}
        for name, kind in (("terminal", Terminal), ("xterm", Xterm), ("window", Window)):
            starts, keys = [], []
            for _ in range(runs):
                s, k = run(kind, binary, 20)
                starts.append(s)
                keys += k
            result[name] = (statistics.median(starts), statistics.median(keys))
            print("%-8s start-up to first frame %7.1f ms, key to frame %6.2f ms (median of %d, %d)"
                  % (name, result[name][0], result[name][1], runs, len(keys)))
        for peer in ("terminal", "xterm"):
            print("window / %s: start-up %.2fx, key %.2fx" % (
                peer, result["window"][0] / result[peer][0], result["window"][1] / result[peer][1]))
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
