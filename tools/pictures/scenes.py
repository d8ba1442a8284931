"""Lobby scenery: map background pages, stage grounds and stands, time-race, mini-game and package banners."""

import math
import random

from PIL import Image

from draw import (BLUE, CREAM, CYAN, GOLD, GOLD_DARK, GREEN, GREY_DARK, INK, INK_SOFT, ORANGE, PURPLE, RED,
                  SILVER_DARK, WHITE, WOOD, WOOD_DARK, YELLOW, Pic, alpha, darker, lighter, mix)
from registry import PICTURES, add
import ui

S = "Graphics/Sprite/"
T = "Graphics/Texture/"
BG = "Graphics/MapLobbyBackground/"

MAPS = ["OutDoorStadiumMap", "InDoorStadiumMap", "FunkyNightMap", "ForestMap", "DesertMap", "SurvivalGameMap"]

# Each map's colours: sky top/bottom, far ground, near ground, accent.
THEME = {
    "OutDoorStadiumMap": dict(sky=(120, 196, 250), sky2=(204, 236, 255), far=(126, 196, 96), near=(92, 172, 76),
                              accent=ORANGE),
    "InDoorStadiumMap": dict(sky=(92, 98, 132), sky2=(150, 156, 186), far=(214, 160, 100), near=(194, 136, 82),
                             accent=CYAN),
    "FunkyNightMap": dict(sky=(34, 20, 74), sky2=(120, 40, 140), far=(64, 36, 110), near=(44, 26, 86),
                          accent=(255, 92, 160)),
    "ForestMap": dict(sky=(150, 214, 220), sky2=(220, 244, 226), far=(70, 150, 90), near=(48, 120, 70),
                      accent=YELLOW),
    "DesertMap": dict(sky=(255, 180, 110), sky2=(255, 226, 170), far=(236, 190, 120), near=(222, 168, 96),
                      accent=RED),
    "SurvivalGameMap": dict(sky=(150, 170, 150), sky2=(206, 214, 190), far=(124, 128, 84), near=(100, 104, 66),
                            accent=ORANGE),
}


def rng(name):
    """A random source seeded by the picture's name, so every run draws the same scatter."""
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)


def hills(p, y, amp, colour, seed, width=None, n=5):
    width = width or p.w
    r = rng(seed)
    pts = [(0, p.h)]
    steps = 48
    phase = [r.uniform(0, 6.28) for _ in range(n)]
    freq = [r.uniform(0.6, 2.2) for _ in range(n)]
    for i in range(steps + 1):
        x = width * i / steps
        v = sum(math.sin(x / width * 6.28 * freq[k] + phase[k]) for k in range(n)) / n
        pts.append((x, y + v * amp))
    pts.append((width, p.h))
    p.poly(pts, colour)


def cloud(p, x, y, s, c=WHITE):
    g = p.layer()
    g.circle(x, y, 16 * s, c)
    g.circle(x + 20 * s, y - 8 * s, 20 * s, c)
    g.circle(x + 42 * s, y, 15 * s, c)
    g.rect((x - 4 * s, y, x + 50 * s, y + 14 * s), c, r=7 * s)
    p.over(g, opacity=0.9)


def tree_round(p, x, y, s, c, trunk=WOOD_DARK):
    p.rect((x - 4 * s, y - 10 * s, x + 4 * s, y + 20 * s), trunk, r=2 * s)
    p.circle(x, y - 22 * s, 20 * s, c)
    p.circle(x - 12 * s, y - 10 * s, 14 * s, c)
    p.circle(x + 12 * s, y - 12 * s, 14 * s, darker(c, 0.08))


def tree_pine(p, x, y, s, c):
    p.rect((x - 3 * s, y - 4 * s, x + 3 * s, y + 14 * s), WOOD_DARK)
    for k in range(3):
        w = (26 - k * 6) * s
        top = y - (18 + k * 16) * s
        p.poly([(x - w, top + 26 * s), (x, top - 8 * s), (x + w, top + 26 * s)], darker(c, 0.06 * k))


