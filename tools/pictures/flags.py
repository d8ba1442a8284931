"""Country flags "flag_" + lower-case ISO 3166-1 alpha-2 code, and the neutral flag "none".

The flags of the most common countries are drawn as simplified versions of their real designs; every other
entry of the ISO list gets a clean generic flag that carries its two-letter code.
"""

import json
import math

from draw import INK, WHITE, Pic, alpha, darker, lighter
from registry import add

S = "Graphics/Sprite/"
ISO_PATH = "/usr/share/iso-codes/json/iso_3166-1.json"  # Debian package iso-codes

W, H = 108, 72  # 3:2 flag face inside a 120x84 sprite

# Flag colours, a little softened to sit with the rest of the interface.
RED = (218, 41, 56)
DKRED = (168, 26, 46)
MAROON = (138, 21, 56)
BLUE = (0, 56, 150)
MIDBLUE = (0, 100, 190)
LTBLUE = (108, 172, 228)
NAVY = (0, 36, 110)
GREEN = (0, 146, 70)
DKGREEN = (0, 106, 68)
YELLOW = (255, 206, 0)
GOLD = (252, 180, 20)
ORANGE = (255, 136, 20)
SAFFRON = (255, 153, 51)
BLACK = (30, 30, 36)
WH = (250, 250, 250)


def hbands(f, colours, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)
    y = 0.0
    for c, w in zip(colours, weights):
        h = H * w / total
        f.rect((0, y, W, y + h + 0.5), c)
        y += h


def vbands(f, colours, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)
    x = 0.0
    for c, w in zip(colours, weights):
        ww = W * w / total
        f.rect((x, 0, x + ww + 0.5, H), c)
        x += ww


def nordic(f, field, cross, inner=None, t=12, ti=6):
    f.rect((0, 0, W, H), field)
    cx = W * 0.37
    f.rect((cx - t / 2, 0, cx + t / 2, H), cross)
    f.rect((0, H / 2 - t / 2, W, H / 2 + t / 2), cross)
    if inner:
        f.rect((cx - ti / 2, 0, cx + ti / 2, H), inner)
        f.rect((0, H / 2 - ti / 2, W, H / 2 + ti / 2), inner)


def crescent(f, cx, cy, r, cut_dx, cut_r, fill, bg):
    f.circle(cx, cy, r, fill)
    f.circle(cx + cut_dx, cy, cut_r, bg)


def union_jack(f, w=W, h=H, x=0, y=0):
    f.rect((x, y, x + w, y + h), BLUE)
    d = f.layer()
    d.line([(x, y), (x + w, y + h)], WH, h * 0.2, caps=False)
    d.line([(x + w, y), (x, y + h)], WH, h * 0.2, caps=False)
    d.line([(x, y), (x + w, y + h)], RED, h * 0.066, caps=False)
    d.line([(x + w, y), (x, y + h)], RED, h * 0.066, caps=False)
    d.clip(f.layer().rect((x, y, x + w, y + h), WH))
    f.over(d)
    f.rect((x + w / 2 - h * 0.17, y, x + w / 2 + h * 0.17, y + h), WH)
    f.rect((x, y + h / 2 - h * 0.17, x + w, y + h / 2 + h * 0.17), WH)
    f.rect((x + w / 2 - h * 0.1, y, x + w / 2 + h * 0.1, y + h), RED)
    f.rect((x, y + h / 2 - h * 0.1, x + w, y + h / 2 + h * 0.1), RED)


def star_of_david(f, cx, cy, r, c, t=2.4):
    for rot in (-90, 90):
        pts = [(cx + r * math.cos(math.radians(rot + i * 120)), cy + r * math.sin(math.radians(rot + i * 120)))
               for i in range(4)]
        f.line(pts, c, t)


def sun(f, cx, cy, r, fill, rays=12, ray_len=None, face=None):
    ray_len = r * 0.8 if ray_len is None else ray_len
    f.star(cx, cy, r + ray_len, r * 0.9, fill, points=rays)
    f.circle(cx, cy, r, fill if face is None else face)


