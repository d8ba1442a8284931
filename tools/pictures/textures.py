"""Textures of the 3D range: target faces and their score-blink overlays, bullet holes, particles, grounds,
the bonus box."""

import math

from PIL import ImageChops, ImageFilter

from draw import (BLUE, CREAM, CYAN, GOLD, INK, INK_SOFT, ORANGE, PAPER, RED, SAND, WHITE, WOOD, WOOD_DARK,
                  YELLOW, Pic, alpha, darker, lighter, mix)
from registry import add
import scenes
import ui

T = "Graphics/Texture/"

# --- round board: rings 1 (outside) to 10 (centre) ----------------------------------------------------------
# Colours from the outside in: white, black, blue, red, gold, two rings each.
RING_COLOURS = {1: WHITE, 2: WHITE, 3: INK, 4: INK, 5: BLUE, 6: BLUE, 7: RED, 8: RED, 9: GOLD, 10: GOLD}
BOARD = 512
# Ring 1 reaches the texture's edge: the face is one disc whose radius is piece "1"'s, so what is drawn is
# exactly what scores.
R_BOARD = 256


def ring_radius(k):
    """Outer radius of ring k (1..10) on the round board texture."""
    return R_BOARD * (11 - k) / 10


def line_colour(k):
    return INK if RING_COLOURS[k] in (WHITE, GOLD) else WHITE


def round_board():
    p = Pic(BOARD, BOARD, 2)
    c = BOARD / 2
    p.rect((0, 0, BOARD, BOARD), INK)
    for k in range(1, 11):
        p.circle(c, c, ring_radius(k), RING_COLOURS[k])
        # Lines bold enough to survive the smaller mipmaps, so far boards still show their rings.
        p.ring(c, c, ring_radius(k), ring_radius(k) - 3.2, line_colour(k))
    p.ring(c, c, R_BOARD, R_BOARD - 6, INK)  # a dark rim parts the white ring from a pale backdrop
    p.ring(c, c, ring_radius(10) * 0.5, ring_radius(10) * 0.5 - 2, INK)  # inner ten
    for k in range(1, 9):
        mid = (ring_radius(k) + ring_radius(k + 1)) / 2
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            p.text(c + dx * mid, c + dy * mid, str(k), 15, line_colour(k))
    return p.final(shadow=False, bleed=False)


add(T + "target_round", round_board)


# --- paper board (weak boards; bullets pass through): pieces 1 (outside) to 5 (centre) ----------------------
# See-through paper with the rings printed on it: the paper lets the boards behind show, the print is opaque
# so the board still reads at any distance.
PAPER_RINGS = 5


def paper_board():
    p = Pic(BOARD, BOARD, 2)
    c = BOARD / 2
    # The clear pixels around the disc carry the paper's colour, so filtered edges never go dark.
    p.rect((0, 0, BOARD, BOARD), alpha(CREAM, 0))
    p.circle(c, c, R_BOARD, alpha(CREAM, 0.42))
    for k in range(1, PAPER_RINGS + 1):
        r = R_BOARD * (PAPER_RINGS + 1 - k) / PAPER_RINGS
        if k == PAPER_RINGS:
            p.circle(c, c, r, RED)
        elif k % 2 == 0:
            p.ring(c, c, r, r - 16, alpha(ORANGE, 0.55))
        p.ring(c, c, r, r - 7, INK)
    for k in range(1, PAPER_RINGS):
        mid = R_BOARD * (PAPER_RINGS + 0.5 - k) / PAPER_RINGS
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            p.text(c + dx * mid, c + dy * mid, str(k), 26, INK)
    p.text(c, c, str(PAPER_RINGS), 34, WHITE)
    return p.final(shadow=False)


add(T + "target_paper", paper_board)


