"""Item icons, named by the items' prefab names: rifles, bullets, gear and the two help items."""

from PIL import Image, ImageFilter

from draw import (BLUE, BLUE_DARK, CREAM, CYAN, CYAN_DARK, GOLD, GOLD_DARK, GREEN, GREEN_DARK, GUNMETAL,
                  GUNMETAL_DARK, INK, INK_SOFT, ORANGE, ORANGE_DARK, PURPLE, RED, RED_DARK, SAND, SILVER,
                  SILVER_DARK, WHITE, WOOD, WOOD_DARK, YELLOW, Pic, alpha, darker, lighter)
from registry import add
import ui

S = "Graphics/Sprite/"


# --- rifles -------------------------------------------------------------------------------------------------
# Ten rifles from a light air rifle to a heavy long-range gun: each grows in length, barrel weight and fittings.

RIFLES = [
    # length, barrel, stock colour, metal colour, stock style, scope, magazine, bipod, brake, accent
    dict(L=112, bt=3.0, stock=lighter(WOOD, 0.2), metal=GUNMETAL, style="classic", scope=0, mag=0, bipod=0,
         brake=0),
    dict(L=120, bt=3.4, stock=WOOD, metal=GUNMETAL, style="classic", scope=1, mag=0, bipod=0, brake=0),
    dict(L=122, bt=3.6, stock=WOOD_DARK, metal=GUNMETAL_DARK, style="classic", scope=0, mag=1, bipod=0,
         brake=0),
    dict(L=128, bt=3.8, stock=darker(WOOD, 0.1), metal=GUNMETAL, style="classic", scope=2, mag=1, bipod=0,
         brake=0),
    dict(L=134, bt=4.0, stock=BLUE, metal=GUNMETAL_DARK, style="thumbhole", scope=3, mag=0, bipod=0,
         brake=0),
    dict(L=136, bt=4.4, stock=INK, metal=INK_SOFT, style="skeleton", scope=2, mag=2, bipod=0, brake=1),
    dict(L=142, bt=4.6, stock=GREEN_DARK, metal=GUNMETAL_DARK, style="skeleton", scope=3, mag=2, bipod=1,
         brake=1),
    dict(L=150, bt=5.0, stock=SAND, metal=GUNMETAL, style="thumbhole", scope=3, mag=2, bipod=1, brake=1),
    dict(L=158, bt=6.4, stock=GUNMETAL, metal=GUNMETAL_DARK, style="skeleton", scope=4, mag=3, bipod=1,
         brake=2),
    dict(L=160, bt=6.0, stock=INK, metal=GOLD_DARK, style="thumbhole", scope=4, mag=3, bipod=1, brake=2,
         gold=True),
]