# --- the drawn designs --------------------------------------------------------------------------------------

def f_us(f):
    for i in range(13):
        f.rect((0, H * i / 13, W, H * (i + 1) / 13 + 0.5), RED if i % 2 == 0 else WH)
    cw, ch = W * 0.4, H * 7 / 13
    f.rect((0, 0, cw, ch), NAVY)
    for row in range(9):
        n = 6 if row % 2 == 0 else 5
        for col in range(n):
            x = cw * (col * 2 + (1 if row % 2 == 0 else 2)) / 12
            y = ch * (row + 1) / 10
            f.star(x, y, 1.7, 0.7, WH)


def f_cn(f):
    f.rect((0, 0, W, H), RED)
    f.star(18, 18, 11, 4.3, YELLOW)
    for x, y, rot in ((36, 7, -60), (43, 14, -80), (43, 25, -100), (36, 32, -120)):
        f.star(x, y, 3.8, 1.5, YELLOW, rot=rot)


def f_jp(f):
    f.rect((0, 0, W, H), WH)
    f.circle(W / 2, H / 2, H * 0.3, (200, 16, 46))


def f_kr(f):
    f.rect((0, 0, W, H), WH)
    cx, cy, r = W / 2, H / 2, H * 0.25
    t = f.layer()
    t.pie(cx, cy, r, 180, 360, (205, 46, 58))
    t.pie(cx, cy, r, 0, 180, (0, 71, 160))
    t.circle(cx - r / 2, cy, r / 2, (205, 46, 58))
    t.circle(cx + r / 2, cy, r / 2, (0, 71, 160))
    f.over(t.rotated(-33.7, cx, cy))
    # geon, gam, ri, gon: upper left, upper right, lower left, lower right; 1 marks a broken bar
    groups = [((0, 0, 0), 146.3), ((1, 0, 1), 33.7), ((0, 1, 0), 213.7), ((1, 1, 1), 326.3)]
    for bars, ang in groups:
        g = f.layer()
        bx = cx + H * 0.36
        for j, broken in enumerate(bars):
            x = bx + j * 4.2
            if broken:
                g.rect((x, cy - 8, x + 2.8, cy - 1), BLACK)
                g.rect((x, cy + 1, x + 2.8, cy + 8), BLACK)
            else:
                g.rect((x, cy - 8, x + 2.8, cy + 8), BLACK)
        f.over(g.rotated(ang, cx, cy))


def f_gb(f):
    union_jack(f)


def f_de(f):
    hbands(f, [BLACK, (221, 0, 0), (255, 206, 0)])


def f_fr(f):
    vbands(f, [(0, 38, 130), WH, (237, 41, 57)])


def f_it(f):
    vbands(f, [(0, 146, 70), WH, (206, 43, 55)])


def f_es(f):
    hbands(f, [(198, 11, 30), (255, 196, 0), (198, 11, 30)], [1, 2, 1])
    f.rect((24, 26, 38, 46), (198, 11, 30), r=4)
    f.rect((27, 29, 35, 43), (255, 196, 0), r=2)
    f.rect((22, 22, 40, 26), (173, 21, 25), r=2)


def f_ru(f):
    hbands(f, [WH, (0, 57, 166), (213, 43, 30)])


def f_br(f):
    f.rect((0, 0, W, H), (0, 156, 59))
    f.poly([(W / 2, 7), (W - 9, H / 2), (W / 2, H - 7), (9, H / 2)], (255, 223, 0))
    f.circle(W / 2, H / 2, 17, (0, 39, 118))
    band = f.layer().arc(W / 2 + 4, H / 2 + 26, 34, 230, 310, WH, 3.4)
    band.clip(f.layer().circle(W / 2, H / 2, 17, WH))
    f.over(band)


def f_in(f):
    hbands(f, [SAFFRON, WH, (19, 136, 8)])
    f.ring(W / 2, H / 2, 10, 8.6, NAVY)
    for i in range(24):
        a = math.radians(i * 15)
        f.line([(W / 2, H / 2), (W / 2 + 9 * math.cos(a), H / 2 + 9 * math.sin(a))], NAVY, 0.7, caps=False)
    f.circle(W / 2, H / 2, 1.8, NAVY)