def cactus(p, x, y, s, c=(86, 160, 90)):
    p.rect((x - 6 * s, y - 50 * s, x + 6 * s, y), c, r=6 * s)
    p.rect((x - 22 * s, y - 36 * s, x - 12 * s, y - 16 * s), c, r=5 * s)
    p.rect((x - 22 * s, y - 22 * s, x - 2 * s, y - 14 * s), c, r=4 * s)
    p.rect((x + 12 * s, y - 44 * s, x + 22 * s, y - 24 * s), c, r=5 * s)
    p.rect((x + 2 * s, y - 30 * s, x + 22 * s, y - 22 * s), c, r=4 * s)


def map_background(name):
    def draw():
        th = THEME[name]
        r = rng(name)
        p = Pic(360, 640, 2)
        p.vgradient((0, 0, 360, 640), th["sky"], th["sky2"])
        if name == "OutDoorStadiumMap":
            p.circle(300, 70, 34, alpha(YELLOW, 0.9))
            for i in range(4):
                cloud(p, r.uniform(0, 300), r.uniform(40, 200), r.uniform(0.7, 1.2))
            # stands with a dotted crowd
            p.rect((0, 230, 360, 300), (88, 104, 150))
            p.rect((0, 222, 360, 232), (64, 78, 120))
            cols = [RED, YELLOW, CYAN, WHITE, ORANGE, GREEN]
            for row in range(5):
                for k in range(36):
                    p.circle(k * 10 + 5 + (row % 2) * 5, 240 + row * 12, 3.2, alpha(r.choice(cols), 0.85))
            hills(p, 320, 6, th["far"], name + "a")
            p.rect((0, 340, 360, 640), th["near"])
            for i in range(9):
                p.rect((0, 340 + i * 36, 360, 358 + i * 36), lighter(th["near"], 0.06))
        elif name == "InDoorStadiumMap":
            for i in range(6):
                x = 30 + i * 60
                p.rect((x - 18, 0, x + 18, 14), (70, 74, 100))
                glow = p.layer().poly([(x - 12, 14), (x + 12, 14), (x + 50, 300), (x - 50, 300)],
                                      alpha(WHITE, 0.12))
                p.over(glow)
                p.circle(x, 16, 8, (255, 246, 200))
            for i in range(8):
                p.rect((i * 48 + 4, 120, i * 48 + 44, 260), alpha(WHITE, 0.06), r=6)
            p.rect((0, 270, 360, 290), (62, 66, 94))
            p.rect((0, 290, 360, 640), th["far"])
            for i in range(14):
                p.rect((i * 28, 290, i * 28 + 2, 640), alpha(darker(th["far"], 0.2), 0.5))
            p.rect((0, 290, 360, 300), alpha(WHITE, 0.3))
        elif name == "FunkyNightMap":
            for i in range(60):
                p.circle(r.uniform(0, 360), r.uniform(0, 360), r.uniform(0.6, 1.8), alpha(WHITE, 0.8))
            p.circle(70, 90, 26, (255, 240, 200))
            p.circle(82, 82, 24, th["sky"])
            for i, c in enumerate(((255, 92, 160), CYAN, YELLOW, (120, 255, 140))):
                beam = p.layer().poly([(60 + i * 80, 640), (50 + i * 80 + (i - 1.5) * 80, 0),
                                       (90 + i * 80 + (i - 1.5) * 80, 0), (70 + i * 80, 640)], alpha(c, 0.14))
                p.over(beam)
            for i in range(10):
                x = i * 40
                h = r.uniform(60, 150)
                p.rect((x, 340 - h, x + 36, 340), (28, 16, 60))
                for wy in range(int(340 - h + 10), 330, 16):
                    for wx in (x + 6, x + 20):
                        if r.random() < 0.5:
                            p.rect((wx, wy, wx + 8, wy + 8), alpha(r.choice([YELLOW, CYAN, (255, 92, 160)]),
                                                                   0.7))
            p.rect((0, 340, 360, 640), th["near"])
            for i in range(12):
                p.line([(0, 360 + i * 24), (360, 360 + i * 24)], alpha((255, 92, 160), 0.25), 2)
            for i in range(16):
                p.line([(180, 340), (i * 24 - 12, 640)], alpha(CYAN, 0.18), 2)
        elif name == "ForestMap":
            for i in range(3):
                cloud(p, r.uniform(0, 300), r.uniform(30, 150), r.uniform(0.6, 1.0))
            hills(p, 230, 24, lighter(th["far"], 0.25), name + "a")
            for i in range(14):
                tree_pine(p, r.uniform(0, 360), r.uniform(236, 262), r.uniform(0.8, 1.2), lighter(th["far"], 0.1))
            hills(p, 290, 14, th["far"], name + "b")
            for i in range(10):
                tree_round(p, r.uniform(0, 360), r.uniform(296, 320), r.uniform(0.8, 1.2), th["near"])
            p.rect((0, 330, 360, 640), mix(th["near"], th["far"], 0.5))
            for i in range(40):
                x, y = r.uniform(0, 360), r.uniform(340, 640)
                p.ellipse((x - 6, y - 2, x + 6, y + 2), alpha(darker(th["near"], 0.1), 0.6))
        elif name == "DesertMap":
            p.circle(270, 120, 46, alpha((255, 246, 210), 0.95))
            hills(p, 250, 20, lighter(th["far"], 0.2), name + "a", n=3)
            for i in range(2):
                px = 60 + i * 180
                p.poly([(px - 50, 262), (px, 190), (px + 50, 262)], darker(th["far"], 0.08))
                p.poly([(px, 190), (px + 50, 262), (px + 10, 262)], darker(th["far"], 0.18))
            hills(p, 300, 16, th["far"], name + "b", n=3)
            for i in range(5):
                cactus(p, r.uniform(10, 350), r.uniform(310, 330), r.uniform(0.6, 0.9))
            p.rect((0, 330, 360, 640), th["near"])
            for i in range(20):
                y = r.uniform(350, 630)
                x = r.uniform(0, 330)
                p.arc(x, y, 20, 200, 340, alpha(darker(th["near"], 0.12), 0.6), 2)
        elif name == "SurvivalGameMap":
            hills(p, 250, 18, lighter(th["far"], 0.2), name + "a")
            for i in range(8):
                tree_pine(p, r.uniform(0, 360), r.uniform(250, 270), r.uniform(0.8, 1.1), darker(th["far"], 0.1))
            p.rect((0, 296, 360, 640), th["near"])
            for i in range(30):
                x, y = r.uniform(0, 360), r.uniform(300, 640)
                p.ellipse((x - 18, y - 8, x + 18, y + 8), alpha(r.choice([(84, 92, 54), (122, 110, 74),
                                                                           (70, 76, 50)]), 0.6))
            for i in range(4):
                x = 20 + i * 90
                p.rect((x, 270, x + 40, 300), WOOD, r=3)
                p.line([(x, 270), (x + 40, 300)], WOOD_DARK, 3)
                p.line([(x + 40, 270), (x, 300)], WOOD_DARK, 3)
            for i in range(19):
                p.rect((i * 20, 284, i * 20 + 3, 300), GREY_DARK)
            p.rect((0, 288, 360, 290), GREY_DARK)
        # a soft vignette keeps the stage path in the middle the clearest part of the page
        vig = p.layer().rect((0, 0, 360, 640), alpha(INK, 0.28))
        vig.cut(p.layer().rect((30, 40, 330, 600), WHITE, r=80).blur(40))
        p.over(vig)
        return p.final(shadow=False, bleed=False)

    return draw


