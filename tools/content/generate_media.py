#!/usr/bin/env python3
"""Generates the content pack's sprites and clips.

Every PNG and WAV that the content files under content/ name ("sprites/..."
and "clips/..." fields) is drawn or synthesised here from its path alone, so
the output is the same on every machine: run it after adding or renaming a
picture or a clip in the content, and commit what it writes.

    python3 tools/content/generate_media.py [--content DIR] [--check]

--check writes nothing and fails when a file on disk differs from what the
generator makes (or is missing). Python 3 standard library only.

Art by folder:
  sprites/cassettes/<grade>.png   a cassette in the grade's colours (silver,
                                  gold, diamond, lost), its grade on the label
  sprites/letters/<name>.png      a sealed envelope
  sprites/icons/<item>.png        a wardrobe item's icon (see ICONS)
  sprites/achievements/<motif>-<tier>.png
                                  an achievement's medal: a ribbon and a
                                  bronze, silver or gold disc with the motif
                                  (see MEDAL_MOTIFS)
  sprites/portraits/<name>.png    a character's portrait, colours from the name
  sprites/trails/<trail>-<n>.png  a landmark scene, motif picked by n
  clips/video/<name>.png          the picture of a video clip: a city scene
                                  (see CLIP_SCENES) under a caption band
  clips/tracks/<name>.wav         a short melody in a maqam-like scale
  clips/voice/<name>.wav          a speaking-voice murmur, pitch from the name
"""

import argparse
import hashlib
import json
import math
import os
import random
import struct
import sys
import wave
import zlib

