#!/usr/bin/env python3
"""Turns an X11 bitmap font (PCF, as Debian installs it) into a glyph source of
fonts/glyphs/: the printable ASCII characters 32 to 126 drawn in a fixed cell, one
text row per pixel row ('#' ink, '.' paper).

The glyph sources are committed, so the build needs neither the font packages nor
this script; run it again only to change a font (see fonts/README.md).

  extract_glyphs.py FONT.pcf.gz OUT.txt --cell W H [--double-width] [--top N] [--note TEXT]
"""
import argparse
import gzip
import subprocess
import sys
import tempfile


def read_bdf(path):
    """Returns (ascent, {code: (bbx_w, bbx_h, bbx_x, bbx_y, rows)})."""
    if path.endswith(".gz"):
        data = gzip.open(path).read()
    else:
        data = open(path, "rb").read()
    with tempfile.NamedTemporaryFile(suffix=".pcf") as pcf:
        pcf.write(data)
        pcf.flush()
        bdf = subprocess.run(["pcf2bdf", pcf.name], check=True, capture_output=True).stdout
    ascent = None
    glyphs = {}
    lines = bdf.decode("latin-1").splitlines()
    i = 0
    while i < len(lines):
        words = lines[i].split()
        if words and words[0] == "FONT_ASCENT":
            ascent = int(words[1])
        if words and words[0] == "STARTCHAR":
            code = None
            bbx = None
            j = i + 1
            while not lines[j].startswith("BITMAP"):
                w = lines[j].split()
                if w[0] == "ENCODING":
                    code = int(w[1])
                if w[0] == "BBX":
                    bbx = tuple(int(v) for v in w[1:5])
                j += 1
            rows = []
            j += 1
            while not lines[j].startswith("ENDCHAR"):
                rows.append(int(lines[j], 16) if lines[j] else 0)
                j += 1
            if code is not None and 32 <= code <= 126:
                glyphs[code] = (*bbx, rows)
            i = j
        i += 1
    if ascent is None:
        sys.exit(f"{path}: no FONT_ASCENT")
    return ascent, glyphs


def render(glyph, ascent, cell_w, cell_h, top):
    bw, bh, bx, by, rows = glyph
    nbytes = (bw + 7) // 8
    cell = [[0] * cell_w for _ in range(cell_h)]
    lost = 0
    for r, bits in enumerate(rows):
        # Row r of the bitmap lies on baseline-relative line (by + bh - 1 - r).
        y = ascent - (by + bh - r) - top
        for c in range(bw):
            if bits >> (nbytes * 8 - 1 - c) & 1:
                x = bx + c
                if 0 <= x < cell_w and 0 <= y < cell_h:
                    cell[y][x] = 1
                else:
                    lost += 1
    return cell, lost


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("font")
    ap.add_argument("out")
    ap.add_argument("--cell", nargs=2, type=int, required=True, metavar=("W", "H"))
    ap.add_argument("--double-width", action="store_true", help="every pixel twice, side by side")
    ap.add_argument("--top", type=int, default=0, help="font rows dropped above the cell (negative: blank rows added)")
    ap.add_argument("--note", default="", help="comment line naming the source and its licence")
    args = ap.parse_args()
    cell_w, cell_h = args.cell
    src_w = cell_w // 2 if args.double_width else cell_w
    ascent, glyphs = read_bdf(args.font)
    out = []
    if args.note:
        out.append(f"# {args.note}")
    out.append(f"cell {cell_w} {cell_h}")
    for code in range(32, 127):
        if code not in glyphs:
            sys.exit(f"{args.font}: no glyph for {code}")
        cell, lost = render(glyphs[code], ascent, src_w, cell_h, args.top)
        if lost:
            sys.exit(f"{args.font}: glyph {code} does not fit the cell ({lost} pixels)")
        out.append(f"glyph {code} {chr(code)!r}")
        for row in cell:
            if args.double_width:
                row = [p for p in row for _ in (0, 1)]
            out.append("".join("#" if p else "." for p in row))
    with open(args.out, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