def f_id(f):
    hbands(f, [RED, WH])


def f_mc(f):
    hbands(f, [(206, 17, 38), WH])


def f_pl(f):
    hbands(f, [WH, (220, 20, 60)])


def f_ua(f):
    hbands(f, [(0, 87, 183), (255, 215, 0)])


def f_th(f):
    hbands(f, [(165, 25, 49), WH, (45, 42, 74), WH, (165, 25, 49)], [1, 1, 2, 1, 1])


def f_vn(f):
    f.rect((0, 0, W, H), RED)
    f.star(W / 2, H / 2 + 1, 20, 8, YELLOW)


def f_tr(f):
    bg = (227, 10, 23)
    f.rect((0, 0, W, H), bg)
    crescent(f, 38, H / 2, 18, 4.5, 14.4, WH, bg)
    f.star(60, H / 2, 9, 3.6, WH, rot=180)


def f_sa(f):
    f.rect((0, 0, W, H), (0, 108, 53))
    pts = [(26 + i * 4, 28 + (3 if i % 2 else -3) + (i % 3)) for i in range(15)]
    f.line(pts, WH, 3)
    f.line([(28, 46), (82, 46)], WH, 3)
    f.poly([(82, 42), (90, 46), (82, 50)], WH)
    f.rect((30, 43, 34, 49), WH)


def f_ae(f):
    f.rect((0, 0, W, H), WH)
    f.rect((0, 0, W, H / 3), (0, 115, 47))
    f.rect((0, H * 2 / 3, W, H), BLACK)
    f.rect((0, 0, W / 4, H), RED)


def f_mx(f):
    vbands(f, [(0, 104, 71), WH, (206, 17, 38)])
    f.circle(W / 2, H / 2 + 2, 9, (0, 104, 71))
    f.circle(W / 2, H / 2 - 2, 7, (140, 90, 40))
    f.poly([(W / 2 - 7, H / 2 - 4), (W / 2 + 8, H / 2 - 10), (W / 2 + 2, H / 2)], (110, 70, 30))


def f_ca(f):
    vbands(f, [RED, WH, RED], [1, 2, 1])
    cx, cy = W / 2, H / 2
    leaf = [(0, -20), (4, -13), (8, -15), (6, -4), (13, -10), (14, -6), (19, -7), (16, 0), (18, 2), (8, 9),
            (9, 13), (1, 11), (1, 20), (-1, 20), (-1, 11), (-9, 13), (-8, 9), (-18, 2), (-16, 0), (-19, -7),
            (-14, -6), (-13, -10), (-6, -4), (-8, -15), (-4, -13)]
    f.poly([(cx + x * 0.95, cy + y * 0.95) for x, y in leaf], RED)


def ensign(f, stars):
    f.rect((0, 0, W, H), (1, 33, 105))
    union_jack(f, W / 2, H / 2)
    stars(f)


def f_au(f):
    def stars(g):
        g.star(W / 4, H * 0.75, 8, 3.8, WH, points=7)
        for x, y, r in ((81, 58, 4.2), (66, 34, 4.2), (81, 14, 4.2), (94, 30, 4.2), (87, 40, 2.4)):
            g.star(x, y, r, r * 0.45, WH, points=7 if r > 3 else 5)

    ensign(f, stars)


def f_nz(f):
    def stars(g):
        for x, y, r in ((80, 60, 5.2), (66, 32, 4.6), (80, 14, 4.4), (93, 28, 4.0)):
            g.star(x, y, r, r * 0.45, WH)
            g.star(x, y, r * 0.7, r * 0.32, RED)

    ensign(f, stars)


def f_ar(f):
    hbands(f, [(116, 172, 223), WH, (116, 172, 223)])
    sun(f, W / 2, H / 2, 5, (246, 180, 14), rays=16, ray_len=3.4)


def f_cl(f):
    hbands(f, [WH, (213, 43, 30)])
    f.rect((0, 0, H / 2, H / 2), (0, 57, 166))
    f.star(H / 4, H / 4, 7, 2.8, WH)


