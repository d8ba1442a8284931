"""Interface sprites: currencies, medals, trophies, emoticons, toolkit basics, glyph icons, avatars."""

import math

from draw import (BLUE, BLUE_DARK, BRONZE, BRONZE_DARK, CREAM, CYAN, CYAN_DARK, GOLD, GOLD_DARK, GREEN,
                  GREEN_DARK, GREY, GREY_DARK, GUNMETAL, GUNMETAL_DARK, INK, INK_SOFT, ORANGE, ORANGE_DARK,
                  PAPER, RED, RED_DARK, SILVER, SILVER_DARK, SKY, WHITE, YELLOW, Pic, alpha, darker, lighter,
                  mix)
from registry import add, picture

S = "Graphics/Sprite/"
T = "Graphics/Texture/"


def gloss(p, mask, box=None, opacity=0.28):
    """The house highlight: a pale band over the upper part of a shape."""
    hl = p.layer()
    x0, y0, x1, y1 = box or (0, 0, p.w, p.h * 0.45)
    hl.ellipse((x0 - (x1 - x0) * 0.3, y0 - (y1 - y0), x1 + (x1 - x0) * 0.3, y1), alpha(WHITE, opacity))
    p.over(hl, mask=mask)


# --- currencies ---------------------------------------------------------------------------------------------

def coin_face(p, cx, cy, r):
    p.circle(cx, cy + r * 0.1, r, GOLD_DARK)  # the coin's edge
    p.circle(cx, cy, r, GOLD)
    p.ring(cx, cy, r * 0.8, r * 0.7, lighter(GOLD, 0.35))
    p.star(cx, cy + r * 0.03, r * 0.5, r * 0.22, GOLD_DARK)
    p.star(cx, cy - r * 0.02, r * 0.5, r * 0.22, lighter(GOLD, 0.45))
    m = p.layer().circle(cx, cy, r, WHITE)
    gloss(p, m, (cx - r, cy - r, cx + r, cy - r * 0.1), 0.3)


@picture(S + "coin")
def coin():
    p = Pic(128, 128)
    coin_face(p, 64, 60, 48)
    return p.final()


def gem(p, cx, cy, w, h, c=CYAN, cd=CYAN_DARK):
    top = cy - h * 0.42
    mid = cy - h * 0.1
    bot = cy + h * 0.55
    l, r = cx - w / 2, cx + w / 2
    tl, tr = cx - w * 0.3, cx + w * 0.3
    p.poly([(tl, top), (tr, top), (r, mid), (cx, bot), (l, mid)], cd)
    p.poly([(tl, top), (tr, top), (r, mid), (l, mid)], lighter(c, 0.25))
    p.poly([(tl, top), (cx, top), (cx - w * 0.15, mid), (l, mid)], lighter(c, 0.55))
    p.poly([(cx, top), (tr, top), (cx + w * 0.15, mid), (cx - w * 0.15, mid)], lighter(c, 0.35))
    p.poly([(l, mid), (cx - w * 0.15, mid), (cx, bot)], c)
    p.poly([(cx - w * 0.15, mid), (cx + w * 0.15, mid), (cx, bot)], lighter(c, 0.2))
    p.poly([(cx + w * 0.15, mid), (r, mid), (cx, bot)], cd)
    # sparkle
    p.star(cx - w * 0.22, top + h * 0.14, w * 0.09, w * 0.025, WHITE, points=4, rot=0)


@picture(S + "cash")
def cash():
    p = Pic(128, 128)
    gem(p, 64, 62, 100, 92)
    return p.final()


# --- medals and trophies ------------------------------------------------------------------------------------

def medal(face, edge, ribbon_a, ribbon_b):
    p = Pic(128, 128)
    rib = p.layer()
    rib.poly([(30, 6), (54, 6), (74, 62), (50, 62)], ribbon_a)
    rib.poly([(98, 6), (74, 6), (54, 62), (78, 62)], ribbon_b)
    rib.poly([(40, 6), (46, 6), (64, 56), (58, 56)], lighter(ribbon_a, 0.35))
    rib.poly([(88, 6), (82, 6), (66, 52), (72, 52)], lighter(ribbon_b, 0.35))
    p.over(rib)
    cx, cy, r = 64, 78, 40
    p.circle(cx, cy + 4, r, darker(edge, 0.15))
    p.circle(cx, cy, r, edge)
    p.circle(cx, cy, r * 0.82, face)
    p.star(cx, cy + 2, r * 0.5, r * 0.22, edge)
    p.star(cx, cy, r * 0.5, r * 0.22, lighter(face, 0.45))
    m = p.layer().circle(cx, cy, r, WHITE)
    gloss(p, m, (cx - r, cy - r, cx + r, cy - r * 0.05), 0.32)
    return p.final()