# ---------------------------------------------------------------- drawing


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(colour) for _ in range(width * height)]

    def blend(self, x, y, colour):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = colour if len(colour) == 4 else (*colour, 255)
        p = self.px[y * self.w + x]
        alpha = a / 255.0
        for i, c in enumerate((r, g, b)):
            p[i] = int(round(p[i] * (1 - alpha) + c * alpha))
        p[3] = max(p[3], a)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.blend(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(max(0, int(cy - ry)), min(self.h, int(cy + ry) + 1)):
            for x in range(max(0, int(cx - rx)), min(self.w, int(cx + rx) + 1)):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.blend(x, y, colour)

    def circle(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def polygon(self, points, colour):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(len(points)):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(max(0, int(round(xs[k]))), min(self.w, int(round(xs[k + 1])))):
                    self.blend(x, y, colour)

    def rounded(self, x0, y0, x1, y1, r, colour):
        self.rect(x0 + r, y0, x1 - r, y1, colour)
        self.rect(x0, y0 + r, x0 + r, y1 - r, colour)
        self.rect(x1 - r, y0 + r, x1, y1 - r, colour)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            for y in range(int(cy - r), int(cy + r) + 1):
                for x in range(int(cx - r), int(cx + r) + 1):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                        inside_x = x0 <= x < x1 and y0 <= y < y1
                        corner = (x < x0 + r or x >= x1 - r) and (y < y0 + r or y >= y1 - r)
                        if inside_x and corner:
                            self.blend(x, y, colour)

    def line(self, xa, ya, xb, yb, width, colour):
        steps = int(max(abs(xb - xa), abs(yb - ya))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.circle(xa + (xb - xa) * t, ya + (yb - ya) * t, width / 2.0, colour)

    def text(self, x, y, text, scale, colour):
        for ch in text.upper():
            glyph = FONT.get(ch)
            if glyph:
                for row, bits in enumerate(glyph):
                    for col in range(5):
                        if bits & (1 << (4 - col)):
                            self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale,
                                      y + (row + 1) * scale, colour)
            x += 6 * scale

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(self.px[y * self.w + x])

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def text_width(text, scale):
    return len(text) * 6 * scale - scale


# 5x7 capitals, one row per number (bit 4 = left column).
FONT = {
    "A": [14, 17, 17, 31, 17, 17, 17], "B": [30, 17, 17, 30, 17, 17, 30],
    "C": [14, 17, 16, 16, 16, 17, 14], "D": [30, 17, 17, 17, 17, 17, 30],
    "E": [31, 16, 16, 30, 16, 16, 31], "F": [31, 16, 16, 30, 16, 16, 16],
    "G": [14, 17, 16, 23, 17, 17, 15], "H": [17, 17, 17, 31, 17, 17, 17],
    "I": [14, 4, 4, 4, 4, 4, 14], "J": [7, 2, 2, 2, 2, 18, 12],
    "K": [17, 18, 20, 24, 20, 18, 17], "L": [16, 16, 16, 16, 16, 16, 31],
    "M": [17, 27, 21, 21, 17, 17, 17], "N": [17, 17, 25, 21, 19, 17, 17],
    "O": [14, 17, 17, 17, 17, 17, 14], "P": [30, 17, 17, 30, 16, 16, 16],
    "Q": [14, 17, 17, 17, 21, 18, 13], "R": [30, 17, 17, 30, 20, 18, 17],
    "S": [15, 16, 16, 14, 1, 1, 30], "T": [31, 4, 4, 4, 4, 4, 4],
    "U": [17, 17, 17, 17, 17, 17, 14], "V": [17, 17, 17, 17, 17, 10, 4],
    "W": [17, 17, 17, 21, 21, 21, 10], "X": [17, 17, 10, 4, 10, 17, 17],
    "Y": [17, 17, 10, 4, 4, 4, 4], "Z": [31, 1, 2, 4, 8, 16, 31],
    " ": [0, 0, 0, 0, 0, 0, 0],
}


def seeded(name):
    return random.Random(int(hashlib.sha256(name.encode("utf-8")).hexdigest()[:16], 16))


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (255,)


# ---------------------------------------------------------------- sprites

GRADES = {
    "silver": ((176, 182, 192), (226, 230, 236), "SILVER"),
    "gold": ((201, 151, 40), (247, 211, 96), "GOLD"),
    "diamond": ((62, 148, 196), (170, 230, 250), "DIAMOND"),
    "lost": ((110, 62, 130), (214, 160, 232), "LOST"),
}


def draw_cassette(stem):
    body, light, label = GRADES[stem]
    c = Canvas(256, 160)
    c.rounded(4, 8, 252, 152, 14, shade(body, 0.55))
    c.rounded(10, 14, 246, 146, 10, body + (255,))
    c.rounded(28, 24, 228, 98, 6, light + (255,))
    c.text(128 - text_width(label, 4) // 2, 32, label, 4, shade(body, 0.45))
    c.rounded(70, 66, 186, 94, 12, (40, 36, 34, 255))
    for cx in (98, 158):
        c.circle(cx, 80, 11, (236, 230, 220, 255))
        c.circle(cx, 80, 5, (40, 36, 34, 255))
    c.polygon([(60, 146), (76, 114), (180, 114), (196, 146)], shade(body, 0.75))
    for cx in (92, 164):
        c.circle(cx, 132, 6, shade(body, 0.4))
    if stem == "diamond":
        c.polygon([(214, 110), (226, 100), (238, 110), (226, 128)], (255, 255, 255, 230))
    return c


def draw_letter(stem):
    c = Canvas(256, 180)
    paper, edge = (240, 226, 196, 255), (176, 150, 110, 255)
    c.rect(12, 24, 244, 168, edge)
    c.rect(16, 28, 240, 164, paper)
    c.polygon([(16, 28), (240, 28), (128, 104)], (228, 210, 172, 255))
    c.line(16, 28, 128, 104, 3, edge)
    c.line(240, 28, 128, 104, 3, edge)
    c.line(16, 164, 104, 96, 2, (210, 190, 150, 255))
    c.line(240, 164, 152, 96, 2, (210, 190, 150, 255))
    c.circle(128, 104, 20, (168, 34, 40, 255))
    c.circle(128, 104, 12, (196, 60, 60, 255))
    c.polygon([(120, 104), (128, 94), (136, 104), (128, 114)], (140, 24, 32, 255))
    return c


ICON_BACKGROUND = (250, 244, 232, 255)


def icon_fez(c):
    c.polygon([(38, 104), (90, 104), (82, 40), (46, 40)], (184, 30, 40, 255))
    c.ellipse(64, 40, 18, 6, (150, 20, 30, 255))
    c.line(64, 38, 94, 58, 4, (30, 30, 30, 255))
    c.circle(96, 64, 7, (30, 30, 30, 255))


def icon_sunglasses(c):
    for cx in (42, 86):
        c.ellipse(cx, 66, 20, 16, (30, 34, 44, 255))
        c.ellipse(cx - 6, 60, 6, 4, (120, 140, 170, 200))
    c.line(60, 60, 68, 60, 5, (30, 34, 44, 255))
    c.line(22, 60, 10, 54, 4, (30, 34, 44, 255))
    c.line(106, 60, 118, 54, 4, (30, 34, 44, 255))


def icon_scarf(c):
    c.rounded(22, 30, 106, 58, 12, (46, 120, 110, 255))
    c.polygon([(70, 50), (96, 50), (90, 112), (66, 112)], (46, 120, 110, 255))
    for y in (70, 86, 102):
        c.rect(68, y, 92, y + 5, (240, 200, 90, 255))


def icon_backpack(c):
    c.rounded(30, 30, 98, 112, 16, (150, 96, 52, 255))
    c.rounded(40, 64, 88, 104, 8, (120, 74, 40, 255))
    c.rounded(48, 18, 80, 34, 6, (100, 62, 34, 255))
    c.rect(40, 80, 88, 84, (230, 190, 120, 255))


def icon_bracelet(c):
    c.ellipse(64, 64, 40, 30, (210, 170, 60, 255))
    c.ellipse(64, 64, 30, 20, ICON_BACKGROUND)
    for i in range(8):
        a = i * math.pi / 4
        c.circle(64 + 35 * math.cos(a), 64 + 25 * math.sin(a), 5, (60, 150, 200, 255))


def icon_lantern(c):
    c.polygon([(64, 10), (80, 30), (48, 30)], (120, 90, 40, 255))
    c.polygon([(44, 30), (84, 30), (92, 90), (36, 90)], (196, 150, 60, 255))
    c.polygon([(52, 38), (76, 38), (82, 84), (46, 84)], (255, 220, 120, 255))
    for x in (58, 64, 70):
        c.line(x, 40, x, 82, 2, (196, 150, 60, 255))
    c.rect(40, 90, 88, 100, (120, 90, 40, 255))
    c.polygon([(52, 100), (76, 100), (64, 116)], (120, 90, 40, 255))


def icon_teapot(c):
    c.ellipse(60, 76, 32, 28, (200, 204, 210, 255))
    c.polygon([(42, 52), (78, 52), (70, 36), (50, 36)], (180, 184, 190, 255))
    c.circle(60, 32, 6, (150, 154, 160, 255))
    c.polygon([(88, 72), (118, 48), (122, 54), (92, 86)], (180, 184, 190, 255))
    c.ellipse(28, 76, 8, 16, ICON_BACKGROUND)
    c.line(28, 62, 22, 90, 5, (150, 154, 160, 255))
    c.rect(36, 100, 84, 108, (150, 154, 160, 255))


def icon_babouche(c):
    c.ellipse(64, 84, 50, 20, (226, 180, 40, 255))
    c.polygon([(14, 84), (40, 60), (80, 62), (60, 84)], (200, 150, 30, 255))
    c.ellipse(78, 84, 30, 10, (150, 100, 20, 255))


ICONS = {
    "fez": icon_fez, "sunglasses": icon_sunglasses, "scarf": icon_scarf,
    "backpack": icon_backpack, "bracelet": icon_bracelet, "lantern": icon_lantern,
    "teapot": icon_teapot, "babouche": icon_babouche,
}


def draw_icon(stem):
    c = Canvas(128, 128)
    c.circle(64, 64, 62, ICON_BACKGROUND)
    ICONS[stem](c)
    return c


# Achievement medals: "<motif>-<tier>".
MEDAL_TIERS = {
    "bronze": ((150, 92, 48), (214, 150, 96)),
    "silver": ((140, 146, 156), (222, 226, 232)),
    "gold": ((190, 140, 30), (250, 214, 100)),
}
MEDAL_INK = (60, 44, 36, 255)


def motif_cassette(c):
    c.rounded(40, 66, 88, 98, 5, MEDAL_INK)
    c.circle(54, 80, 5, (250, 244, 232, 255))
    c.circle(74, 80, 5, (250, 244, 232, 255))


def motif_letter(c):
    c.rect(40, 66, 88, 100, (250, 244, 232, 255))
    c.line(40, 66, 64, 86, 3, MEDAL_INK)
    c.line(88, 66, 64, 86, 3, MEDAL_INK)
    c.circle(64, 88, 5, (184, 30, 40, 255))


def motif_lost(c):
    motif_cassette(c)
    c.line(38, 62, 90, 102, 4, (184, 30, 40, 255))


def motif_trail(c):
    points = [(40, 100), (52, 86), (66, 92), (78, 74), (86, 66)]
    for a, b in zip(points, points[1:]):
        c.line(a[0], a[1], b[0], b[1], 4, MEDAL_INK)
    c.polygon([(80, 54), (94, 54), (87, 70)], (184, 30, 40, 255))


def motif_hunt(c):
    c.circle(60, 80, 16, MEDAL_INK)
    c.circle(60, 80, 10, (250, 244, 232, 255))
    c.line(72, 92, 86, 106, 6, MEDAL_INK)


def motif_minigame(c):
    for x in (44, 64, 84):
        c.polygon([(x - 9, 100), (x + 9, 100), (x + 5, 74), (x - 5, 74)], MEDAL_INK)
    c.circle(64, 104, 4, (184, 30, 40, 255))


def motif_wardrobe(c):
    c.polygon([(44, 100), (84, 100), (78, 70), (50, 70)], (184, 30, 40, 255))
    c.ellipse(64, 70, 14, 5, (150, 20, 30, 255))
    c.line(64, 68, 80, 80, 3, MEDAL_INK)


MEDAL_MOTIFS = {
    "cassette": motif_cassette, "letter": motif_letter, "lost": motif_lost,
    "trail": motif_trail, "hunt": motif_hunt, "minigame": motif_minigame,
    "wardrobe": motif_wardrobe,
}


def draw_medal(stem):
    motif, tier = stem.rsplit("-", 1)
    dark, light = MEDAL_TIERS[tier]
    c = Canvas(128, 128)
    c.polygon([(34, 4), (56, 4), (70, 50), (48, 50)], (46, 120, 110, 255))
    c.polygon([(94, 4), (72, 4), (58, 50), (80, 50)], (36, 96, 150, 255))
    c.circle(64, 82, 44, dark + (255,))
    c.circle(64, 82, 38, light + (255,))
    MEDAL_MOTIFS[motif](c)
    return c


def draw_portrait(stem):
    rnd = seeded("portrait:" + stem)
    skins = [(241, 204, 170), (214, 168, 128), (176, 124, 88), (128, 86, 60)]
    hairs = [(40, 30, 24), (90, 56, 30), (20, 20, 24), (140, 90, 50)]
    backs = [(64, 120, 170), (190, 90, 70), (70, 150, 110), (150, 100, 170)]
    skin, hair, back = rnd.choice(skins), rnd.choice(hairs), rnd.choice(backs)
    c = Canvas(256, 256, back + (255,))
    c.ellipse(128, 250, 96, 70, shade(back, 0.6))
    c.rect(112, 160, 144, 200, skin + (255,))
    c.ellipse(128, 112, 62, 74, hair + (255,))
    c.ellipse(128, 124, 50, 60, skin + (255,))
    c.rect(78, 58, 178, 92, hair + (255,))
    for ex in (108, 148):
        c.ellipse(ex, 118, 7, 5, (255, 255, 255, 255))
        c.circle(ex, 118, 3, (30, 24, 20, 255))
    c.line(114, 152, 142, 152, 4, (150, 70, 60, 255))
    c.text(128 - text_width(stem, 4) // 2, 216, stem, 4, (255, 255, 255, 255))
    return c


def draw_trail(stem):
    base, _, number = stem.rpartition("-")
    rnd = seeded("trail:" + base)
    sky = rnd.choice([(120, 180, 226), (244, 170, 110), (150, 200, 220), (246, 206, 140)])
    ground = rnd.choice([(196, 120, 80), (214, 176, 120), (170, 110, 80), (226, 200, 150)])
    c = Canvas(480, 270)
    for y in range(270):
        t = y / 270.0
        c.rect(0, y, 480, y + 1, tuple(int(s * (1 - 0.3 * t)) for s in sky) + (255,))
    c.circle(400, 60, 30, (255, 236, 170, 255))
    c.rect(0, 200, 480, 270, ground + (255,))
    motif = int(number) % 3
    wall = shade(ground, 0.8)
    if motif == 1:  # minaret
        c.rect(200, 60, 260, 200, wall)
        c.rect(192, 50, 268, 64, shade(ground, 0.6))
        c.rect(218, 24, 242, 50, wall)
        c.circle(230, 18, 8, (230, 190, 60, 255))
        for y in (90, 130, 170):
            c.rounded(220, y, 240, y + 20, 8, shade(ground, 0.5))
    elif motif == 2:  # gate
        c.rect(120, 90, 360, 200, wall)
        c.ellipse(240, 150, 56, 60, shade(sky, 0.9))
        c.rect(184, 150, 296, 200, shade(sky, 0.9))
        for x in range(120, 360, 30):
            c.rect(x, 76, x + 16, 90, wall)
    else:  # sea and palms
        c.rect(0, 176, 480, 206, (40, 120, 170, 255))
        for x in range(0, 480, 40):
            c.ellipse(x + 20, 178, 18, 4, (220, 240, 250, 255))
        for px in (90, 380):
            c.line(px, 210, px + 10, 110, 8, (120, 80, 50, 255))
            for a in range(5):
                ang = math.pi * (0.9 + a * 0.3)
                c.line(px + 10, 110, px + 10 + 48 * math.cos(ang), 110 + 24 * math.sin(ang) + 10, 6,
                       (60, 140, 70, 255))
    c.text(16, 236, base.replace("-", " "), 3, (255, 255, 255, 255))
    return c


def clip_palm(c, x, base, lean, top, fronds, first, step, reach, leaf):
    """A palm from (x, base) up to its crown at (x + lean, top); its fronds
    fan out from the angle first * pi in steps of step * pi."""
    c.line(x, base, x + lean, top, 8, (110, 74, 46, 255))
    for a in range(fronds):
        ang = math.pi * (first + a * step)
        c.line(x + lean, top, x + lean + reach * math.cos(ang), top + 8 + reach / 2 * math.sin(ang), 6,
               leaf)


def clip_square(c, rnd):
    for y in range(200):
        t = y / 200.0
        c.rect(0, y, 480, y + 1, (int(246 - 120 * t), int(150 - 90 * t), int(90 + 40 * t), 255))
    c.rect(0, 200, 480, 230, (150, 92, 60, 255))
    c.rect(380, 70, 404, 200, (90, 52, 50, 255))
    c.rect(374, 62, 410, 72, (70, 40, 40, 255))
    for x in range(10, 470, 70):
        c.polygon([(x, 200), (x + 30, 150), (x + 60, 200)], (236, 226, 200, 255))
        c.rect(x + 4, 186, x + 56, 200, (200, 90, 50, 255))
        for k in range(3):
            c.circle(x + 14 + 16 * k, 176, 3, (255, 230, 120, 255))
    for _ in range(4):
        px = rnd.randrange(40, 440)
        for k in range(6):
            c.circle(px + 6 * math.sin(k), 140 - k * 14, 8 + k * 2, (220, 210, 210, 60))


def clip_minaret(c, rnd):
    for y in range(230):
        t = y / 230.0
        c.rect(0, y, 480, y + 1, (int(110 + 80 * t), int(170 + 50 * t), int(230 - 10 * t), 255))
    c.rect(0, 190, 480, 230, (204, 150, 100, 255))
    c.rect(205, 40, 275, 200, (178, 110, 80, 255))
    c.rect(198, 30, 282, 44, (150, 90, 66, 255))
    c.rect(226, 6, 254, 30, (178, 110, 80, 255))
    c.circle(240, 4, 5, (230, 190, 60, 255))
    for y in (70, 110, 150):
        c.rounded(230, y, 250, y + 24, 9, (120, 70, 50, 255))
    for px in (80, 400):
        clip_palm(c, px, 206, 8, 120, 5, 0.9, 0.3, 44, (60, 140, 70, 255))


def clip_garden(c, rnd):
    c.rect(0, 0, 480, 230, (150, 205, 120, 255))
    c.rect(120, 60, 360, 200, (36, 74, 190, 255))
    c.rect(120, 52, 360, 62, (246, 200, 40, 255))
    for x in (150, 210, 270, 330):
        c.rect(x - 12, 110, x + 12, 200, (24, 50, 140, 255))
        c.ellipse(x, 110, 12, 14, (24, 50, 140, 255))
    c.rect(0, 200, 480, 230, (226, 206, 160, 255))
    for px in (40, 440):
        clip_palm(c, px, 210, 6, 90, 6, 0.85, 0.26, 46, (40, 120, 60, 255))
    for _ in range(6):
        cx = rnd.randrange(80, 400)
        c.ellipse(cx, 212, 8, 16, (60, 130, 70, 255))


CLIP_SCENES = {"jemaa-el-fnaa": clip_square, "koutoubia": clip_minaret, "majorelle": clip_garden}


def draw_clip_frame(stem):
    rnd = seeded("clip:" + stem)
    c = Canvas(480, 270, (40, 40, 40, 255))
    CLIP_SCENES.get(stem, clip_minaret)(c, rnd)
    c.rect(0, 230, 480, 270, (20, 24, 30, 255))
    c.polygon([(14, 238), (14, 262), (34, 250)], (255, 255, 255, 255))
    c.text(46, 240, stem.replace("-", " "), 3, (255, 255, 255, 255))
    return c


# ---------------------------------------------------------------- clips

RATE = 8000


def write_wav(samples):
    import io
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))
    return buf.getvalue()


def synth_track(stem):
    rnd = seeded("track:" + stem)
    # Hijaz-like steps in semitones from the tonic.
    scale = [0, 1, 4, 5, 7, 8, 10, 12]
    tonic = 196.0 * 2 ** (rnd.randrange(0, 7) / 12.0)
    notes = [rnd.choice(scale) for _ in range(10)]
    beat = 0.22
    out = []
    for i, step in enumerate(notes):
        f = tonic * 2 ** (step / 12.0)
        n = int(beat * RATE)
        for k in range(n):
            t = k / RATE
            env = min(1.0, t * 60) * math.exp(-3.5 * t)
            drum = (math.sin(2 * math.pi * 90 * t) * math.exp(-30 * t)) if i % 2 == 0 else 0
            out.append(0.35 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)) +
                       0.25 * drum)
    return out