def f_co(f):
    hbands(f, [(252, 209, 22), (0, 56, 147), (206, 17, 38)], [2, 1, 1])


def f_ve(f):
    hbands(f, [(255, 204, 0), (0, 36, 125), (207, 20, 43)])
    for i in range(8):
        a = math.radians(200 + i * 140 / 7)
        f.star(W / 2 + 15 * math.cos(a), H / 2 + 10 + 15 * math.sin(a), 2.4, 1.0, WH)


def f_pe(f):
    vbands(f, [(217, 16, 35), WH, (217, 16, 35)])


def f_nl(f):
    hbands(f, [(174, 28, 40), WH, (33, 70, 139)])


def f_be(f):
    vbands(f, [BLACK, (253, 218, 36), (239, 51, 64)])


def f_ch(f):
    f.rect((0, 0, W, H), (218, 41, 28))
    f.rect((W / 2 - 6, H / 2 - 20, W / 2 + 6, H / 2 + 20), WH)
    f.rect((W / 2 - 20, H / 2 - 6, W / 2 + 20, H / 2 + 6), WH)


def f_at(f):
    hbands(f, [(200, 16, 46), WH, (200, 16, 46)])


def f_se(f):
    nordic(f, (0, 106, 167), (254, 204, 0))


def f_no(f):
    nordic(f, (186, 12, 47), WH, (0, 32, 91), t=16, ti=8)


def f_dk(f):
    nordic(f, (200, 16, 46), WH)


def f_fi(f):
    nordic(f, WH, (0, 47, 108), t=16)


def f_is(f):
    nordic(f, (2, 82, 156), WH, (220, 30, 53), t=16, ti=8)


def f_ie(f):
    vbands(f, [(22, 155, 98), WH, (255, 136, 62)])


def f_ci(f):
    vbands(f, [(247, 127, 0), WH, (0, 158, 96)])


def f_pt(f):
    vbands(f, [(0, 102, 0), (255, 0, 0)], [2, 3])
    f.ring(W * 0.4, H / 2, 14, 11, (255, 204, 0))
    f.rect((W * 0.4 - 8, H / 2 - 9, W * 0.4 + 8, H / 2 + 8), WH, r=5)
    f.rect((W * 0.4 - 5, H / 2 - 6, W * 0.4 + 5, H / 2 + 5), (0, 56, 168), r=3)


def f_gr(f):
    for i in range(9):
        f.rect((0, H * i / 9, W, H * (i + 1) / 9 + 0.5), (13, 94, 175) if i % 2 == 0 else WH)
    c = H * 5 / 9
    f.rect((0, 0, c, c), (13, 94, 175))
    f.rect((c / 2 - c / 10, 0, c / 2 + c / 10, c), WH)
    f.rect((0, c / 2 - c / 10, c, c / 2 + c / 10), WH)


def f_cz(f):
    hbands(f, [WH, (215, 20, 26)])
    f.poly([(0, 0), (W / 2, H / 2), (0, H)], (17, 69, 126))


def f_hu(f):
    hbands(f, [(206, 41, 57), WH, (71, 112, 80)])


def f_ro(f):
    vbands(f, [(0, 43, 127), (252, 209, 22), (206, 17, 38)])


def f_bg(f):
    hbands(f, [WH, (0, 150, 110), (214, 38, 18)])


def f_ee(f):
    hbands(f, [(0, 114, 206), BLACK, WH])


def f_lt(f):
    hbands(f, [(253, 185, 19), (0, 106, 68), (193, 39, 45)])


def f_lv(f):
    hbands(f, [(158, 48, 57), WH, (158, 48, 57)], [2, 1, 2])


def f_lu(f):
    hbands(f, [(237, 41, 57), WH, (0, 161, 222)])


def f_eg(f):
    hbands(f, [(206, 17, 38), WH, BLACK])
    f.poly([(W / 2 - 7, H / 2 - 6), (W / 2 + 7, H / 2 - 6), (W / 2 + 5, H / 2 + 7), (W / 2, H / 2 + 9),
            (W / 2 - 5, H / 2 + 7)], (192, 147, 0))
    f.circle(W / 2, H / 2 - 8, 3, (192, 147, 0))