add(S + "BronzeMedal", lambda: medal(BRONZE, BRONZE_DARK, RED, RED_DARK))
add(S + "SilverMedal", lambda: medal(SILVER, SILVER_DARK, BLUE, BLUE_DARK))
add(S + "GoldMedal", lambda: medal(GOLD, GOLD_DARK, RED, RED_DARK))


def trophy_cup(p, c, cd, cracked=False):
    # handles
    p.ring(30, 44, 18, 10, cd)
    p.ring(98, 44, 18, 10, cd)
    # bowl
    bowl = p.layer()
    bowl.rect((26, 16, 102, 40), c)
    bowl.ellipse((26, 4, 102, 84), c)
    bowl.rect((20, 10, 108, 24), (0, 0, 0, 0))
    bowl.rect((26, 14, 102, 22), lighter(c, 0.2), r=3)
    p.over(bowl)
    p.rect((20, 10, 108, 22), lighter(c, 0.15), r=5)
    p.poly([(56, 80), (72, 80), (70, 96), (58, 96)], cd)
    p.rect((44, 94, 84, 104), c, r=4)
    p.rect((34, 102, 94, 118), cd, r=5)
    p.rect((46, 106, 82, 113), lighter(cd, 0.35), r=2)
    p.star(64, 46, 14, 6, cd)
    gloss(p, bowl, (24, 10, 70, 60), 0.25)
    if cracked:
        p.line([(76, 26), (68, 40), (78, 50), (70, 64)], darker(c, 0.45), 3)


@picture(S + "trophy")
def trophy():
    p = Pic(128, 128)
    trophy_cup(p, GOLD, GOLD_DARK)
    return p.final()


@picture(S + "trophy_lose")
def trophy_lose():
    p = Pic(128, 128)
    trophy_cup(p, GREY, GREY_DARK, cracked=True)
    return p.final()


@picture(S + "trophy_bg")
def trophy_bg():
    p = Pic(128, 128)
    rays(p, 64, 64, 62, 12, alpha(YELLOW, 0.5))
    glow = p.layer().radial(64, 64, 54, alpha(WHITE, 0.9), alpha(YELLOW, 0.0))
    p.over(glow)
    return p.final(shadow=False)


def rays(p, cx, cy, r, n, fill, width_deg=None):
    wd = (180 / n) if width_deg is None else width_deg
    lay = p.layer()
    for i in range(n):
        a = i * 360 / n
        lay.pie(cx, cy, r, a - wd / 2, a + wd / 2, fill)
    fade = p.layer().radial(cx, cy, r, WHITE, alpha(WHITE, 0))
    p.over(lay, mask=fade)


@picture(S + "win_ray")
def win_ray():
    p = Pic(256, 256)
    rays(p, 128, 128, 127, 16, alpha(YELLOW, 0.85))
    return p.final(shadow=False)


@picture(S + "star_bang")
def star_bang():
    p = Pic(128, 128)
    glow = p.layer().radial(64, 64, 40, alpha(WHITE, 0.9), alpha(YELLOW, 0))
    p.over(glow)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        d = 44 if i % 2 == 0 else 34
        p.star(64 + d * math.cos(a), 64 + d * math.sin(a), 9 if i % 2 == 0 else 6, None, YELLOW, points=4,
               rot=0)
    p.star(64, 64, 26, 7, WHITE, points=4, rot=0)
    return p.final(shadow=False)


@picture(S + "now_stage_marker")
def now_stage_marker():
    p = Pic(128, 128)
    pin = p.layer()
    pin.circle(64, 46, 34, ORANGE)
    pin.poly([(36, 60), (92, 60), (64, 118)], ORANGE)
    pin.soften(3)
    p.over(pin)
    p.circle(64, 46, 18, WHITE)
    p.star(64, 47, 12, 5, ORANGE)
    gloss(p, pin, (28, 10, 100, 46), 0.25)
    return p.final()


def star_shape(p, cx, cy, r, fill, rim):
    s = p.layer()
    s.star(cx, cy + 3, r, r * 0.5, rim)
    s.star(cx, cy, r, r * 0.5, fill)
    s.soften(2.5)
    p.over(s)
    hl = p.layer().star(cx, cy - 2, r * 0.55, r * 0.28, lighter(fill, 0.35))
    hl.soften(1.5)
    p.over(hl, opacity=0.7)


@picture(S + "star_on")
def star_on():
    p = Pic(128, 128)
    star_shape(p, 64, 64, 56, GOLD, GOLD_DARK)
    return p.final()


@picture(S + "star_off")
def star_off():
    p = Pic(128, 128)
    star_shape(p, 64, 64, 56, INK_SOFT, INK)
    return p.final()


@picture(S + "lock")
def lock():
    p = Pic(128, 128)
    p.ring(64, 50, 30, 19, SILVER_DARK)
    p.rect((34, 50, 45, 66), SILVER_DARK)
    p.rect((83, 50, 94, 66), SILVER_DARK)
    p.rect((22, 56, 106, 118), ORANGE_DARK, r=14)
    body = p.layer().rect((22, 52, 106, 114), ORANGE, r=14)
    p.over(body)
    p.circle(64, 78, 10, INK)
    p.poly([(58, 80), (70, 80), (73, 100), (55, 100)], INK)
    gloss(p, body, (20, 50, 108, 80), 0.25)
    return p.final()