for _m in MAPS:
    add(BG + _m, map_background(_m))


# --- stage point ground and stands --------------------------------------------------------------------------

def stage_ground(name):
    def draw():
        th = THEME[name]
        r = rng("ground" + name)
        p = Pic(160, 80)
        base = th["near"]
        if name == "InDoorStadiumMap":
            base = th["far"]
        p.ellipse((8, 22, 152, 74), darker(base, 0.18))
        p.ellipse((8, 16, 152, 68), base)
        top = p.layer().ellipse((8, 16, 152, 68), WHITE)
        if name == "InDoorStadiumMap":
            planks = p.layer()
            for i in range(12):
                planks.rect((8 + i * 12, 16, 9.5 + i * 12, 68), darker(base, 0.15))
            p.over(planks, mask=top)
        elif name == "FunkyNightMap":
            for (rx, ry, w, c) in ((64, 20, 4, th["accent"]), (42, 13, 3, CYAN)):
                ring = p.layer().ellipse((80 - rx, 42 - ry, 80 + rx, 42 + ry), c)
                ring.ellipse((80 - rx + w, 42 - ry + w * 0.6, 80 + rx - w, 42 + ry - w * 0.6), (0, 0, 0, 0))
                p.over(ring, opacity=0.9)
        elif name == "DesertMap":
            for i in range(5):
                p.arc(r.uniform(30, 130), r.uniform(34, 56), 14, 200, 340, darker(base, 0.12), 2)
        else:
            tufts = p.layer()
            for i in range(14):
                x, y = r.uniform(20, 140), r.uniform(24, 62)
                c = lighter(base, 0.2) if name != "SurvivalGameMap" else r.choice([(84, 92, 54), (122, 110, 74)])
                tufts.poly([(x - 4, y + 3), (x - 1, y - 5), (x + 1, y + 3)], c)
                tufts.poly([(x, y + 3), (x + 3, y - 4), (x + 5, y + 3)], c)
            p.over(tufts, mask=top)
        hl = p.layer().ellipse((20, 18, 140, 44), alpha(WHITE, 0.16))
        p.over(hl, mask=top)
        return p.final(shadow_dy=2, shadow_blur=2.0, shadow_opacity=0.25)

    return draw


