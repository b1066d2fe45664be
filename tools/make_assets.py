"""Makes every asset of tessel: under res/ the game's background, the fifteen
pieces, the title and help picture, the window's icon and the counter font; dist/tessel.png and
dist/tessel-128.png, the icon at 48 and 128 pixels; web/icon-192.png and
web/icon-512.png, the same for the web page.
The pictures are written in the display's own format, 16-bit RGB 5-6-5 BMPs,
dithered from the full-colour drawing so that gradients do not band.

Run with Debian's Python and Pillow (python3-pil) and DejaVu fonts
(fonts-dejavu-core); scripts/assets installs them and runs this.
The names of the actions come from dist/controls.tsv.
The same inputs give the same bytes on every run.
"""
import math
import os
import struct
import sys

import PIL
from PIL import Image, ImageDraw, ImageFont

import segment_font
from controls import controls

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
RES = os.path.join(ROOT, "res")
DEJAVU = "/usr/share/fonts/truetype/dejavu/"

CELL, PITCH, ORIGIN = 56, 58, 6  # piece size, grid pitch, first cell's corner
PANEL_X = 244                    # the right-hand panel starts here
COUNTER_X, COUNTER_Y = 249, 8    # where the game draws its counter


def font(size, bold=True):
    return ImageFont.truetype(DEJAVU + ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"), size)


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def puzzle_picture(size):
    """A sunset over hills and a lake: one picture with regions a player can tell apart."""
    img = Image.new("RGB", (size, size))
    px = img.load()
    horizon = size * 0.62
    sun_x, sun_y, sun_r = size * 0.68, size * 0.42, size * 0.12
    for y in range(size):
        for x in range(size):
            if y < horizon:
                t = y / horizon
                colour = lerp((28, 32, 96), (250, 140, 70), t) if t < 0.8 else lerp((250, 140, 70), (255, 205, 120), (t - 0.8) / 0.2)
                d = math.hypot(x - sun_x, y - sun_y)
                if d < sun_r:
                    colour = (255, 236, 150)
                elif d < sun_r * 1.6:
                    colour = lerp((255, 220, 130), colour, (d - sun_r) / (sun_r * 0.6))
            else:
                t = (y - horizon) / (size - horizon)
                colour = lerp((70, 90, 150), (20, 40, 80), t)
                if abs(x - sun_x) < sun_r * (1.0 - t) and int(y) % 4 < 2:
                    colour = lerp(colour, (255, 200, 120), 0.6)
            px[x, y] = colour
    draw = ImageDraw.Draw(img)
    far = [(0, horizon)] + [(x, horizon - size * (0.10 + 0.07 * math.sin(x / size * 7.0 + 1.0))) for x in range(0, size + 1, 4)] + [(size, horizon)]
    draw.polygon(far, fill=(92, 60, 110))
    near = [(0, horizon)] + [(x, horizon - size * (0.04 + 0.05 * math.sin(x / size * 11.0 + 4.0)) * (1 - x / size * 0.5)) for x in range(0, size + 1, 4)] + [(size, horizon)]
    draw.polygon(near, fill=(46, 36, 70))
    for i, (bx, by) in enumerate([(0.18, 0.16), (0.30, 0.22), (0.42, 0.13)]):
        cx, cy, w = bx * size, by * size, size * 0.035
        draw.line([(cx - w, cy - w * 0.5), (cx, cy), (cx + w, cy - w * 0.5)], fill=(30, 20, 40), width=2)
    return img


def number_badge(piece, number):
    draw = ImageDraw.Draw(piece)
    text = str(number)
    f = font(11)
    box = draw.textbbox((0, 0), text, font=f)
    w, h = box[2] - box[0], box[3] - box[1]
    draw.rounded_rectangle([2, 2, 2 + w + 7, 2 + h + 6], radius=4, fill=(20, 20, 30), outline=(255, 255, 255))
    draw.text((6 - box[0], 5 - box[1]), text, font=f, fill=(255, 255, 255))


def make_pieces(picture):
    pieces = []
    for n in range(1, 16):
        row, column = divmod(n - 1, 4)
        piece = picture.crop((column * PITCH, row * PITCH, column * PITCH + CELL, row * PITCH + CELL))
        number_badge(piece, n)
        draw = ImageDraw.Draw(piece)
        draw.rectangle([0, 0, CELL - 1, CELL - 1], outline=(250, 250, 240))
        pieces.append(piece)
    return pieces


def panel_text(draw, y, heading, handheld, key):
    draw.text((PANEL_X + 6, y), heading, font=font(10), fill=(235, 235, 235))
    detail = "%s / %s" % (handheld, key)
    small = font(9, bold=False)
    # What does not fit beside the board takes a second line.
    lines = [detail] if draw.textlength(detail, font=small) <= 318 - PANEL_X - 10 else [handheld + " /", key]
    for i, line in enumerate(lines):
        draw.text((PANEL_X + 10, y + 12 + 10 * i), line, font=small, fill=(170, 190, 220))


def make_background():
    img = Image.new("RGB", (320, 240), (38, 42, 58))
    draw = ImageDraw.Draw(img)
    # the well behind the board: dark, with a lighter grout between the cells
    draw.rectangle([2, 2, 239, 239], fill=(18, 20, 28), outline=(90, 96, 120))
    for i in range(4):
        for j in range(4):
            x, y = ORIGIN + PITCH * i, ORIGIN + PITCH * j
            draw.rectangle([x, y, x + CELL - 1, y + CELL - 1], fill=(28, 30, 42), outline=(48, 52, 70))
    # the counter's field: dark enough for green and for white digits
    draw.rounded_rectangle([PANEL_X + 1, 3, 317, 33], radius=4, fill=(8, 10, 12), outline=(90, 96, 120))
    draw.text((PANEL_X + 20, 37), "MOVES", font=font(10), fill=(120, 200, 120))
    draw.line([(PANEL_X + 4, 54), (314, 54)], fill=(90, 96, 120))
    for i, (action, handheld, key, _) in enumerate(controls()):
        panel_text(draw, 60 + i * 35, action.upper(), handheld, key)
    return img


def make_title(picture):
    img = Image.new("RGB", (320, 240), (30, 34, 52))
    draw = ImageDraw.Draw(img)
    for y in range(240):
        draw.line([(0, y), (319, y)], fill=lerp((44, 40, 90), (16, 18, 30), y / 239))
    title = font(38)
    draw.text((14, 8), "tessel", font=title, fill=(255, 214, 120))
    draw.text((16, 54), "a sliding-tile puzzle", font=font(11, bold=False), fill=(200, 205, 230))
    # a small view of the puzzle, solved, with its hole in the last cell
    thumb = picture.resize((116, 116), Image.LANCZOS)
    draw.rectangle([16, 78, 16 + 119, 78 + 119], fill=(12, 14, 20))
    img.paste(thumb, (18, 80))
    draw.rectangle([18 + 87, 80 + 87, 18 + 115, 80 + 115], fill=(12, 14, 20))
    for k in range(1, 4):
        draw.line([(18 + 29 * k, 80), (18 + 29 * k, 195)], fill=(12, 14, 20))
        draw.line([(18, 80 + 29 * k), (133, 80 + 29 * k)], fill=(12, 14, 20))
    x = 150
    draw.text((x, 16), "handheld", font=font(10), fill=(255, 214, 120))
    draw.text((x + 86, 16), "keyboard", font=font(10), fill=(255, 214, 120))
    for i, (what, pad, key, _) in enumerate(controls()):
        y = 40 + i * 26
        draw.text((x, y), what, font=font(11), fill=(235, 235, 235))
        draw.text((x, y + 12), pad, font=font(9, bold=False), fill=(170, 190, 220))
        draw.text((x + 86, y + 12), key, font=font(9, bold=False), fill=(170, 190, 220))
    draw.text((150, 176), "Put the pieces back", font=font(10, bold=False), fill=(200, 205, 230))
    draw.text((150, 189), "in order, 1 to 15.", font=font(10, bold=False), fill=(200, 205, 230))
    # The same picture is the title and the help screen: from the title a button
    # starts a game, from help it goes back to the game that waits behind it.
    banner = "press any button to go on"
    f = font(14)
    box = draw.textbbox((0, 0), banner, font=f)
    draw.text(((320 - (box[2] - box[0])) // 2, 214), banner, font=f, fill=(255, 255, 255))
    return img


def make_icon(picture, size=48):
    """The launcher icon: the puzzle picture on a 3x3 board with its hole."""
    icon = picture.resize((size, size), Image.LANCZOS)
    draw = ImageDraw.Draw(icon)
    step = size // 3
    draw.rectangle([2 * step, 2 * step, size - 1, size - 1], fill=(18, 20, 28))
    for k in range(1, 3):
        draw.line([(k * step, 0), (k * step, size - 1)], fill=(18, 20, 28))
        draw.line([(0, k * step), (size - 1, k * step)], fill=(18, 20, 28))
    draw.rectangle([0, 0, size - 1, size - 1], outline=(250, 250, 240))
    return icon


def dithered_565(img):
    """The picture as 5-6-5 pixel values, row by row, by Floyd-Steinberg error diffusion."""
    w, h = img.size
    source = img.convert("RGB").load()
    levels = (31, 63, 31)
    # the error carried to this row and the next, per channel
    here = [[0.0] * (w + 2) for _ in range(3)]
    out = []
    for y in range(h):
        below = [[0.0] * (w + 2) for _ in range(3)]
        row = []
        for x in range(w):
            value = 0
            for c, top in enumerate(levels):
                wanted = min(255.0, max(0.0, source[x, y][c] + here[c][x + 1]))
                q = int(wanted * top / 255 + 0.5)
                error = wanted - q * 255 / top
                here[c][x + 2] += error * 7 / 16
                below[c][x] += error * 3 / 16
                below[c][x + 1] += error * 5 / 16
                below[c][x + 2] += error * 1 / 16
                value = (value << (6 if c == 1 else 5)) | q
            row.append(value)
        out.append(row)
        here = below
    return out


def save_bmp_565(img, path):
    """A BMP with BI_BITFIELDS masks for RGB 5-6-5, bottom row first."""
    w, h = img.size
    rows = dithered_565(img)
    stride = (w * 2 + 3) // 4 * 4
    pixels = b"".join(struct.pack("<%dH" % w, *row) + b"\0" * (stride - 2 * w) for row in reversed(rows))
    offset = 14 + 40 + 12
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 16, 3, len(pixels), 2835, 2835, 0, 0)
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    with open(path, "wb") as out:
        out.write(header + info + masks + pixels)


def main():
    if sys.argv[1:] == ["--check"]:
        # Only whether the assets can be made here: Pillow, and the fonts the pictures' words are set in.
        try:
            for bold in (False, True):
                font(12, bold)
        except OSError as error:
            print("tessel: the assets cannot be made here: %s" % error, file=sys.stderr)
            return 1
        print("tessel: the assets can be made here (Pillow %s, DejaVu's fonts)" % PIL.__version__)
        return 0
    os.makedirs(os.path.join(RES, "about"), exist_ok=True)
    picture = puzzle_picture(4 * PITCH)
    # PNG keeps no time stamp unless asked to, so the bytes stay the same
    make_icon(picture).save(os.path.join(ROOT, "dist", "tessel.png"), optimize=False)
    make_icon(picture, 128).save(os.path.join(ROOT, "dist", "tessel-128.png"), optimize=False)
    # The web page's icons: the sizes that browsers ask an installable page for.
    for size in (192, 512):
        make_icon(picture, size).save(os.path.join(ROOT, "web", "icon-%d.png" % size), optimize=False)
    for n, piece in enumerate(make_pieces(picture), start=1):
        save_bmp_565(piece, os.path.join(RES, "%02d.bmp" % n))
    save_bmp_565(make_background(), os.path.join(RES, "back.bmp"))
    save_bmp_565(make_title(picture), os.path.join(RES, "about", "back.bmp"))
    # The desktop window's icon, the size window managers ask for most.
    make_icon(picture, 32).convert("RGB").save(os.path.join(RES, "icon.bmp"))
    with open(os.path.join(RES, "crystal.ttf"), "wb") as out:
        out.write(segment_font.build())
    return 0


if __name__ == "__main__":
    sys.exit(main())