# --- emoticons ----------------------------------------------------------------------------------------------
# Picker buttons are named 0..7; the computer rival boasts with 1 (laugh) or 3 (cool) after a high hit and
# sulks with 4 (sad) or 5 (angry) after a low one.

def face(p, c=YELLOW):
    p.circle(64, 68, 54, darker(c, 0.12))
    p.circle(64, 64, 54, c)
    m = p.layer().circle(64, 64, 54, WHITE)
    gloss(p, m, (14, 8, 114, 50), 0.25)


def cheeks(p):
    p.ellipse((22, 70, 40, 82), alpha(RED, 0.35))
    p.ellipse((88, 70, 106, 82), alpha(RED, 0.35))


def emoticon(n):
    def draw():
        p = Pic(128, 128)
        if n == 5:
            face(p, mix(YELLOW, RED, 0.45))
        else:
            face(p)
        if n == 0:  # happy
            p.ellipse((40, 40, 52, 58), INK)
            p.ellipse((76, 40, 88, 58), INK)
            p.arc_line(64, 66, 26, 25, 155, INK, 7)
            cheeks(p)
        elif n == 1:  # laughing
            p.arc_line(46, 52, 9, 200, 340, INK, 6)
            p.arc_line(82, 52, 9, 200, 340, INK, 6)
            p.pie(64, 70, 30, 0, 180, INK)
            p.pie(64, 86, 14, 180, 360, RED)
            p.rect((40, 70, 88, 76), WHITE, r=2)
            cheeks(p)
        elif n == 2:  # surprised
            p.circle(46, 50, 11, WHITE)
            p.circle(82, 50, 11, WHITE)
            p.circle(47, 52, 6, INK)
            p.circle(81, 52, 6, INK)
            p.arc_line(46, 40, 14, 220, 320, INK, 4)
            p.arc_line(82, 40, 14, 220, 320, INK, 4)
            p.ellipse((53, 74, 75, 100), INK)
            p.ellipse((58, 84, 70, 98), RED_DARK)
        elif n == 3:  # cool
            p.rect((24, 40, 58, 62), INK, r=9)
            p.rect((70, 40, 104, 62), INK, r=9)
            p.rect((54, 44, 74, 50), INK)
            p.line([(30, 45), (40, 45)], alpha(WHITE, 0.6), 3)
            p.line([(76, 45), (86, 45)], alpha(WHITE, 0.6), 3)
            p.arc_line(70, 70, 22, 30, 120, INK, 6)
        elif n == 4:  # sad
            p.ellipse((40, 44, 51, 58), INK)
            p.ellipse((77, 44, 88, 58), INK)
            p.arc_line(64, 100, 20, 215, 325, INK, 6)
            p.line([(34, 38), (50, 32)], INK, 4)
            p.line([(94, 38), (78, 32)], INK, 4)
            drop = p.layer()
            drop.circle(44, 76, 7, SKY)
            drop.poly([(38, 73), (50, 73), (44, 61)], SKY)
            p.over(drop)
        elif n == 5:  # angry
            p.line([(32, 36), (54, 46)], INK, 6)
            p.line([(96, 36), (74, 46)], INK, 6)
            p.ellipse((40, 48, 52, 60), INK)
            p.ellipse((76, 48, 88, 60), INK)
            p.rect((42, 78, 86, 94), INK, r=7)
            p.rect((46, 82, 82, 90), WHITE, r=3)
            p.line([(58, 82), (58, 90)], INK, 2, caps=False)
            p.line([(70, 82), (70, 90)], INK, 2, caps=False)
        elif n == 6:  # nervous
            p.ellipse((40, 44, 51, 58), INK)
            p.ellipse((77, 44, 88, 58), INK)
            pts = [(40 + i * 4, 84 + (5 if i % 2 else -3)) for i in range(13)]
            p.line(pts, INK, 5)
            drop = p.layer()
            drop.circle(100, 44, 8, SKY)
            drop.poly([(93, 41), (107, 41), (100, 26)], SKY)
            p.over(drop)
        elif n == 7:  # wink with tongue
            p.ellipse((40, 42, 52, 58), INK)
            p.arc_line(82, 54, 9, 200, 340, INK, 6)
            p.arc_line(64, 66, 26, 25, 155, INK, 7)
            p.ellipse((62, 84, 82, 104), RED)
            p.line([(72, 88), (72, 98)], RED_DARK, 2)
            cheeks(p)
        return p.final()

    return draw


EMOTICON_COUNT = 8
for _n in range(EMOTICON_COUNT):
    add(S + "Emoticon_" + str(_n), emoticon(_n))