def round_alert(k):
    """Overlay for the score blink: opaque white where ring k is, clear elsewhere (0 = the board margin)."""

    def draw():
        p = Pic(BOARD, BOARD, 2)
        c = BOARD / 2
        if k == 0:
            p.rect((0, 0, BOARD, BOARD), WHITE)
            p.circle(c, c, R_BOARD, (0, 0, 0, 0))
        else:
            inner = ring_radius(k + 1) if k < 10 else 0
            p.circle(c, c, ring_radius(k), WHITE)
            if inner > 0:
                p.circle(c, c, inner, (0, 0, 0, 0))
            label_r = (ring_radius(k) + inner) / 2 if k < 10 else 0
            for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)) if k < 10 else ((0, 0),):
                p.text(c + dx * label_r, c + dy * label_r, str(k), 22 if k < 10 else 28, (0, 0, 0, 0))
        return p.final(shadow=False)

    return draw


for _k in range(0, 11):
    add(T + "target_alert_" + str(_k), round_alert(_k))


# --- human silhouette board ---------------------------------------------------------------------------------
# Head zones 12 (centre), 3, 1; body zones 10 (centre of mass), 8, 6, 4, 2 (the rest of the silhouette).
HW, HH = 256, 512
HEAD = (128, 92)
HEAD_ZONES = [(1, 46), (3, 30), (12, 13)]
BODY = (128, 300)
BODY_ZONES = [(4, 100, 138), (6, 76, 104), (8, 52, 72), (10, 28, 40)]


def silhouette(p, fill):
    p.circle(HEAD[0], HEAD[1], 46, fill)
    p.rect((106, 128, 150, 160), fill, r=8)  # neck
    p.poly([(40, 196), (70, 156), (186, 156), (216, 196), (232, 500), (24, 500)], fill)
    p.circle(70, 184, 30, fill)
    p.circle(186, 184, 30, fill)


def human_zone_mask(p, value):
    m = p.layer()
    if value in (1, 3, 12):
        zones = [z for z in HEAD_ZONES]
        outer = dict(zones)[value]
        m.circle(HEAD[0], HEAD[1], outer, WHITE)
        inner = [r for v, r in zones if r < outer]
        if inner:
            m.circle(HEAD[0], HEAD[1], max(inner), (0, 0, 0, 0))
        return m, HEAD[0], HEAD[1] - (outer + max(inner or [0])) / 2
    if value == 2:
        silhouette(m, WHITE)
        m.circle(HEAD[0], HEAD[1], 47, (0, 0, 0, 0))
        m.ellipse((BODY[0] - 100, BODY[1] - 138, BODY[0] + 100, BODY[1] + 138), (0, 0, 0, 0))
        return m, 52, 420
    rx, ry = {v: (a, b) for v, a, b in BODY_ZONES}[value]
    m.ellipse((BODY[0] - rx, BODY[1] - ry, BODY[0] + rx, BODY[1] + ry), WHITE)
    smaller = [(a, b) for v, a, b in BODY_ZONES if a < rx]
    if smaller:
        ix, iy = max(smaller)
        m.ellipse((BODY[0] - ix, BODY[1] - iy, BODY[0] + ix, BODY[1] + iy), (0, 0, 0, 0))
        return m, BODY[0], BODY[1] - (ry + iy) / 2
    return m, BODY[0], BODY[1]


HUMAN_VALUES = [1, 2, 3, 4, 6, 8, 10, 12]


def human_board():
    p = Pic(HW, HH, 2)
    p.rect((0, 0, HW, HH), PAPER)
    p.rect((8, 8, HW - 8, HH - 8), CREAM, r=10)
    silhouette(p, INK_SOFT)
    for value in HUMAN_VALUES:
        m, lx, ly = human_zone_mask(p, value)
        if value != 2:
            # a light line along the inside edge of each zone
            a = m.im.getchannel("A")
            line = ImageChops.subtract(a, a.filter(ImageFilter.MinFilter(5)))
            lay = p.layer().rect((0, 0, HW, HH), alpha(CREAM, 0.75))
            lay.im.putalpha(ImageChops.multiply(lay.im.getchannel("A"), line))
            p.over(lay)
        p.text(lx, ly, str(value), 16 if value != 12 else 13, alpha(CREAM, 0.85))
    return p.final(shadow=False, bleed=False)