for _m in MAPS:
    add(S + "stage_" + _m, stage_ground(_m))

# cradle styles 0..3: plain wooden stand, red rim on steel, gold rim (milestone), purple crown (boss)
CRADLES = [
    dict(rim=BLUE, stand=WOOD, stand_d=WOOD_DARK),
    dict(rim=RED, stand=SILVER_DARK, stand_d=GREY_DARK),
    dict(rim=GOLD, stand=GOLD_DARK, stand_d=darker(GOLD_DARK, 0.2), stars=True),
    dict(rim=PURPLE, stand=INK_SOFT, stand_d=INK, crown=True),
]


def cradle(design):
    def draw():
        p = Pic(128, 128)
        sd, st = design["stand_d"], design["stand"]
        p.line([(64, 70), (34, 120)], sd, 8)
        p.line([(64, 70), (94, 120)], sd, 8)
        p.line([(64, 70), (64, 122)], st, 9)
        cx, cy, r = 64, 54, 44
        p.circle(cx, cy + 4, r, darker(design["rim"], 0.25))
        p.circle(cx, cy, r, design["rim"])
        p.circle(cx, cy, r - 9, CREAM)
        p.ring(cx, cy, r - 13, r - 15, alpha(design["rim"], 0.35))
        if design.get("stars"):
            for a in (-150, -90, -30):
                t = math.radians(a)
                p.star(cx + (r - 4) * math.cos(t), cy + (r - 4) * math.sin(t), 9, 4, YELLOW)
        if design.get("crown"):
            p.poly([(40, 14), (48, 0), (56, 10), (64, -2), (72, 10), (80, 0), (88, 14)], GOLD)
            p.rect((40, 10, 88, 18), GOLD, r=3)
        m = p.layer().circle(cx, cy, r, WHITE)
        ui.gloss(p, m, (cx - r, cy - r, cx + r, cy - r * 0.2), 0.22)
        return p.final()

    return draw


