#!/usr/bin/env python3
"""Compares a picture of the desktop window with the virtual screen's cells.

  compare.py FONT.psf.gz CELLS.txt PICTURE.png [--skip ROW,COL,LEN ...]

Each cell of CELLS.txt (window-expected's output) is drawn from the console
font, read here on its own through the font's Unicode table, in the text
screen's colours: the picture must hold exactly those pixels at the largest
whole multiple of 640 x 400 that fits it, centred. A blinking cell may show
either phase; the cursor's cell and the skipped cells (the clock) are not
compared. Exit status 0 when every cell matches; otherwise the cells that
differ are listed.
"""
import gzip
import subprocess
import sys

COLOURS = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
LOW = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_unicode(ch):
    if ch in (0, 255):
        return None  # blanks on the text screen
    if ch < 32:
        return ord(LOW[ch - 1])
    if ch == 127:
        return 0x2302
    return ord(bytes([ch]).decode("cp437"))


def load_font(path):
    data = gzip.open(path).read()
    glyphs, table = [], {}
    if data[:2] == b"\x36\x04":
        count, height, at = (512 if data[2] & 1 else 256), data[3], 4
        glyphs = [data[at + g * height:at + (g + 1) * height] for g in range(count)]
        i, g = at + count * height, 0
        while i + 1 < len(data) and g < count:
            u = data[i] | data[i + 1] << 8
            i += 2
            if u == 0xFFFF:
                g += 1
            elif u != 0xFFFE:
                table.setdefault(u, g)
    else:
        sys.exit("compare.py: only PSF 1 fonts are read here")
    out = []
    for ch in range(256):
        u = cp437_unicode(ch)
        out.append(bytes(16) if u is None else glyphs[table[u]])
    return out


def load_picture(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    parts = ppm.split(maxsplit=4)
    return int(parts[1]), int(parts[2]), parts[4]


def main():
    font_path, cells_path, picture = sys.argv[1:4]
    skip = set()
    args = sys.argv[4:]
    while args:
        if args[0] == "--skip":
            r, c, n = (int(v) for v in args[1].split(","))
            skip.update((r, c + k) for k in range(n))
            args = args[2:]
        else:
            sys.exit("compare.py: unknown argument " + args[0])
    font = load_font(font_path)
    lines = open(cells_path).read().split("\n")
    cursor = lines[25].split()
    if int(cursor[3]):
        skip.add((int(cursor[1]), int(cursor[2])))
    width, height, rgb = load_picture(picture)
    scale = min(width // 640, height // 400)
    if scale < 1:
        print("picture %dx%d is smaller than the screen" % (width, height))
        return 1
    x0, y0 = (width - 640 * scale) // 2, (height - 400 * scale) // 2
    bad = []
    for r in range(25):
        for c in range(80):
            if (r + 1, c + 1) in skip:
                continue
            cell = int(lines[r][c * 4:c * 4 + 4], 16)
            ch, attr = cell & 0xFF, cell >> 8
            fg, bg = COLOURS[attr & 15], COLOURS[(attr >> 4) & 7]
            phases = [fg, bg] if attr & 0x80 else [fg]
            if not any(cell_matches(rgb, width, scale, x0 + c * 8 * scale, y0 + r * 16 * scale,
                                    font[ch], f, bg) for f in phases):
                bad.append((r + 1, c + 1, ch, attr))
    if bad:
        print("%d cells differ: %s" % (len(bad), " ".join(
            "%d,%d(%02x/%02x)" % b for b in bad[:12])))
        return 1
    return 0


def cell_matches(rgb, width, scale, x, y, glyph, fg, bg):
    for gy in range(16):
        bits = glyph[gy]
        row = (y + gy * scale + scale // 2) * width
        for gx in range(8):
            want = fg if bits & (0x80 >> gx) else bg
            at = 3 * (row + x + gx * scale + scale // 2)
            if (rgb[at], rgb[at + 1], rgb[at + 2]) != want:
                return False
    return True


if __name__ == "__main__":
    sys.exit(main())
