#!/usr/bin/env python3
"""Draws the hello app's pictures and its click effect into Assets/.

The files are committed, so building the app never runs this script; run it again after
changing a picture here (Python 3, standard library only). For your own app, draw pictures in
any editor and save them as PNG; write_snd() below shows how to turn 16-bit samples at
22050 Hz into the .snd effect format that SoundAdd reads.
"""
import math
import os
import struct
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Assets")

# The layout the pictures are drawn for; hello.cpp places them with the same numbers.
SCREEN_W, SCREEN_H = 480, 320
PANEL = (292, 52, 176, 256)  # x, y, width, height of the ball's play area
PANEL_FILL = (0x23, 0x3A, 0x5E)
GRID_DOT = (0x3A, 0x55, 0x80)
PANEL_RIM = (0x4C, 0x6A, 0x9A)
BUTTON_W, BUTTON_H = 150, 48
FIELD_W, FIELD_H = 232, 35
BALL = 56


def write_png(name, width, height, pixels, alpha):
    """pixels: a function (x, y) -> (r, g, b) or (r, g, b, a)."""
    channels = 4 if alpha else 3
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter: flat areas still compress well
        for x in range(width):
            rows.extend(pixels(x, y)[:channels])
    colour_type = 6 if alpha else 2

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(os.path.join(ASSETS, name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def rounded_coverage(x, y, width, height, radius):
    """How much of pixel (x, y) lies inside a rounded rectangle, 0 to 1 (4 x 4 samples)."""
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            cx = min(max(px, radius), width - radius)
            cy = min(max(py, radius), height - radius)
            if (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius:
                inside += 1
    return inside / 16


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def background(x, y):
    # Night-blue to teal, top to bottom.
    sky = mix((0x14, 0x1E, 0x3C), (0x0F, 0x4C, 0x5C), y / (SCREEN_H - 1))
    px, py, pw, ph = PANEL
    cover = rounded_coverage(x - px, y - py, pw, ph, 10)
    if cover == 0:
        return sky
    # The play area: a panel with a thin lighter rim and a dot every 16 pixels.
    inner = rounded_coverage(x - px - 1, y - py - 1, pw - 2, ph - 2, 9)
    fill = GRID_DOT if (x - px) % 16 == 8 and (y - py) % 16 == 8 else PANEL_FILL
    return mix(sky, mix(PANEL_RIM, fill, inner), cover)


def button(fill, rim):
    def pixels(x, y):
        cover = rounded_coverage(x, y, BUTTON_W, BUTTON_H, 12)
        inner = rounded_coverage(x - 3, y - 3, BUTTON_W - 6, BUTTON_H - 6, 9)
        colour = mix(rim, fill, inner)
        if y < BUTTON_H // 2 and inner == 1:
            colour = mix(colour, (255, 255, 255), 0.18)  # a lighter upper half
        return colour + (round(255 * cover),)
    return pixels


def field(x, y):
    cover = rounded_coverage(x, y, FIELD_W, FIELD_H, 7)
    inner = rounded_coverage(x - 2, y - 2, FIELD_W - 4, FIELD_H - 4, 5)
    return mix((0x8A, 0x94, 0xA6), (255, 255, 255), inner) + (round(255 * cover),)


def ball(x, y):
    cover = rounded_coverage(x, y, BALL, BALL, BALL / 2)
    inner = rounded_coverage(x - 3, y - 3, BALL - 6, BALL - 6, BALL / 2 - 3)
    colour = mix((0xB8, 0x2E, 0x3C), (0xFF, 0x6B, 0x6B), inner)
    if math.hypot(x + 0.5 - 19, y + 0.5 - 18) < 7:
        colour = (0xFF, 0xE3, 0xE3)  # the shine
    return colour + (round(255 * cover),)


# IMA ADPCM as the runtime decodes it: predictor and step index start at 0.
STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55,
         60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307,
         337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411,
         1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358,
         5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
         20350, 22385, 24623, 27086, 29794, 32767]
INDEX_ADJUST = [-1, -1, -1, -1, 2, 4, 6, 8]


def adpcm_step(predictor, index, code):
    step = STEPS[index]
    diff = step >> 3
    if code & 4:
        diff += step
    if code & 2:
        diff += step >> 1
    if code & 1:
        diff += step >> 2
    predictor = predictor - diff if code & 8 else predictor + diff
    predictor = min(max(predictor, -32768), 32767)
    return predictor, min(max(index + INDEX_ADJUST[code & 7], 0), 88)


def write_snd(name, samples):
    """A .snd effect: format 1, the number of code bytes, then two 4-bit codes a byte."""
    if len(samples) % 2:
        samples = samples + [samples[-1]]
    predictor, index, codes = 0, 0, []
    for sample in samples:
        # The code whose decoded value comes nearest, tracking the decoder exactly.
        code = min(range(16), key=lambda c: abs(adpcm_step(predictor, index, c)[0] - sample))
        predictor, index = adpcm_step(predictor, index, code)
        codes.append(code)
    data = bytes(codes[i] | (codes[i + 1] << 4) for i in range(0, len(codes), 2))
    with open(os.path.join(ASSETS, name), "wb") as f:
        f.write(struct.pack("<ii", 1, len(data)) + data)


def click():
    """60 ms of a falling tone that dies away: a soft 'pop'."""
    rate, samples, phase = 22050, [], 0.0
    for i in range(rate * 60 // 1000):
        t = i / rate
        phase += 2 * math.pi * (1400 - 9000 * t) / rate
        samples.append(round(12000 * math.exp(-t * 60) * math.sin(phase)))
    return samples


def main():
    os.makedirs(ASSETS, exist_ok=True)
    write_png("background.png", SCREEN_W, SCREEN_H, background, alpha=False)
    # ButtonAdd("button", ...) loads button1.png (normal) and button2.png (pressed).
    write_png("button1.png", BUTTON_W, BUTTON_H,
              button((0xF5, 0x9E, 0x0B), (0xA8, 0x5A, 0x00)), alpha=True)
    write_png("button2.png", BUTTON_W, BUTTON_H,
              button((0xC9, 0x6F, 0x05), (0x7A, 0x40, 0x00)), alpha=True)
    write_png("field.png", FIELD_W, FIELD_H, field, alpha=True)
    write_png("ball.png", BALL, BALL, ball, alpha=True)
    write_snd("click.snd", click())


if __name__ == "__main__":
    main()