def rifle(design):
    def draw():
        big = Pic(192, 192)
        g = big.layer()
        L, bt = design["L"], design["bt"]
        stock, metal = design["stock"], design["metal"]
        trim = GOLD if design.get("gold") else lighter(metal, 0.25)
        x0 = 96 - L / 2
        x1 = 96 + L / 2
        y = 96
        sl = L * 0.33  # stock length
        xg = x0 + sl  # where the stock meets the receiver
        xr = xg + L * 0.2  # end of the receiver
        xf = x0 + L * 0.74  # end of the fore-end
        # barrel
        g.rect((xr - 4, y - 4 - bt / 2, x1, y - 4 + bt / 2), metal, r=bt / 2)
        if design["brake"]:
            bw = 7 + design["brake"] * 3
            g.rect((x1 - bw, y - 4 - bt / 2 - 2, x1 + 1, y - 4 + bt / 2 + 2), darker(metal, 0.15), r=2)
            g.rect((x1 - bw + 3, y - 4 - bt / 2 - 2, x1 - bw + 5, y - 4 + bt / 2 + 2), INK)
        # fore-end
        g.rect((xr - 6, y - 5, xf, y + 5 + bt * 0.3), stock, r=4)
        # magazine
        if design["mag"]:
            mh = 8 + design["mag"] * 4
            g.poly([(xr - 20, y + 2), (xr - 8, y + 2), (xr - 6 - design["mag"], y + mh), (xr - 18 - design["mag"],
                                                                                      y + mh)],
                   darker(metal, 0.1))
        # stock
        style = design["style"]
        pts = [(x0, y - 8), (xg - 6, y - 6), (xg + 4, y - 6), (xg + 6, y + 4), (xg + 4, y + 18), (xg - 6, y + 18),
               (xg - 10, y + 8), (x0 + 16, y + 13), (x0 + 2, y + 17), (x0, y + 16)]
        g.poly(pts, stock)
        if style == "thumbhole":
            g.ellipse((xg - 22, y - 1, xg - 8, y + 7), (0, 0, 0, 0))
        elif style == "skeleton":
            g.rect((x0 + 8, y - 2, xg - 16, y + 7), (0, 0, 0, 0), r=3)
        g.rect((x0 - 1, y - 9, x0 + 4, y + 17), darker(stock, 0.35), r=2)  # butt pad
        # receiver
        g.rect((xg - 4, y - 9, xr, y + 1), metal, r=3)
        g.rect((xg, y - 8, xr - 4, y - 5), trim, r=1.5)
        # trigger and guard
        g.arc(xg + 10, y + 4, 6, 0, 180, darker(metal, 0.1), 2.2)
        g.line([(xg + 10, y + 1), (xg + 8, y + 7)], INK, 1.6)
        # bolt handle
        g.line([(xr - 8, y - 4), (xr - 4, y + 6)], darker(metal, 0.05), 2.2)
        g.circle(xr - 4, y + 6, 2.6, darker(metal, 0.05))
        # scope
        sc = design["scope"]
        if sc:
            sy = y - 15 - sc * 0.8
            tr = 2.6 + sc * 0.5
            sx0, sx1 = xg - 4 - sc * 2, xr + 8 + sc * 5
            g.rect((sx0 + 10, sy - tr, sx1 - 10, sy + tr), INK, r=tr)
            g.poly([(sx0, sy - tr - 2), (sx0 + 12, sy - tr), (sx0 + 12, sy + tr), (sx0, sy + tr + 2)], INK)
            g.poly([(sx1, sy - tr - 3 - sc * 0.6), (sx1 - 14, sy - tr), (sx1 - 14, sy + tr),
                    (sx1, sy + tr + 3 + sc * 0.6)], INK)
            g.rect((sx1 - 2, sy - tr - 3 - sc * 0.6, sx1 + 1, sy + tr + 3 + sc * 0.6), INK_SOFT, r=1)
            g.circle((sx0 + sx1) / 2, sy - tr, 2.4, INK)
            g.rect((sx0 + 16, sy + tr - 1, sx0 + 20, y - 8), INK_SOFT)
            g.rect((sx1 - 22, sy + tr - 1, sx1 - 18, y - 8), INK_SOFT)
            g.rect((sx0 + 12, sy - tr + 1, sx1 - 14, sy - tr + 2.2), alpha(WHITE, 0.35))
            if design.get("gold"):
                g.rect((sx0 + 24, sy - tr, sx0 + 27, sy + tr), GOLD)
                g.rect((sx1 - 30, sy - tr, sx1 - 27, sy + tr), GOLD)
        else:
            g.rect((x1 - 8, y - 10 - bt / 2, x1 - 5, y - 4), metal)  # front sight
        if design["bipod"]:
            bx = xf - 4
            g.line([(bx, y + 4), (bx - 8, y + 26)], INK_SOFT, 2.6)
            g.line([(bx, y + 4), (bx + 6, y + 26)], INK_SOFT, 2.6)
            g.rect((bx - 4, y + 2, bx + 4, y + 7), INK, r=2)
        # gloss on the stock
        hl = g.layer().rect((x0, y - 8, xf, y - 3), alpha(WHITE, 0.22))
        stock_mask = g.layer().poly(pts, WHITE)
        g.over(hl, mask=stock_mask)
        big.over(g.rotated(24, 96, 96))
        # One scale for every rifle so heavier guns still look bigger; centre each on its own bounds.
        k = 0.72 * (1 + (160 - L) / 160 * 0.5)
        im = big.im.resize((round(big.im.width * k), round(big.im.height * k)), Image.LANCZOS)
        x0b, y0b, x1b, y1b = im.getchannel("A").getbbox()
        cx, cy = (x0b + x1b) / 2, (y0b + y1b) / 2
        half = 64 * big.ss
        out = Pic(128, 128)
        out.im = im.crop((round(cx - half), round(cy - half), round(cx + half), round(cy + half)))
        return out.final()

    return draw


for _i, _spec in enumerate(RIFLES):
    add(S + "rifle_" + str(_i), rifle(_spec))


# --- bullets ------------------------------------------------------------------------------------------------

COPPER = (204, 118, 72)
STEEL = (150, 160, 176)

