#!/usr/bin/env python3
"""Draws the animation of the welcome and about windows and writes it as an
animated GIF: a plan sheet on which the parcels of a land-use plan are
coloured in one after the other, framed by the dashed boundary of the plan's
area. Standard library only, so the build needs nothing beyond python3.

    make_orlo_animation.py OUTPUT.gif
"""
import struct
import sys

WIDTH, HEIGHT = 320, 200
FRAMES = 24
DELAY_CS = 12  # hundredths of a second per frame

# Palette: background, paper, grid, then the plan colours of the parcels.
PALETTE = [
    (0, 0, 0),          # 0 transparent
    (250, 248, 240),    # 1 paper
    (200, 200, 200),    # 2 grid
    (40, 40, 40),       # 3 lines
    (230, 90, 80),      # 4 residential
    (190, 130, 80),     # 5 mixed
    (150, 150, 160),    # 6 commercial
    (110, 180, 90),     # 7 green
    (90, 150, 220),     # 8 water
    (240, 220, 90),     # 9 traffic
    (120, 60, 150),     # 10 boundary
]
while len(PALETTE) < 16:
    PALETTE.append((0, 0, 0))

COLS, ROWS = 6, 4
SHEET = (20, 14, 300, 186)
PARCEL_COLOURS = [4, 4, 5, 9, 7, 8, 4, 5, 5, 9, 7, 8, 6, 6, 5, 9, 4, 7, 6, 6, 9, 9, 4, 7]
ORDER = [0, 7, 14, 21, 1, 8, 15, 22, 2, 9, 16, 23, 3, 10, 17, 4, 11, 18, 5, 12, 19, 6, 13, 20]


def frame(number):
    px = bytearray(WIDTH * HEIGHT)
    x0, y0, x1, y1 = SHEET
    for y in range(y0, y1):
        row = y * WIDTH
        for x in range(x0, x1):
            px[row + x] = 1
    cw = (x1 - x0) // COLS
    ch = (y1 - y0) // ROWS
    shown = set(ORDER[: number + 1])
    for index in range(COLS * ROWS):
        c, r = index % COLS, index // COLS
        px0, py0 = x0 + c * cw, y0 + r * ch
        colour = PARCEL_COLOURS[index] if index in shown else 1
        for y in range(py0 + 3, py0 + ch - 3):
            for x in range(px0 + 3, px0 + cw - 3):
                # hatch the green and water parcels as a plan does
                if colour in (7, 8) and (x + y) % 6 == 0:
                    px[y * WIDTH + x] = 3
                else:
                    px[y * WIDTH + x] = colour
        for x in range(px0, px0 + cw):
            px[py0 * WIDTH + x] = 2
        for y in range(py0, py0 + ch):
            px[y * WIDTH + px0] = 2
    # the boundary of the plan's area, its dashes running round the sheet
    perimeter = []
    for x in range(x0, x1):
        perimeter.append((x, y0))
    for y in range(y0, y1):
        perimeter.append((x1 - 1, y))
    for x in range(x1 - 1, x0 - 1, -1):
        perimeter.append((x, y1 - 1))
    for y in range(y1 - 1, y0 - 1, -1):
        perimeter.append((x0, y))
    shift = number * 4
    for i, (x, y) in enumerate(perimeter):
        if (i + shift) % 16 < 10:
            for d in (-1, 0, 1):
                xx, yy = (x + d, y) if x in (x0, x1 - 1) else (x, y + d)
                if 0 <= xx < WIDTH and 0 <= yy < HEIGHT:
                    px[yy * WIDTH + xx] = 10
    return bytes(px)


def lzw(pixels, min_code_size=4):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    size = min_code_size + 1
    table = {bytes([i]): i for i in range(clear)}
    next_code = end + 1
    emit(clear, size)
    current = b""
    for value in pixels:
        candidate = current + bytes([value])
        if candidate in table:
            current = candidate
            continue
        emit(table[current], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {bytes([i]): i for i in range(clear)}
            next_code = end + 1
            size = min_code_size + 1
        current = bytes([value])
    if current:
        emit(table[current], size)
    emit(end, size)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i : i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def main():
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF3, 0, 0)  # global table of 16 colours
    for r, g, b in PALETTE:
        gif += bytes((r, g, b))
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # repeat for ever
    for number in range(FRAMES):
        delay = DELAY_CS * 8 if number == FRAMES - 1 else DELAY_CS
        gif += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x05, delay, 0, 0)  # index 0 transparent
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
        gif += b"\x04" + sub_blocks(lzw(frame(number)))
    gif += b"\x3B"
    with open(sys.argv[1], "wb") as f:
        f.write(gif)


if __name__ == "__main__":
    main()