def f_za(f):
    f.rect((0, 0, W, H / 2), (224, 60, 49))
    f.rect((0, H / 2, W, H), (0, 20, 137))
    y = f.layer()
    cx = W * 0.42
    y.line([(-4, -4), (cx, H / 2), (-4, H + 4)], WH, H * 0.34, caps=False)
    y.rect((cx - 4, H / 2 - H * 0.17, W, H / 2 + H * 0.17), WH)
    y.line([(-4, -4), (cx, H / 2), (-4, H + 4)], (0, 119, 73), H * 0.2, caps=False)
    y.rect((cx - 4, H / 2 - H * 0.1, W, H / 2 + H * 0.1), (0, 119, 73))
    y.clip(f.layer().rect((0, 0, W, H), WH))
    f.over(y)
    f.poly([(0, H * 0.2), (W * 0.28, H / 2), (0, H * 0.8)], (255, 184, 28))
    f.poly([(0, H * 0.28), (W * 0.22, H / 2), (0, H * 0.72)], BLACK)


def f_ng(f):
    vbands(f, [(0, 135, 81), WH, (0, 135, 81)])


def f_ph(f):
    hbands(f, [(0, 56, 168), (206, 17, 38)])
    f.poly([(0, 0), (H * 0.866, H / 2), (0, H)], WH)
    sun(f, H * 0.29, H / 2, 5, (252, 209, 22), rays=8, ray_len=4)
    for x, y in ((6, 8), (6, H - 8), (H * 0.72, H / 2)):
        f.star(x, y, 3, 1.2, (252, 209, 22))


def f_my(f):
    for i in range(14):
        f.rect((0, H * i / 14, W, H * (i + 1) / 14 + 0.5), (204, 0, 1) if i % 2 == 0 else WH)
    f.rect((0, 0, W / 2, H * 8 / 14), (1, 0, 102))
    crescent(f, 18, H * 4 / 14, 12, 3.5, 10, (255, 204, 0), (1, 0, 102))
    f.star(38, H * 4 / 14, 9, 3.6, (255, 204, 0), points=14)


def f_sg(f):
    hbands(f, [(239, 51, 64), WH])
    crescent(f, 18, 18, 11, 4, 10, WH, (239, 51, 64))
    for i in range(5):
        a = math.radians(-90 + i * 72)
        f.star(30 + 6 * math.cos(a), 18 + 6 * math.sin(a), 2.4, 1.0, WH)


def f_pk(f):
    g = (1, 65, 28)
    f.rect((0, 0, W, H), g)
    f.rect((0, 0, W / 4, H), WH)
    crescent(f, 66, 38, 18, 6, 15.5, WH, g)
    f.star(74, 28, 6.5, 2.6, WH, rot=-60)


def f_bd(f):
    f.rect((0, 0, W, H), (0, 106, 78))
    f.circle(W * 0.45, H / 2, H * 0.3, (244, 42, 65))


def f_il(f):
    f.rect((0, 0, W, H), WH)
    f.rect((0, 7, W, 17), (0, 56, 184))
    f.rect((0, H - 17, W, H - 7), (0, 56, 184))
    star_of_david(f, W / 2, H / 2, 14, (0, 56, 184))


def f_tw(f):
    f.rect((0, 0, W, H), (254, 0, 0))
    f.rect((0, 0, W / 2, H / 2), (0, 0, 149))
    sun(f, W / 4, H / 4, 6, WH, rays=12, ray_len=6, face=(0, 0, 149))
    f.circle(W / 4, H / 4, 5, WH)


def f_hk(f):
    f.rect((0, 0, W, H), (222, 41, 16))
    for i in range(5):
        p = f.layer().ellipse((W / 2 - 6, H / 2 - 22, W / 2 + 6, H / 2 - 1), WH)
        p.circle(W / 2 + 1, H / 2 - 12, 1.2, (222, 41, 16))
        f.over(p.rotated(-i * 72, W / 2, H / 2))


