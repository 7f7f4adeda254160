#!/usr/bin/env python3
"""Writes the image tool's sample pair: screenshot_v1.png and screenshot_v2.png.

A plain mock of an application window (640 x 400) drawn with rectangles; the second
version changes a button's colour, moves a card, adds a badge and shortens a text line.
Run from anywhere: python3 make_image_samples.py
"""
import os
import struct
import zlib

W, H = 640, 400


def canvas(colour):
    return [[colour] * W for _ in range(H)]


def rect(px, x, y, w, h, colour):
    for row in range(max(0, y), min(H, y + h)):
        line = px[row]
        for col in range(max(0, x), min(W, x + w)):
            line[col] = colour


def text_line(px, x, y, w, colour):
    # Words as short bars with gaps.
    at = x
    word = 0
    while at < x + w:
        length = 18 + (word * 13) % 27
        rect(px, at, y, min(length, x + w - at), 6, colour)
        at += length + 7
        word += 1


def draw(version):
    px = canvas((244, 246, 250))
    rect(px, 0, 0, W, 44, (32, 41, 64))  # title bar
    rect(px, 16, 16, 90, 12, (235, 238, 245))
    rect(px, 0, 44, 150, H - 44, (226, 231, 240))  # sidebar
    for i in range(6):
        rect(px, 16, 68 + i * 34, 110, 10, (120, 130, 150))
    card_x = 180 if version == 1 else 196
    rect(px, card_x, 70, 200, 120, (255, 255, 255))
    rect(px, card_x + 16, 86, 120, 12, (40, 48, 70))
    for i in range(4):
        text_line(px, card_x + 16, 112 + i * 14, 160 if i < 3 else 90, (140, 148, 165))
    rect(px, 410, 70, 200, 120, (255, 255, 255))
    rect(px, 426, 86, 100, 12, (40, 48, 70))
    for i in range(4):
        width = 160 if (version == 1 or i != 2) else 70
        text_line(px, 426, 112 + i * 14, width, (140, 148, 165))
    button = (46, 110, 230) if version == 1 else (220, 70, 60)
    rect(px, 180, 220, 140, 36, button)
    rect(px, 205, 234, 90, 8, (255, 255, 255))
    rect(px, 180, 290, 430, 80, (255, 255, 255))
    for i in range(3):
        text_line(px, 196, 306 + i * 18, 390, (150, 158, 175))
    if version == 2:
        rect(px, 560, 12, 56, 20, (240, 180, 40))  # new badge
        rect(px, 570, 19, 36, 6, (60, 40, 0))
    return px


def png(px):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for version in (1, 2):
        with open(os.path.join(here, f"screenshot_v{version}.png"), "wb") as out:
            out.write(png(draw(version)))