add(T + "target_human", human_board)


def human_alert(value):
    def draw():
        p = Pic(HW, HH, 2)
        m, lx, ly = human_zone_mask(p, value)
        p.over(m)
        p.text(lx, ly, str(value), 22 if value != 12 else 16, (0, 0, 0, 0))
        return p.final(shadow=False)

    return draw


for _v in HUMAN_VALUES:
    add(T + "target_human_alert_" + str(_v), human_alert(_v))


# --- bullet hole --------------------------------------------------------------------------------------------

def bullethole():
    """A torn hole: a pale ragged rim reads on the dark rings, the black core on the white ones."""
    p = Pic(64, 64)
    r = scenes.rng("bullethole")
    p.rect((0, 0, 64, 64), alpha(CREAM, 0))
    torn = p.layer()
    pts = []
    for i in range(20):
        a = math.radians(i * 18)
        d = r.uniform(22, 29)
        pts.append((32 + d * math.cos(a), 32 + d * math.sin(a)))
    torn.poly(pts, CREAM)
    p.over(torn)
    for i in range(6):
        a = math.radians(r.uniform(0, 360))
        d = r.uniform(24, 31)
        p.line([(32, 32), (32 + d * math.cos(a), 32 + d * math.sin(a))], INK, 2.2)
    p.circle(32, 32, 19, INK)
    p.circle(32, 32, 15, (12, 10, 14))
    p.circle(28, 28, 4, alpha(WHITE, 0.12))
    return p.final(shadow=False)


add(T + "bullethole", bullethole)


# --- particles (white so the emitters tint them) ------------------------------------------------------------

def particle_soft():
    p = Pic(64, 64)
    p.radial(32, 32, 31, WHITE, alpha(WHITE, 0))
    return p.final(shadow=False)


def particle_spark():
    p = Pic(64, 64)
    g = p.layer().ellipse((2, 26, 62, 38), WHITE).blur(2)
    p.over(g)
    p.ellipse((10, 29, 54, 35), WHITE)
    return p.final(shadow=False)


def particle_star():
    p = Pic(64, 64)
    p.radial(32, 32, 22, alpha(WHITE, 0.8), alpha(WHITE, 0))
    p.star(32, 32, 30, 6, WHITE, points=4, rot=0)
    return p.final(shadow=False)


def particle_confetti():
    p = Pic(64, 64)
    p.rect((14, 22, 50, 42), WHITE, r=4)
    return p.final(shadow=False)


def particle_smoke():
    p = Pic(128, 128)
    r = scenes.rng("smoke")
    g = p.layer()
    for i in range(9):
        g.circle(64 + r.uniform(-24, 24), 64 + r.uniform(-20, 20), r.uniform(18, 30), alpha(WHITE, 0.5))
    g.blur(6)
    p.over(g)
    return p.final(shadow=False)


def muzzle_flash():
    p = Pic(128, 128)
    p.radial(64, 64, 60, alpha(YELLOW, 0.9), alpha(ORANGE, 0))
    p.star(64, 64, 58, 16, alpha(ORANGE, 0.9), points=6, rot=0)
    p.star(64, 64, 44, 14, YELLOW, points=6, rot=30)
    p.circle(64, 64, 14, WHITE)
    return p.final(shadow=False)


add(T + "particle_soft", particle_soft)
add(T + "particle_spark", particle_spark)
add(T + "particle_star", particle_star)
add(T + "particle_confetti", particle_confetti)
add(T + "particle_smoke", particle_smoke)
add(T + "muzzle_flash", muzzle_flash)


# --- range grounds (tile seamlessly) ------------------------------------------------------------------------

def wrap_points(x, y, size):
    for dx in (-size, 0, size):
        for dy in (-size, 0, size):
            yield x + dx, y + dy