def f_ma(f):
    f.rect((0, 0, W, H), (193, 39, 45))
    pts = []
    for i in range(6):
        a = math.radians(-90 + (i * 144))
        pts.append((W / 2 + 17 * math.cos(a), H / 2 + 17 * math.sin(a)))
    f.line(pts, (0, 98, 51), 3)


def f_kz(f):
    f.rect((0, 0, W, H), (0, 175, 202))
    sun(f, W / 2, H * 0.42, 9, (254, 197, 0), rays=24, ray_len=5)
    f.rect((8, 8, 12, H - 8), alpha((254, 197, 0), 200))


def f_qa(f):
    f.rect((0, 0, W, H), (138, 21, 56))
    pts = [(0, 0), (30, 0)]
    for i in range(9):
        y0 = H * i / 9
        pts += [(42, y0 + H / 18), (30, y0 + H / 9)]
    pts += [(0, H)]
    f.poly(pts, WH)


def f_kw(f):
    hbands(f, [(0, 122, 61), WH, (206, 17, 38)])
    f.poly([(0, 0), (27, H / 3), (27, H * 2 / 3), (0, H)], BLACK)


def f_ir(f):
    hbands(f, [(35, 159, 64), WH, (218, 0, 0)])
    f.ring(W / 2, H / 2, 8, 5.5, (218, 0, 0))
    f.rect((W / 2 - 1.2, H / 2 - 10, W / 2 + 1.2, H / 2 + 9), (218, 0, 0))


def f_iq(f):
    hbands(f, [(206, 17, 38), WH, BLACK])
    for x in (36, 54, 72):
        f.star(x, H / 2, 5, 2, (0, 122, 61))


def f_dz(f):
    vbands(f, [(0, 98, 51), WH])
    crescent(f, W / 2 + 2, H / 2, 17, 5, 14, (210, 16, 52), WH)
    f.star(W / 2 + 12, H / 2, 7, 2.8, (210, 16, 52), rot=180)


def f_ke(f):
    hbands(f, [BLACK, WH, (187, 0, 0), WH, (0, 102, 0)], [6, 1, 6, 1, 6])
    f.ellipse((W / 2 - 9, H / 2 - 22, W / 2 + 9, H / 2 + 22), (187, 0, 0))
    f.ellipse((W / 2 - 4, H / 2 - 16, W / 2 + 4, H / 2 + 16), BLACK)


def f_cu(f):
    for i in range(5):
        f.rect((0, H * i / 5, W, H * (i + 1) / 5 + 0.5), (0, 42, 143) if i % 2 == 0 else WH)
    f.poly([(0, 0), (H * 0.866, H / 2), (0, H)], (207, 20, 43))
    f.star(H * 0.3, H / 2, 10, 4, WH)


def f_gh(f):
    hbands(f, [(206, 17, 38), (252, 209, 22), (0, 107, 63)])
    f.star(W / 2, H / 2 + 1, 11, 4.4, BLACK)


def f_sy(f):
    hbands(f, [(206, 17, 38), WH, BLACK])
    f.star(W / 3, H / 2, 6, 2.4, (0, 122, 61))
    f.star(W * 2 / 3, H / 2, 6, 2.4, (0, 122, 61))


def f_cd(f):
    f.rect((0, 0, W, H), (0, 127, 255))
    f.line([(-6, H + 6), (W + 6, -6)], (247, 216, 23), 22, caps=False)
    f.line([(-6, H + 6), (W + 6, -6)], (206, 16, 33), 14, caps=False)
    f.star(16, 16, 10, 4, (247, 216, 23))