for _i, _spec in enumerate(CRADLES):
    add(S + "stagecradle_" + str(_i), cradle(_spec))


# --- banners ------------------------------------------------------------------------------------------------

def icon(path, size):
    """Another generated picture, scaled for use inside a banner."""
    im = PICTURES[path]()
    return im.resize((size, size), Image.LANCZOS)


def paste(p, im, x, y):
    """Place a final-size image centred at (x, y) of a supersampled Pic."""
    big = im.resize((im.width * p.ss, im.height * p.ss), Image.LANCZOS)
    p.im.alpha_composite(big, dest=(round((x - im.width / 2) * p.ss), round((y - im.height / 2) * p.ss)))


def banner_frame(p, c0, c1):
    p.vgradient((0, 0, 512, 256), c0, c1, r=28)


def speed_lines(p, r, colour, n=14):
    for i in range(n):
        y = r.uniform(20, 236)
        x = r.uniform(-40, 300)
        p.line([(x, y), (x + r.uniform(60, 160), y)], alpha(colour, 0.35), r.uniform(3, 7))


TIMERACE_COUNT = 10


def timerace(n):
    def draw():
        m = MAPS[n % 5]
        th = THEME[m]
        r = rng("timerace" + str(n))
        p = Pic(512, 256, 2)
        banner_frame(p, th["sky"], th["sky2"])
        hills(p, 190, 10, th["far"], "tr%d" % n, width=512)
        g = p.layer()
        g.rect((0, 200, 512, 256), th["near"])
        g.clip(p.layer().rect((0, 0, 512, 256), WHITE, r=28))
        p.over(g)
        speed_lines(p, r, WHITE)
        # a row of targets shrinking into the distance, one more per race
        k = 3 + n % 4
        for i in range(k):
            s = 1.0 - i * 0.1
            x = 262 + i * (224 / k)
            y = 150 - i * 6
            p.line([(x, y), (x, 206 - i * 4)], WOOD_DARK, 4 * s)
            draw_target(p, x, y, 26 * s)
        # stopwatch badge carrying the race number
        cx, cy = 112, 134
        p.rect((cx - 8, cy - 92, cx + 8, cy - 70), darker(th["accent"], 0.2), r=3)
        p.rect((cx - 18, cy - 100, cx + 18, cy - 88), darker(th["accent"], 0.2), r=5)
        p.line([(cx + 52, cy - 64), (cx + 62, cy - 74)], darker(th["accent"], 0.2), 12)
        p.circle(cx, cy + 5, 76, darker(th["accent"], 0.25))
        p.circle(cx, cy, 76, th["accent"])
        p.circle(cx, cy, 60, WHITE)
        for i in range(12):
            a = math.radians(i * 30)
            p.line([(cx + 50 * math.cos(a), cy + 50 * math.sin(a)), (cx + 55 * math.cos(a), cy + 55 * math.sin(a))],
                   INK_SOFT, 3)
        p.text(cx, cy - 4, str(n + 1), 58, INK)
        m = p.layer().circle(cx, cy, 76, WHITE)
        ui.gloss(p, m, (cx - 76, cy - 76, cx + 76, cy - 10), 0.25)
        return p.final(shadow_dy=3, shadow_blur=3, shadow_opacity=0.3)

    return draw


def draw_target(p, cx, cy, r):
    for k, c in enumerate((WHITE, INK, BLUE, RED, GOLD)):
        p.circle(cx, cy, r * (1 - k * 0.18), c)
    p.circle(cx, cy, r * 0.08, darker(GOLD, 0.2))


for _n in range(TIMERACE_COUNT):
    add(T + "timerace_" + str(_n), timerace(_n))