def range_ground(name):
    def draw():
        th = scenes.THEME[name]
        r = scenes.rng("range" + name)
        N = 256
        p = Pic(N, N, 2)
        base = th["near"] if name != "InDoorStadiumMap" else th["far"]
        p.rect((0, 0, N, N), base)
        if name == "OutDoorStadiumMap":
            p.rect((0, 0, N, N / 2), lighter(base, 0.07))
            for i in range(300):
                x0, y0 = r.uniform(0, N), r.uniform(0, N)
                for x, y in wrap_points(x0, y0, N):
                    p.line([(x, y), (x + r.uniform(-1, 1), y - 4)], alpha(darker(base, 0.12), 0.5), 1.2)
        elif name == "InDoorStadiumMap":
            for i in range(8):
                x = i * 32
                p.rect((x, 0, x + 32, N), mix(base, WOOD, (i % 3) * 0.12))
                p.rect((x, 0, x + 1.5, N), darker(base, 0.2))
                cut = r.uniform(0, N)
                p.rect((x, cut, x + 32, cut + 1.5), darker(base, 0.2))
        elif name == "FunkyNightMap":
            for i in range(0, N, 32):
                p.rect((i, 0, i + 2, N), alpha(th["accent"], 0.8))
                p.rect((0, i, N, i + 2), alpha(CYAN, 0.6))
        elif name == "DesertMap":
            for i in range(12):
                y0 = i * N / 12
                pts = [(x, y0 + 4 * math.sin(x / N * 2 * math.pi * 2 + i)) for x in range(0, N + 8, 8)]
                p.line(pts, alpha(darker(base, 0.1), 0.7), 2)
        else:
            for i in range(160):
                x0, y0 = r.uniform(0, N), r.uniform(0, N)
                c = alpha(darker(base, r.uniform(0.05, 0.2)) if i % 2 else lighter(base, 0.1), 0.7)
                rr = r.uniform(2, 7)
                for x, y in wrap_points(x0, y0, N):
                    p.ellipse((x - rr, y - rr * 0.6, x + rr, y + rr * 0.6), c)
        return p.final(shadow=False, bleed=False)

    return draw


for _m in scenes.MAPS:
    add(T + "range_ground_" + _m, range_ground(_m))


def range_wall():
    N = 256
    p = Pic(N, N, 2)
    p.rect((0, 0, N, N), (196, 190, 178))
    for row in range(8):
        off = 32 if row % 2 else 0
        for col in range(-1, 5):
            x = col * 64 + off
            shade = (row * 7 + col % 4) % 3 * 0.15  # by column modulo 4 so the wrapped brick matches
            p.rect((x + 1.5, row * 32 + 1.5, x + 62.5, row * 32 + 30.5), mix((206, 200, 188), SAND, shade), r=3)
    return p.final(shadow=False, bleed=False)


add(T + "range_wall", range_wall)


# --- bonus parachute box ------------------------------------------------------------------------------------

def crate(emblem):
    def draw():
        p = Pic(128, 128)
        p.rect((0, 0, 128, 128), WOOD)
        for i in range(4):
            p.rect((0, i * 32, 128, i * 32 + 2), WOOD_DARK)
        p.rect((0, 0, 128, 12), WOOD_DARK)
        p.rect((0, 116, 128, 128), WOOD_DARK)
        p.rect((0, 0, 12, 128), WOOD_DARK)
        p.rect((116, 0, 128, 128), WOOD_DARK)
        p.circle(64, 64, 38, CREAM)
        if emblem == "coin":
            ui.coin_face(p, 64, 62, 30)
        else:
            ui.gem(p, 64, 64, 54, 50)
        return p.final(shadow=False, bleed=False)

    return draw


def canopy():
    p = Pic(256, 256)
    for i in range(12):
        p.pie(128, 128, 128, i * 30, i * 30 + 30, RED if i % 2 == 0 else WHITE)
    p.circle(128, 128, 18, GOLD)
    return p.final(shadow=False, bleed=False)


add(T + "parachute_box_coin", crate("coin"))
add(T + "parachute_box_cash", crate("cash"))
add(T + "parachute_canopy", canopy)