@picture(S + "emoticon_bubble")
def emoticon_bubble():
    p = Pic(128, 128)
    b = p.layer()
    b.rect((8, 8, 120, 100), WHITE, r=26)
    b.poly([(28, 92), (54, 96), (24, 122)], WHITE)
    b.soften(1.5)
    p.over(b)
    return p.final()


# --- avatars ------------------------------------------------------------------------------------------------

def avatar(c, cd):
    def draw():
        p = Pic(128, 128)
        p.circle(64, 64, 60, cd)
        p.circle(64, 64, 56, c)
        body = p.layer()
        body.circle(64, 50, 22, CREAM)
        body.ellipse((22, 78, 106, 150), CREAM)
        m = p.layer().circle(64, 64, 56, WHITE)
        p.over(body, mask=m)
        cap = p.layer()
        cap.pie(64, 46, 23, 180, 360, cd)
        cap.rect((60, 42, 94, 48), cd, r=3)
        p.over(cap)
        gloss(p, m, (8, 8, 120, 56), 0.18)
        return p.final()

    return draw


add(T + "man_icon_red", avatar(RED, RED_DARK))
add(T + "man_icon_blue", avatar(CYAN, CYAN_DARK))


# --- toolkit basics -----------------------------------------------------------------------------------------

@picture(S + "white")
def white():
    p = Pic(16, 16, 1)
    p.rect((0, 0, 16, 16), WHITE)
    return p.final(shadow=False)


@picture(S + "panel")
def panel():
    # Tintable: white body over a light lip; widgets colour it. Rounded corners of 20 px for nine-slicing.
    p = Pic(96, 96)
    p.rect((4, 6, 92, 92), (222, 226, 232), r=20)
    p.rect((4, 4, 92, 88), WHITE, r=20)
    return p.final(shadow_dy=2, shadow_blur=2.0, shadow_opacity=0.25)


@picture(S + "panel_dark")
def panel_dark():
    p = Pic(96, 96)
    p.rect((4, 4, 92, 92), alpha(INK, 0.86), r=20)
    return p.final(shadow=False)


@picture(S + "panel_cream")
def panel_cream():
    p = Pic(96, 96)
    p.rect((4, 6, 92, 92), PAPER, r=20)
    p.rect((4, 4, 92, 88), CREAM, r=20)
    return p.final(shadow_dy=2, shadow_blur=2.0, shadow_opacity=0.25)


def button_shape(c, cd, pressed=False):
    p = Pic(192, 80)
    top = 10 if pressed else 6
    p.rect((6, 10, 186, 72), cd, r=26)
    body = p.layer().rect((6, top, 186, 66 if not pressed else 70), c, r=26)
    p.over(body)
    hl = p.layer().rect((16, top + 4, 176, top + 22), alpha(WHITE, 0.22), r=10)
    p.over(hl)
    return p.final(shadow_dy=2, shadow_blur=2.0, shadow_opacity=0.3)


add(S + "button", lambda: button_shape(ORANGE, ORANGE_DARK))
add(S + "button_down", lambda: button_shape(ORANGE_DARK, darker(ORANGE_DARK, 0.15), pressed=True))
add(S + "button_disabled", lambda: button_shape(GREY, GREY_DARK))
add(S + "button_green", lambda: button_shape(GREEN, GREEN_DARK))
add(S + "button_blue", lambda: button_shape(BLUE, BLUE_DARK))
add(S + "lobbyButtonWhite", lambda: button_shape(WHITE, (206, 212, 222)))
add(S + "lobbyButtonWhite_down", lambda: button_shape((232, 236, 242), (196, 202, 212), pressed=True))


def bar(fill, hl=True, h=32, w=256):
    p = Pic(w, h)
    r = (h - 8) / 2
    p.rect((4, 4, w - 4, h - 4), fill, r=r)
    if hl:
        p.rect((4 + r / 2, 6, w - 4 - r / 2, 6 + (h - 8) * 0.35), alpha(WHITE, 0.3), r=r / 2)
    return p.final(shadow=False)


add(S + "progress_back", lambda: bar(alpha(INK, 0.55), hl=False))
add(S + "progress_fill", lambda: bar(ORANGE))
add(S + "progress_fill_green", lambda: bar(GREEN))
add(S + "gauge_back", lambda: bar(alpha(INK, 0.55), hl=False, h=24))
add(S + "gauge", lambda: bar(WHITE, h=24))  # tinted cyan, orange or red by the match


@picture(S + "warning_frame")
def warning_frame():
    # White glow along the screen edge; the match tints it orange or red and blinks it.
    p = Pic(256, 256, 2)
    p.rect((0, 0, 256, 256), WHITE)
    hole = p.layer().rect((26, 26, 230, 230), WHITE, r=40).blur(14)
    p.cut(hole)
    return p.final(shadow=False)


@picture(S + "checkbox_off")
def checkbox_off():
    p = Pic(64, 64)
    p.rect((6, 8, 58, 58), (206, 212, 222), r=12)
    p.rect((6, 6, 58, 56), WHITE, r=12)
    return p.final()