BULLETS = [
    dict(case=GOLD, case_d=GOLD_DARK, tip=COPPER),  # standard
    dict(case=GOLD, case_d=GOLD_DARK, tip=COPPER, hollow=True),  # hollow point
    dict(case=SILVER, case_d=SILVER_DARK, tip=STEEL),  # steel core
    dict(case=GOLD, case_d=GOLD_DARK, tip=COPPER, band=GREEN),  # long range
    dict(case=GOLD, case_d=GOLD_DARK, tip=COPPER, band=RED),  # match grade
    dict(case=SILVER, case_d=SILVER_DARK, tip=CYAN, band=CYAN_DARK),  # wind cutter
    dict(case=GOLD, case_d=GOLD_DARK, tip=SILVER, band=SILVER_DARK, sparkle=True),  # silver tip
    dict(case=GOLD, case_d=GOLD_DARK, tip=lighter(GOLD, 0.35), band=ORANGE, glow=True, sparkle=True),  # gold tip
]


def bullet(design):
    def draw():
        p = Pic(128, 128)
        g = p.layer()
        if design.get("glow"):
            glow = g.layer().radial(64, 30, 36, alpha(YELLOW, 0.8), alpha(ORANGE, 0))
            g.over(glow)
        for cx, top, w, h in ((40, 22, 22, 84), (88, 22, 22, 84), (64, 12, 28, 108)):
            c = g.layer()
            ui.cartridge(c, cx, top, w, h, design["case"], design["case_d"], design["tip"])
            if design.get("band"):
                tip_h = h * 0.36
                c.rect((cx - w * 0.36, top + tip_h * 0.1, cx + w * 0.36, top + tip_h * 0.32), design["band"])
                c.clip(g.layer().ellipse((cx - w * 0.36, top, cx + w * 0.36, top + tip_h + h * 0.2), WHITE)
                       .rect((cx - w * 0.6, top + tip_h * 0.5, cx + w * 0.6, top + h), WHITE))
            if design.get("hollow"):
                c.ellipse((cx - w * 0.12, top + 1, cx + w * 0.12, top + w * 0.22), INK)
            # a thin gap around each round separates it from the ones behind
            gap = c.im.getchannel("A").filter(ImageFilter.MaxFilter(2 * round(1.5 * c.ss) + 1))
            g.cut(gap)
            g.over(c)
        if design.get("sparkle"):
            g.star(96, 20, 10, 3, WHITE, points=4, rot=0)
            g.star(30, 36, 6, 2, WHITE, points=4, rot=0)
        p.over(g.rotated(-18, 64, 64))
        return p.final()

    return draw


for _i, _spec in enumerate(BULLETS):
    add(S + "bullet_" + str(_i), bullet(_spec))


# --- gear ---------------------------------------------------------------------------------------------------

def armband(c, cd, stripe, star=False):
    def draw(p):
        p.ellipse((16, 50, 112, 112), cd)
        p.rect((16, 30, 112, 82), c)
        p.ellipse((16, 8, 112, 56), c)
        p.ellipse((30, 16, 98, 48), darker(cd, 0.3))
        p.rect((16, 52, 112, 62), stripe)
        band = p.layer().ellipse((16, 8, 112, 56), WHITE).rect((16, 30, 112, 82), WHITE).ellipse(
            (16, 50, 112, 112), WHITE)
        p.ellipse((30, 16, 98, 48), darker(cd, 0.3))
        if star:
            p.star(64, 80, 14, 6, stripe)
        ui.gloss(p, band, (16, 28, 60, 100), 0.2)

    return draw


def glove(c, cd, cuff):
    def draw(p):
        g = p.layer()
        for i, (x, top) in enumerate(((36, 22), (52, 12), (68, 14), (84, 24))):
            g.rect((x - 7, top, x + 7, 70), c, r=7)
        g.rect((30, 44, 94, 98), c, r=16)
        g.poly([(92, 62), (114, 44), (120, 54), (100, 84)], c)
        g.soften(1.5)
        p.over(g)
        p.rect((28, 92, 96, 116), cuff, r=6)
        p.rect((28, 100, 96, 104), darker(cuff, 0.2))
        for x in (44, 60, 76):
            p.line([(x, 30), (x, 50)], alpha(cd, 0.6), 2.5)
        p.rect((40, 70, 84, 78), alpha(cd, 0.7), r=4)
        ui.gloss(p, g, (20, 10, 70, 60), 0.2)

    return draw


def glasses(p):
    p.line([(10, 48), (30, 52)], INK, 6)
    p.line([(118, 48), (98, 52)], INK, 6)
    p.rect((18, 44, 62, 80), INK, r=14)
    p.rect((66, 44, 110, 80), INK, r=14)
    p.rect((22, 48, 58, 76), YELLOW, r=11)
    p.rect((70, 48, 106, 76), YELLOW, r=11)
    p.rect((56, 50, 72, 58), INK, r=3)
    p.line([(28, 68), (40, 54)], alpha(WHITE, 0.6), 4)
    p.line([(76, 68), (88, 54)], alpha(WHITE, 0.6), 4)