def mini_game():
    r = rng("minigame")
    p = Pic(512, 256, 2)
    banner_frame(p, (255, 140, 60), (255, 214, 90))
    rays_layer = p.layer()
    for i in range(12):
        a = i * 30
        rays_layer.pie(256, 300, 420, a - 7, a + 7, alpha(WHITE, 0.18))
    rays_layer.clip(p.layer().rect((0, 0, 512, 256), WHITE, r=28))
    p.over(rays_layer)
    for i in range(40):
        x, y = r.uniform(10, 500), r.uniform(10, 246)
        c = r.choice([RED, CYAN, GREEN, PURPLE, WHITE, BLUE])
        conf = p.layer().rect((x - 5, y - 2.5, x + 5, y + 2.5), c, r=1.5)
        p.over(conf.rotated(r.uniform(0, 180), x, y))
    for i, (x, y, s) in enumerate(((130, 120, 46), (256, 100, 58), (382, 124, 46), (190, 190, 30),
                                   (322, 192, 30))):
        draw_target(p, x, y, s)
    paste(p, icon(S + "star_on", 56), 256, 36)
    return p.final(shadow_dy=3, shadow_blur=3, shadow_opacity=0.3)


add(T + "Stage_MiniGame_0", mini_game)

# one-time bundles: starter (gold + no-wind), scope pack (dia + zoom), big bundle, premium chest
PACKAGES = [
    dict(c0=(90, 200, 120), c1=(40, 150, 100), icons=[(S + "coin", 120), (S + "DiableWind", 96)]),
    dict(c0=(90, 170, 255), c1=(50, 100, 220), icons=[(S + "cash", 120), (S + "Zoom", 96)]),
    dict(c0=(255, 170, 70), c1=(240, 110, 40),
         icons=[(S + "coin", 96), (S + "cash", 104), (S + "DiableWind", 80), (S + "Zoom", 80)]),
    dict(c0=(170, 110, 240), c1=(100, 60, 190), chest=True,
         icons=[(S + "cash", 88), (S + "coin", 88)]),
]


def chest(p, cx, cy):
    p.rect((cx - 70, cy - 10, cx + 70, cy + 60), WOOD_DARK, r=10)
    p.rect((cx - 66, cy - 6, cx + 66, cy + 54), WOOD, r=8)
    p.pie(cx, cy - 4, 70, 180, 360, WOOD_DARK)
    p.pie(cx, cy - 4, 66, 180, 360, WOOD)
    for x in (cx - 44, cx + 40):
        p.rect((x, cy - 66, x + 8, cy + 58), GOLD_DARK)
    p.rect((cx - 70, cy - 10, cx + 70, cy), GOLD, r=3)
    p.rect((cx - 12, cy - 16, cx + 12, cy + 14), GOLD, r=4)
    p.circle(cx, cy - 2, 4, INK)
    glow = p.layer().radial(cx, cy - 20, 90, alpha(YELLOW, 0.5), alpha(YELLOW, 0))
    p.over(glow)


def package(n):
    design = PACKAGES[n]

    def draw():
        p = Pic(512, 256, 2)
        banner_frame(p, design["c0"], design["c1"])
        burst = p.layer()
        for i in range(16):
            a = i * 22.5
            burst.pie(256, 128, 360, a - 5, a + 5, alpha(WHITE, 0.12))
        burst.clip(p.layer().rect((0, 0, 512, 256), WHITE, r=28))
        p.over(burst)
        if design.get("chest"):
            chest(p, 256, 128)
        icons = design["icons"]
        k = len(icons)
        for i, (path, size) in enumerate(icons):
            if design.get("chest"):
                x = 110 if i == 0 else 402
            else:
                x = 256 + (i - (k - 1) / 2) * (360 / max(1, k))
            paste(p, icon(path, size), x, 128 + (10 if i % 2 else -6))
        shine = p.layer().rect((0, 0, 512, 90), alpha(WHITE, 0.12))
        p.over(shine, mask=p.layer().rect((0, 0, 512, 256), WHITE, r=28))
        return p.final(shadow_dy=3, shadow_blur=3, shadow_opacity=0.3)

    return draw


for _n in range(len(PACKAGES)):
    add(T + "package" + str(_n), package(_n))