@picture(S + "checkbox_on")
def checkbox_on():
    p = Pic(64, 64)
    p.rect((6, 8, 58, 58), GREEN_DARK, r=12)
    p.rect((6, 6, 58, 56), GREEN, r=12)
    p.line([(18, 32), (28, 42), (47, 21)], WHITE, 7)
    return p.final()


@picture(S + "badge")
def badge():
    p = Pic(96, 48)
    p.rect((4, 6, 92, 44), RED_DARK, r=18)
    p.rect((4, 4, 92, 41), RED, r=18)
    return p.final(shadow_dy=1, shadow_blur=1.5)


@picture(S + "item_slot")
def item_slot():
    p = Pic(128, 128)
    p.rect((6, 9, 122, 122), PAPER, r=20)
    p.rect((6, 6, 122, 118), CREAM, r=20)
    return p.final(shadow_dy=2, shadow_blur=2.0, shadow_opacity=0.25)


@picture(S + "item_slot_equipped")
def item_slot_equipped():
    p = Pic(128, 128)
    p.rect((6, 9, 122, 122), GREEN_DARK, r=20)
    p.rect((6, 6, 122, 118), lighter(GREEN, 0.55), r=20)
    return p.final(shadow_dy=2, shadow_blur=2.0, shadow_opacity=0.25)


@picture(S + "selected_frame")
def selected_frame():
    p = Pic(128, 128)
    p.rect((3, 3, 125, 125), ORANGE, r=22)
    p.rect((9, 9, 119, 119), (0, 0, 0, 0), r=17)
    return p.final(shadow=False)


# --- in-match HUD -------------------------------------------------------------------------------------------

@picture(S + "wind_arrow")
def wind_arrow():
    p = Pic(128, 128)
    draw_wind_arrow(p)
    return p.final()


def draw_wind_arrow(p):
    a = p.layer()
    a.rect((12, 50, 80, 78), WHITE, r=8)
    a.poly([(70, 28), (118, 64), (70, 100)], WHITE)
    a.soften(2)
    p.over(a)
    p.rect((20, 60, 80, 68), SKY, r=4)
    p.poly([(78, 46), (102, 64), (78, 82)], SKY)


@picture(T + "wind_arrow")
def wind_arrow_texture():
    p = Pic(128, 128)
    draw_wind_arrow(p)
    return p.final(shadow=False)


def cartridge(p, cx, top, w, h, case=GOLD, case_d=GOLD_DARK, tip=(196, 118, 70), tip_d=None):
    tip_d = darker(tip, 0.2) if tip_d is None else tip_d
    tip_h = h * 0.36
    neck = top + tip_h
    body = p.layer()
    body.ellipse((cx - w * 0.36, top, cx + w * 0.36, neck + h * 0.2), tip)
    body.rect((cx - w * 0.36, top + tip_h * 0.5, cx + w * 0.36, neck + 2), tip)
    p.over(body)
    p.rect((cx - w / 2, neck, cx + w / 2, top + h - h * 0.06), case, r=w * 0.12)
    p.rect((cx - w / 2 - w * 0.05, top + h - h * 0.1, cx + w / 2 + w * 0.05, top + h), case_d, r=w * 0.1)
    p.rect((cx - w / 2, top + h - h * 0.18, cx + w / 2, top + h - h * 0.14), case_d)
    p.rect((cx - w * 0.3, neck + h * 0.04, cx - w * 0.12, top + h - h * 0.22), alpha(WHITE, 0.35), r=w * 0.08)
    p.ellipse((cx - w * 0.24, top + tip_h * 0.25, cx - w * 0.06, neck - tip_h * 0.1), alpha(WHITE, 0.3))


@picture(S + "bullet_icon")
def bullet_icon():
    p = Pic(48, 128)
    cartridge(p, 24, 8, 26, 108)
    return p.final()


@picture(S + "bullet_icon_empty")
def bullet_icon_empty():
    p = Pic(48, 128)
    cartridge(p, 24, 8, 26, 108, case=GREY, case_d=GREY_DARK, tip=GREY_DARK)
    return p.final(shadow_opacity=0.2)


@picture(S + "magazine")
def magazine():
    p = Pic(128, 128)
    # the top round lying on the feed lips, pointing forward
    p.ellipse((66, 16, 100, 34), (204, 118, 72))
    p.rect((34, 16, 80, 34), GOLD, r=4)
    p.rect((30, 15, 36, 35), GOLD_DARK, r=2)
    p.rect((38, 19, 76, 23), alpha(WHITE, 0.35), r=2)
    mag = p.layer()
    mag.poly([(30, 32), (84, 32), (100, 110), (48, 118)], GUNMETAL)
    mag.soften(3)
    p.over(mag)
    p.poly([(36, 36), (50, 36), (62, 114), (50, 115)], alpha(WHITE, 0.12))
    for i in range(4):
        y = 52 + i * 14
        x = 66 + i * 2.8
        p.circle(x, y, 3.2, GUNMETAL_DARK)
    p.poly([(44, 110), (100, 102), (104, 114), (48, 124)], INK)
    return p.final()


