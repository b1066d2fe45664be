"""Writes crystal.ttf: a small TrueType font of LCD-style seven-segment digits.

Only the tables a TrueType renderer needs are written, by hand, so the font
depends on nothing but this file. The output is the same bytes on every run.
"""
import struct

UNITS_PER_EM = 1000
ASCENT, DESCENT = 800, -200
ADVANCE = 500          # six digits at 22 points stay under 71 pixels
THICK = 70             # segment thickness
GAP = 10               # space between neighbouring segments
SKEW = 0.08            # slant of the digits, like a pocket calculator's
LEFT, RIGHT = 75, 395  # centre lines of the vertical segments
BOTTOM, MIDDLE, TOP = 35, 350, 665  # centre lines of the horizontal segments

SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
    "-": "g",
}


def horizontal(y, x1, x2):
    h = THICK // 2
    return [(x1, y), (x1 + h, y + h), (x2 - h, y + h), (x2, y), (x2 - h, y - h), (x1 + h, y - h)]


def vertical(x, y1, y2):
    h = THICK // 2
    return [(x, y1), (x - h, y1 + h), (x - h, y2 - h), (x, y2), (x + h, y2 - h), (x + h, y1 + h)]


def segment(name):
    return {
        "a": horizontal(TOP, LEFT + GAP, RIGHT - GAP),
        "g": horizontal(MIDDLE, LEFT + GAP, RIGHT - GAP),
        "d": horizontal(BOTTOM, LEFT + GAP, RIGHT - GAP),
        "f": vertical(LEFT, MIDDLE + GAP, TOP - GAP),
        "b": vertical(RIGHT, MIDDLE + GAP, TOP - GAP),
        "e": vertical(LEFT, BOTTOM + GAP, MIDDLE - GAP),
        "c": vertical(RIGHT, BOTTOM + GAP, MIDDLE - GAP),
    }[name]


def slanted(points):
    return [(round(x + y * SKEW), y) for x, y in points]


def glyph_contours(char):
    return [slanted(segment(s)) for s in SEGMENTS[char]]


def notdef_contours():
    outer = [(50, 0), (50, 700), (450, 700), (450, 0)]
    inner = [(100, 50), (400, 50), (400, 650), (100, 650)]
    return [outer, inner]


def encode_glyph(contours):
    if not contours:
        return b"", (0, 0, 0, 0)
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    box = (min(xs), min(ys), max(xs), max(ys))
    data = struct.pack(">hhhhh", len(contours), *box)
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes([1]) * len(points)  # every point on the curve, full 16-bit deltas
    px = py = 0
    xd, yd = b"", b""
    for x, y in points:
        xd += struct.pack(">h", x - px)
        yd += struct.pack(">h", y - py)
        px, py = x, y
    data += xd + yd
    data += b"\0" * (-len(data) % 4)
    return data, box


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def cmap_table(mapping):
    ranges = []
    for code in sorted(mapping):
        if ranges and code == ranges[-1][1] + 1 and mapping[code] == mapping[ranges[-1][1]] + 1:
            ranges[-1][1] = code
        else:
            ranges.append([code, code])
    ranges.append([0xFFFF, 0xFFFF])
    seg_count = len(ranges)
    search = 2 ** (seg_count.bit_length() - 1)
    ends = b"".join(struct.pack(">H", e) for _, e in ranges)
    starts = b"".join(struct.pack(">H", s) for s, _ in ranges)
    deltas = b"".join(struct.pack(">H", ((mapping[s] - s) if s != 0xFFFF else 1) & 0xFFFF) for s, _ in ranges)
    offsets = b"\0\0" * seg_count
    body = ends + b"\0\0" + starts + deltas + offsets
    sub = struct.pack(">HHHHHHH", 4, 14 + len(body), 0, seg_count * 2, search * 2,
                      search.bit_length() - 1, seg_count * 2 - search * 2) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def name_table(names):
    records, strings = b"", b""
    for name_id, text in names:
        encoded = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    return struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + strings


def build():
    chars = [" "] + [str(d) for d in range(10)] + ["-"]
    glyphs = [notdef_contours()] + [[] if c == " " else glyph_contours(c) for c in chars]
    mapping = {ord(c): i + 1 for i, c in enumerate(chars)}

    glyf, loca, hmtx, boxes = b"", [0], b"", []
    for contours in glyphs:
        data, box = encode_glyph(contours)
        glyf += data
        loca.append(len(glyf))
        boxes.append(box)
        hmtx += struct.pack(">Hh", ADVANCE, box[0])
    drawn = [b for g, b in zip(glyphs, boxes) if g]
    x_min, y_min = min(b[0] for b in drawn), min(b[1] for b in drawn)
    x_max, y_max = max(b[2] for b in drawn), max(b[3] for b in drawn)
    max_points = max(sum(len(c) for c in g) for g in glyphs)
    max_contours = max(len(g) for g in glyphs)
    count = len(glyphs)

    tables = {
        b"cmap": cmap_table(mapping),
        b"glyf": glyf,
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B,
                             UNITS_PER_EM, 0, 0, x_min, y_min, x_max, y_max, 0, 8, 2, 1, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASCENT, DESCENT, 0, ADVANCE,
                             min(b[0] for b in drawn), min(ADVANCE - b[2] for b in drawn), x_max,
                             1, 0, 0, 0, 0, 0, 0, 0, count),
        b"hmtx": hmtx,
        b"loca": b"".join(struct.pack(">I", o) for o in loca),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, count, max_points, max_contours,
                             0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"name": name_table([(1, "Crystal"), (2, "Regular"), (3, "tessel Crystal"),
                             (4, "Crystal"), (5, "Version 1.0"), (6, "Crystal-Regular")]),
        b"OS/2": struct.pack(">HhHHHhhhhhhhhhhh10sIIII4sHHHhhhHHIIhhHHH",
                             4, ADVANCE, 400, 5, 0, 650, 700, 0, 140, 650, 700, 0, 480, 50, 250, 0,
                             bytes(10), 0, 0, 0, 0, b"TESL", 0x40, 32, 57, ASCENT, DESCENT, 0,
                             ASCENT, -DESCENT, 1, 0, 500, 700, 0, 32, 0),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 1, 0, 0, 0, 0),
    }

    tags = sorted(tables)
    search = 2 ** (len(tags).bit_length() - 1)
    header = struct.pack(">IHHHH", 0x00010000, len(tags), search * 16, search.bit_length() - 1,
                         len(tags) * 16 - search * 16)
    offset = len(header) + 16 * len(tags)
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index(b"head")])
    struct.pack_into(">I", font, head_at + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


if __name__ == "__main__":
    import sys
    with open(sys.argv[1], "wb") as out:
        out.write(build())