def earmuffs(p):
    p.arc(64, 70, 46, 190, 350, INK_SOFT, 12)
    for cx in (22, 106):
        p.rect((cx - 18, 52, cx + 18, 104), RED_DARK, r=16)
        p.rect((cx - 16, 50, cx + 16, 100), RED, r=15)
        p.rect((cx - 8, 60, cx + 8, 90), alpha(WHITE, 0.25), r=7)


def cap(p):
    p.ellipse((8, 78, 92, 104), BLUE_DARK)
    p.pie(66, 82, 48, 180, 360, BLUE)
    p.rect((18, 76, 114, 86), BLUE_DARK, r=5)
    p.circle(66, 34, 5, BLUE_DARK)
    p.line([(66, 36), (66, 80)], alpha(WHITE, 0.3), 2)
    p.rect((46, 52, 86, 70), WHITE, r=6)
    p.ring(66, 61, 7, 4, RED)
    dome = p.layer().pie(66, 82, 48, 180, 360, WHITE)
    ui.gloss(p, dome, (18, 30, 70, 60), 0.2)


def vest(p):
    v = p.layer()
    v.poly([(26, 20), (50, 14), (64, 40), (78, 14), (102, 20), (110, 112), (18, 112)], GREEN)
    v.soften(2)
    p.over(v)
    p.poly([(56, 26), (64, 40), (72, 26), (74, 112), (54, 112)], GREEN_DARK)
    for y in (64, 86):
        p.rect((26, y, 52, y + 16), GREEN_DARK, r=4)
        p.rect((76, y, 102, y + 16), GREEN_DARK, r=4)
    p.rect((22, 48, 106, 54), ORANGE)
    ui.gloss(p, v, (18, 10, 60, 60), 0.18)


# Every gear is a pair of gloves, the glove the arm wears in the match; each icon takes its model's colour.
def model_glove(rgb, cuff, star=False):
    c = tuple(round(min(255, 40 + v * 255 * 1.1)) for v in rgb)
    draw_glove = glove(c, darker(c, 0.35), cuff)

    def draw(p):
        draw_glove(p)
        if star:
            p.star(62, 58, 13, 6, GOLD)

    return draw


GEAR = [
    model_glove((0.3, 0.22, 0.15), CREAM),
    model_glove((0.1, 0.1, 0.1), INK_SOFT),
    model_glove((0.25, 0.35, 0.2), GREEN_DARK),
    model_glove((0.6, 0.15, 0.12), WHITE),
    model_glove((0.15, 0.25, 0.5), CYAN),
    model_glove((0.45, 0.45, 0.48), SILVER),
    model_glove((0.7, 0.55, 0.2), GOLD),
    model_glove((0.35, 0.12, 0.45), GOLD, star=True),
]


def gear(fn):
    def draw():
        p = Pic(128, 128)
        fn(p)
        return p.final()

    return draw


for _i, _fn in enumerate(GEAR):
    add(S + "gear_" + str(_i), gear(_fn))


# --- help items (named after HelpItemType) ------------------------------------------------------------------

def badge_disc(p, c, cd):
    p.circle(64, 68, 54, cd)
    p.circle(64, 64, 54, c)
    m = p.layer().circle(64, 64, 54, WHITE)
    ui.gloss(p, m, (10, 10, 118, 56), 0.2)


def diable_wind():
    p = Pic(128, 128)
    badge_disc(p, SKYBLUE, BLUE)
    w = p.layer()
    ui.g_wind(w)
    p.over(w)
    p.line([(30, 98), (98, 30)], RED_DARK, 14)
    p.line([(30, 96), (98, 28)], RED, 11)
    return p.final()


SKYBLUE = (84, 170, 240)


def zoom():
    p = Pic(128, 128)
    badge_disc(p, ORANGE, ORANGE_DARK)
    p.line([(76, 76), (100, 100)], INK, 16)
    p.ring(54, 54, 32, 22, WHITE)
    p.circle(54, 54, 22, alpha(SKYBLUE, 0.9))
    p.rect((50, 40, 58, 68), WHITE, r=3)
    p.rect((40, 50, 68, 58), WHITE, r=3)
    return p.final()


add(S + "DiableWind", diable_wind)
add(S + "Zoom", zoom)