# --- glyph icons (white, tintable, for buttons) -------------------------------------------------------------

def glyph(fn):
    def draw():
        p = Pic(128, 128)
        g = p.layer()
        fn(g)
        p.over(g)
        return p.final(shadow_opacity=0.35)

    return draw


def cog(g, cx=64, cy=64, r=44, teeth=8, hole=16, c=WHITE):
    for i in range(teeth):
        a = i * 360 / teeth
        lay = g.layer().rect((cx - 9, cy - r - 2, cx + 9, cy - r + 18), c, r=3)
        g.over(lay.rotated(a, cx, cy))
    g.circle(cx, cy, r - 8, c)
    g.circle(cx, cy, hole, (0, 0, 0, 0))


def g_close(g):
    g.line([(34, 34), (94, 94)], WHITE, 16)
    g.line([(94, 34), (34, 94)], WHITE, 16)


def g_back(g):
    g.line([(98, 64), (36, 64)], WHITE, 16)
    g.line([(66, 30), (32, 64), (66, 98)], WHITE, 16)


def g_play(g):
    g.poly([(40, 22), (104, 64), (40, 106)], WHITE)
    g.soften(4)


def g_pause(g):
    g.rect((32, 24, 56, 104), WHITE, r=8)
    g.rect((72, 24, 96, 104), WHITE, r=8)


def g_home(g):
    g.poly([(64, 18), (112, 62), (16, 62)], WHITE)
    g.rect((30, 56, 98, 108), WHITE, r=6)
    g.soften(2)
    g.rect((54, 76, 74, 110), (0, 0, 0, 0), r=4)


def g_exit(g):
    g.rect((22, 18, 74, 110), WHITE, r=8)
    g.rect((34, 30, 62, 98), (0, 0, 0, 0), r=4)
    g.line([(56, 64), (100, 64)], WHITE, 14)
    g.poly([(92, 42), (118, 64), (92, 86)], WHITE)


def g_stage(g):
    g.ring(64, 60, 44, 32, WHITE)
    g.ring(64, 60, 24, 12, WHITE)
    g.circle(64, 60, 5, WHITE)
    g.poly([(48, 100), (80, 100), (64, 120)], WHITE)


def stopwatch(g, c=WHITE):
    g.ring(64, 70, 44, 33, c)
    g.rect((54, 10, 74, 22), c, r=4)
    g.rect((60, 18, 68, 30), c)
    g.line([(98, 30), (106, 38)], c, 10)
    g.line([(64, 70), (64, 48)], c, 8)
    g.line([(64, 70), (80, 78)], c, 8)


def g_people(g):
    g.circle(44, 44, 17, WHITE)
    g.pie(44, 100, 34, 180, 360, WHITE)
    g.circle(88, 40, 15, alpha(WHITE, 200))
    g.pie(88, 92, 30, 180, 360, alpha(WHITE, 200))
    g.circle(44, 44, 17, WHITE)


def g_shop(g):
    g.rect((22, 44, 106, 112), WHITE, r=10)
    g.arc(64, 44, 24, 180, 360, WHITE, 9)
    g.circle(44, 62, 5, (0, 0, 0, 0))
    g.circle(84, 62, 5, (0, 0, 0, 0))


def g_equipment(g):
    g.ring(64, 64, 44, 34, WHITE)
    g.rect((60, 10, 68, 44), WHITE, r=3)
    g.rect((60, 84, 68, 118), WHITE, r=3)
    g.rect((10, 60, 44, 68), WHITE, r=3)
    g.rect((84, 60, 118, 68), WHITE, r=3)
    g.circle(64, 64, 6, WHITE)


def g_repair(g):
    lay = g.layer()
    lay.rect((56, 40, 72, 116), WHITE, r=7)
    lay.circle(64, 34, 26, WHITE)
    lay.rect((56, 4, 72, 34), (0, 0, 0, 0))
    g.over(lay.rotated(-45, 64, 64))


def g_video(g):
    g.rect((12, 28, 116, 100), WHITE, r=16)
    g.poly([(52, 44), (84, 64), (52, 84)], (0, 0, 0, 0))


def g_cloud(g):
    g.circle(44, 70, 24, WHITE)
    g.circle(70, 54, 30, WHITE)
    g.circle(94, 74, 20, WHITE)
    g.rect((24, 70, 104, 94), WHITE, r=12)


def g_leaderboard(g):
    g.rect((14, 64, 46, 110), WHITE, r=5)
    g.rect((48, 34, 80, 110), WHITE, r=5)
    g.rect((82, 80, 114, 110), WHITE, r=5)
    g.star(64, 20, 12, 5, WHITE)