def synth_voice(stem):
    rnd = seeded("voice:" + stem)
    pitch = rnd.uniform(110, 230)
    out = []
    for syllable in range(rnd.randrange(6, 10)):
        n = int(rnd.uniform(0.09, 0.16) * RATE)
        formant = rnd.choice([500, 700, 900, 1200])
        glide = rnd.uniform(-0.15, 0.15)
        for k in range(n):
            t = k / RATE
            env = math.sin(math.pi * k / n)
            f = pitch * (1 + glide * k / n)
            out.append(0.4 * env * (0.7 * math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * formant * t)))
        out.extend([0.0] * int(0.04 * RATE))
    return out


# ---------------------------------------------------------------- driver

def make(relative):
    folder, stem = os.path.dirname(relative), os.path.splitext(os.path.basename(relative))[0]
    makers = {
        "sprites/cassettes": lambda: draw_cassette(stem).png(),
        "sprites/letters": lambda: draw_letter(stem).png(),
        "sprites/icons": lambda: draw_icon(stem).png(),
        "sprites/achievements": lambda: draw_medal(stem).png(),
        "sprites/portraits": lambda: draw_portrait(stem).png(),
        "sprites/trails": lambda: draw_trail(stem).png(),
        "clips/video": lambda: draw_clip_frame(stem).png(),
        "clips/tracks": lambda: write_wav(synth_track(stem)),
        "clips/voice": lambda: write_wav(synth_voice(stem)),
    }
    if folder not in makers:
        raise SystemExit(f"no generator for {relative}")
    return makers[folder]()


def referenced_media(content):
    found = set()

    def walk(value):
        if isinstance(value, str):
            if value.startswith(("sprites/", "clips/")):
                found.add(value)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, dict):
            for v in value.values():
                walk(v)

    for root, dirs, files in os.walk(content):
        dirs[:] = sorted(d for d in dirs if os.path.relpath(os.path.join(root, d), content) not in ("sprites", "clips", "fonts"))
        if os.path.abspath(root) == os.path.abspath(content):
            continue
        for name in sorted(files):
            if name.endswith(".json"):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    walk(json.load(f))
    return sorted(found)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    stale = []
    for relative in referenced_media(args.content):
        data = make(relative)
        path = os.path.join(args.content, relative)
        current = open(path, "rb").read() if os.path.exists(path) else None
        if current == data:
            continue
        stale.append(relative)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    verb = "differ" if args.check else "written"
    print(f"{len(stale)} file(s) {verb}" + (": " + ", ".join(stale) if stale and args.check else ""))
    return 1 if args.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