DESIGNS = {
    "us": f_us, "cn": f_cn, "jp": f_jp, "kr": f_kr, "gb": f_gb, "de": f_de, "fr": f_fr, "it": f_it,
    "es": f_es, "ru": f_ru, "br": f_br, "in": f_in, "id": f_id, "mc": f_mc, "pl": f_pl, "ua": f_ua,
    "th": f_th, "vn": f_vn, "tr": f_tr, "sa": f_sa, "ae": f_ae, "mx": f_mx, "ca": f_ca, "au": f_au,
    "nz": f_nz, "ar": f_ar, "cl": f_cl, "co": f_co, "ve": f_ve, "pe": f_pe, "nl": f_nl, "be": f_be,
    "ch": f_ch, "at": f_at, "se": f_se, "no": f_no, "dk": f_dk, "fi": f_fi, "is": f_is, "ie": f_ie,
    "ci": f_ci, "pt": f_pt, "gr": f_gr, "cz": f_cz, "hu": f_hu, "ro": f_ro, "bg": f_bg, "ee": f_ee,
    "lt": f_lt, "lv": f_lv, "lu": f_lu, "eg": f_eg, "za": f_za, "ng": f_ng, "ph": f_ph, "my": f_my,
    "sg": f_sg, "pk": f_pk, "bd": f_bd, "il": f_il, "tw": f_tw, "hk": f_hk, "ma": f_ma, "kz": f_kz,
    "qa": f_qa, "kw": f_kw, "ir": f_ir, "iq": f_iq, "dz": f_dz, "ke": f_ke, "cu": f_cu, "gh": f_gh,
    "sy": f_sy, "cd": f_cd,
}

GENERIC = [(36, 88, 178), (0, 128, 110), (168, 26, 46), (214, 110, 10), (118, 72, 190), (0, 136, 176),
           (74, 78, 105), (46, 128, 60), (190, 50, 110), (150, 110, 30)]


def f_generic(code):
    def draw(f):
        h = 0
        for ch in code:
            h = (h * 31 + ord(ch)) % 9973
        c = GENERIC[h % len(GENERIC)]
        f.rect((0, 0, W, H), c)
        f.poly([(W * 0.55, 0), (W, 0), (W, H), (W * 0.25, H)], lighter(c, 0.12))
        f.rect((0, H - 10, W, H), darker(c, 0.18))
        f.text(W / 2, H / 2 - 3, code.upper(), 30, WH)

    return draw


def f_none(f):
    f.rect((0, 0, W, H), (196, 202, 212))
    f.poly([(W * 0.55, 0), (W, 0), (W, H), (W * 0.25, H)], (206, 212, 222))
    cx, cy, r = W / 2, H / 2, 22
    g = f.layer()
    g.ring(cx, cy, r, r - 3, WH)
    g.ring(cx, cy, r, r - 3, WH)
    m = g.layer()
    m.ellipse((cx - 9, cy - r, cx + 9, cy + r), WH)
    m.ellipse((cx - 6, cy - r + 3, cx + 6, cy + r - 3), (0, 0, 0, 0))
    m.rect((cx - r, cy - 1.5, cx + r, cy + 1.5), WH)
    m.rect((cx - r, cy - 11, cx + r, cy - 8.5), WH)
    m.rect((cx - r, cy + 8.5, cx + r, cy + 11), WH)
    m.clip(g.layer().circle(cx, cy, r, WH))
    g.over(m)
    f.over(g)


def flag_picture(design):
    def draw():
        face = Pic(W, H)
        design(face)
        mask = face.layer().rect((0, 0, W, H), WHITE, r=6)
        face.clip(mask)
        edge = face.layer().rect((0, 0, W, H), alpha(INK, 0.16), r=6)
        edge.cut(face.layer().rect((1.4, 1.4, W - 1.4, H - 1.4), WHITE, r=5))
        face.over(edge)
        shine = face.layer().rect((0, 0, W, H * 0.42), alpha(WHITE, 0.1))
        face.over(shine, mask=mask)
        p = Pic(120, 84)
        p.over(face, dest=(6, 4))
        return p.final(shadow_dy=2, shadow_blur=2.0, shadow_opacity=0.3)

    return draw


def country_codes():
    with open(ISO_PATH, encoding="utf-8") as f:
        return sorted(e["alpha_2"].lower() for e in json.load(f)["3166-1"])


for _code in country_codes():
    add(S + "flag_" + _code, flag_picture(DESIGNS.get(_code, f_generic(_code))))
add(S + "none", flag_picture(f_none))