def g_achievement(g):
    g.poly([(40, 70), (56, 76), (46, 118), (34, 108), (24, 112)], WHITE)
    g.poly([(88, 70), (72, 76), (82, 118), (94, 108), (104, 112)], WHITE)
    g.circle(64, 52, 38, WHITE)
    g.star(64, 54, 24, 10, (0, 0, 0, 0))


def g_level(g):
    g.poly([(64, 12), (112, 60), (84, 60), (84, 112), (44, 112), (44, 60), (16, 60)], WHITE)
    g.soften(3)


def g_emoticon(g):
    g.circle(64, 64, 50, WHITE)
    g.circle(46, 52, 7, (0, 0, 0, 0))
    g.circle(82, 52, 7, (0, 0, 0, 0))
    g.arc(64, 66, 31, 25, 155, (0, 0, 0, 0), 9)


def g_change(g):
    g.arc(64, 64, 46, 200, 340, WHITE, 13)
    g.arc(64, 64, 46, 20, 160, WHITE, 13)
    g.poly([(100, 30), (114, 66), (80, 56)], WHITE)
    g.poly([(28, 98), (14, 62), (48, 72)], WHITE)


def g_check(g):
    g.line([(26, 66), (52, 92), (102, 36)], WHITE, 18)


def g_wind(g):
    g.line([(14, 48), (80, 48)], WHITE, 11)
    g.arc_line(80, 36, 12, 270, 450, WHITE, 11)
    g.line([(14, 72), (96, 72)], WHITE, 11)
    g.arc_line(96, 86, 14, -90, 110, WHITE, 11)
    g.line([(26, 96), (58, 96)], WHITE, 11)


def g_globe(g):
    g.ring(64, 64, 48, 39, WHITE)
    g.ellipse((46, 18, 82, 110), WHITE)
    g.ellipse((53, 24, 75, 104), (0, 0, 0, 0))
    g.rect((18, 59, 110, 69), WHITE)
    g.rect((24, 38, 104, 44), WHITE)
    g.rect((24, 84, 104, 90), WHITE)
    g.clip(g.layer().circle(64, 64, 48, WHITE))


def g_grid(g):
    for x in (18, 70):
        for y in (18, 70):
            g.rect((x, y, x + 40, y + 40), WHITE, r=10)


def g_gift(g):
    g.rect((18, 52, 110, 72), WHITE, r=5)
    g.rect((24, 76, 104, 114), WHITE, r=5)
    g.rect((58, 52, 70, 114), (0, 0, 0, 0))
    g.ring(48, 38, 16, 8, WHITE)
    g.ring(80, 38, 16, 8, WHITE)
    g.rect((30, 46, 98, 52), (0, 0, 0, 0))


def speaker(g):
    g.rect((16, 46, 42, 82), WHITE, r=4)
    g.poly([(36, 46), (70, 20), (70, 108), (36, 82)], WHITE)


def g_sound_on(g):
    speaker(g)
    g.arc(70, 64, 22, -50, 50, WHITE, 9)
    g.arc(70, 64, 40, -50, 50, WHITE, 9)


def g_sound_off(g):
    speaker(g)
    g.line([(84, 46), (112, 82)], WHITE, 10)
    g.line([(112, 46), (84, 82)], WHITE, 10)


def g_music(g):
    g.ellipse((18, 84, 52, 110), WHITE)
    g.ellipse((74, 72, 108, 98), WHITE)
    g.rect((42, 22, 52, 96), WHITE)
    g.rect((98, 12, 108, 86), WHITE)
    g.poly([(42, 22), (108, 10), (108, 30), (42, 42)], WHITE)


def g_vibrate(g):
    g.rect((42, 16, 86, 112), WHITE, r=10)
    g.rect((50, 28, 78, 94), (0, 0, 0, 0), r=3)
    for x in (22, 106):
        g.line([(x, 40), (x + (6 if x < 64 else -6), 52), (x, 64), (x + (6 if x < 64 else -6), 76), (x, 88)],
               WHITE, 6)


def g_info(g):
    g.circle(64, 26, 11, WHITE)
    g.rect((54, 46, 74, 108), WHITE, r=6)
    g.rect((44, 46, 74, 58), WHITE, r=4)
    g.rect((44, 98, 84, 110), WHITE, r=4)


def g_help(g):
    g.arc_line(64, 46, 24, 170, 400, WHITE, 15)
    g.line([(82, 62), (64, 74), (64, 84)], WHITE, 15)
    g.circle(64, 106, 9, WHITE)


def g_plus(g):
    g.rect((54, 18, 74, 110), WHITE, r=8)
    g.rect((18, 54, 110, 74), WHITE, r=8)


def g_restart(g):
    g.arc(64, 66, 40, 200, 500, WHITE, 15)
    g.poly([(14, 50), (46, 38), (40, 74)], WHITE)


def g_fire(g):
    # the sight the shot goes through: a ring, four posts and the point of aim
    g.ring(64, 64, 42, 31, WHITE)
    for box in ((58, 6, 70, 40), (58, 88, 70, 122), (6, 58, 40, 70), (88, 58, 122, 70)):
        g.rect(box, WHITE, r=4)
    g.circle(64, 64, 9, WHITE)


def g_zoom(g):
    # a rifle scope from the side: eyepiece, tube, bell, a turret and its two mounts
    g.rect((10, 50, 34, 78), WHITE, r=5)
    g.rect((30, 56, 94, 72), WHITE, r=3)
    g.poly([(86, 56), (110, 42), (118, 42), (118, 86), (110, 86), (86, 72)], WHITE)
    g.rect((54, 40, 68, 56), WHITE, r=3)
    g.rect((40, 72, 50, 92), WHITE, r=2)
    g.rect((74, 72, 84, 92), WHITE, r=2)
    g.rect((30, 90, 96, 98), WHITE, r=3)


def g_hold(g):
    # keep firing while held: three rounds in a row
    for x in (30, 64, 98):
        g.rect((x - 11, 52, x + 11, 104), WHITE, r=3)
        g.pie(x, 52, 11, 180, 360, WHITE)
        g.poly([(x - 11, 52), (x, 22), (x + 11, 52)], WHITE)
        g.rect((x - 13, 106, x + 13, 114), WHITE, r=2)


def g_clock(g):
    stopwatch(g)


def g_settings(g):
    cog(g)


def g_target(g):
    g_stage(g)


ICONS = {
    "settings": g_settings, "close": g_close, "back": g_back, "play": g_play, "pause": g_pause,
    "home": g_home, "exit": g_exit, "stage": g_stage, "timerace": g_clock, "multi": g_people,
    "shop": g_shop, "equipment": g_equipment, "repair": g_repair, "video": g_video, "cloud": g_cloud,
    "leaderboard": g_leaderboard, "achievement": g_achievement, "level": g_level, "emoticon": g_emoticon,
    "change_weapon": g_change, "check": g_check, "wind": g_wind, "language": g_globe, "more_games": g_grid,
    "gift": g_gift, "sound_on": g_sound_on, "sound_off": g_sound_off, "music": g_music,
    "vibrate": g_vibrate, "info": g_info, "help": g_help, "plus": g_plus, "restart": g_restart,
    "fire": g_fire, "zoom": g_zoom, "hold": g_hold,
}
for _name, _fn in ICONS.items():
    add(S + "icon_" + _name, glyph(_fn))


@picture(S + "icon_exp")
def icon_exp():
    p = Pic(128, 128)
    p.rect((8, 34, 120, 94), GREEN_DARK, r=22)
    p.rect((8, 30, 120, 90), GREEN, r=22)
    p.text(64, 60, "EXP", 38, WHITE)
    return p.final()


@picture(S + "icon_vs")
def icon_vs():
    p = Pic(128, 128)
    p.poly([(20, 22), (112, 10), (108, 106), (14, 118)], RED)
    p.poly([(20, 22), (112, 10), (64, 64)], ORANGE)
    p.text(64, 64, "VS", 52, WHITE)
    return p.final()


# --- scope (3D view overlay) --------------------------------------------------------------------------------

@picture(S + "scope_vignette")
def scope_vignette():
    p = Pic(512, 512, 2)
    p.rect((0, 0, 512, 512), (8, 10, 16))
    hole = p.layer().circle(256, 256, 236, WHITE).blur(6)
    p.cut(hole)
    rim = p.layer()
    rim.ring(256, 256, 246, 212, alpha((8, 10, 16), 0.55))
    rim.blur(14)
    p.over(rim)
    return p.final(shadow=False, bleed=False)


@picture(S + "scope_reticle")
def scope_reticle():
    p = Pic(512, 512, 2)
    ink = (16, 18, 26)
    # thick posts from the rim, thin hairs through the centre
    p.rect((0, 252, 150, 260), ink)
    p.rect((362, 252, 512, 260), ink)
    p.rect((252, 362, 260, 512), ink)
    p.rect((252, 0, 260, 150), ink)
    p.rect((150, 255, 362, 257.5), ink)
    p.rect((255, 150, 257.5, 362), ink)
    for i in range(1, 5):
        d = i * 24
        for (x, y) in ((256 - d, 256), (256 + d, 256), (256, 256 - d), (256, 256 + d)):
            p.circle(x + 0.2, y + 0.2, 3.2, ink)
    # The centre stays open: at long range the whole bullseye is a few pixels, and a dot would hide it.
    p.rect((252, 244, 260, 268), (0, 0, 0, 0))
    p.rect((244, 252, 268, 260), (0, 0, 0, 0))
    p.ring(256, 256, 14, 12.4, ink)
    for (x, y) in ((256, 246), (256, 266), (246, 256), (266, 256)):
        p.circle(x, y, 1.2, (255, 40, 60))
    return p.final(shadow=False)
