"""Small flat-style drawing kit on Pillow.

Every picture is drawn supersampled (coordinates are given in final pixels, the canvas is SS times larger)
and box-filtered down, which gives clean anti-aliased edges without relying on Pillow's own smoothing.
"""

import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4

# Noto Sans Bold from Debian's fonts-noto-core (already a game dependency); one font keeps the look uniform.
FONT_PATH = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"

# The house palette. Everything the generator draws picks from these so the pictures read as one set.
INK = (43, 45, 66)  # dark navy used for outlines of detail, text and dark metal
INK_SOFT = (74, 78, 105)
SHADOW = (20, 22, 40)
WHITE = (255, 255, 255)
CREAM = (247, 243, 234)
PAPER = (236, 231, 220)
GREY = (176, 184, 196)
GREY_DARK = (120, 128, 142)
ORANGE = (255, 159, 28)  # the game's accent (buttons, highlights)
ORANGE_DARK = (224, 120, 10)
YELLOW = (255, 214, 64)
GOLD = (255, 196, 46)
GOLD_DARK = (214, 146, 20)
SILVER = (208, 216, 226)
SILVER_DARK = (150, 160, 176)
BRONZE = (222, 146, 84)
BRONZE_DARK = (168, 98, 48)
CYAN = (0, 205, 240)  # this phone's player
CYAN_DARK = (0, 150, 196)
RED = (255, 59, 92)  # the rival
RED_DARK = (196, 28, 62)
GREEN = (108, 196, 92)
GREEN_DARK = (62, 146, 70)
BLUE = (64, 132, 230)
BLUE_DARK = (36, 88, 178)
PURPLE = (150, 96, 220)
SKY = (142, 209, 252)
SAND = (236, 204, 140)
WOOD = (190, 122, 70)
WOOD_DARK = (138, 84, 46)
GUNMETAL = (70, 76, 92)
GUNMETAL_DARK = (46, 50, 62)


def rgba(c, a=255):
    """Colour tuple with alpha; accepts (r, g, b) or (r, g, b, a)."""
    if len(c) == 4:
        return c
    return (c[0], c[1], c[2], a)


def mix(c0, c1, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(rgba(c0), rgba(c1)))


def lighter(c, t=0.25):
    return mix(rgba(c), rgba(WHITE, rgba(c)[3]), t)


def darker(c, t=0.25):
    return mix(rgba(c), rgba((0, 0, 0), rgba(c)[3]), t)


def alpha(c, a):
    c = rgba(c)
    return (c[0], c[1], c[2], round(a * 255) if isinstance(a, float) else a)


_fonts = {}


def font(size):
    key = round(size)
    if key not in _fonts:
        if not os.path.exists(FONT_PATH):
            raise SystemExit("missing font " + FONT_PATH + " (Debian package fonts-noto-core)")
        _fonts[key] = ImageFont.truetype(FONT_PATH, max(1, key))
    return _fonts[key]


class Pic:
    """A supersampled RGBA canvas addressed in final-pixel coordinates."""

    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.im = Image.new("RGBA", (round(w * ss), round(h * ss)), (0, 0, 0, 0))
        self.dr = ImageDraw.Draw(self.im)

    # --- plumbing -------------------------------------------------------------------------------------
    def layer(self):
        return Pic(self.w, self.h, self.ss)

    def _pts(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def _box(self, box):
        s = self.ss
        x0, y0, x1, y1 = box
        return [x0 * s, y0 * s, x1 * s, y1 * s]

    def over(self, other, mask=None, opacity=1.0, dest=(0, 0)):
        """Composite another Pic (or Image) on top, optionally clipped by a mask Pic's alpha."""
        src = other.im if isinstance(other, Pic) else other
        if mask is not None or opacity < 1.0:
            src = src.copy()
            a = src.getchannel("A")
            if mask is not None:
                m = mask.im.getchannel("A") if isinstance(mask, Pic) else mask
                a = _mul(a, m)
            if opacity < 1.0:
                a = a.point(lambda v: round(v * opacity))
            src.putalpha(a)
        self.im.alpha_composite(src, dest=(round(dest[0] * self.ss), round(dest[1] * self.ss)))
        return self

    def clip(self, mask):
        """Keep only what lies inside the mask's alpha."""
        m = mask.im.getchannel("A") if isinstance(mask, Pic) else mask
        self.im.putalpha(_mul(self.im.getchannel("A"), m))
        return self

    def cut(self, mask):
        """Erase what lies inside the mask's alpha."""
        m = mask.im.getchannel("A") if isinstance(mask, Pic) else mask
        self.im.putalpha(_mul(self.im.getchannel("A"), m.point(lambda v: 255 - v)))
        return self

    def tint_alpha(self, opacity):
        self.im.putalpha(self.im.getchannel("A").point(lambda v: round(v * opacity)))
        return self

    def rotated(self, angle, cx=None, cy=None):
        """Copy rotated counter-clockwise by angle degrees about (cx, cy)."""
        cx = self.w / 2 if cx is None else cx
        cy = self.h / 2 if cy is None else cy
        out = Pic(self.w, self.h, self.ss)
        out.im = self.im.rotate(angle, resample=Image.BICUBIC, center=(cx * self.ss, cy * self.ss))
        out.dr = ImageDraw.Draw(out.im)
        return out

    def flipped(self):
        out = Pic(self.w, self.h, self.ss)
        out.im = self.im.transpose(Image.FLIP_LEFT_RIGHT)
        out.dr = ImageDraw.Draw(out.im)
        return out

    # --- shapes ---------------------------------------------------------------------------------------
    def _target(self, fill):
        """Where to draw: straight onto the canvas for opaque or erasing fills, else onto a layer that is
        then blended (Pillow's RGBA drawing replaces pixels instead of blending them)."""
        a = rgba(fill)[3]
        if a in (0, 255):
            return self.dr, None
        lay = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        return ImageDraw.Draw(lay), lay

    def _done(self, lay):
        if lay is not None:
            self.im.alpha_composite(lay)

    def rect(self, box, fill, r=0):
        dr, lay = self._target(fill)
        if r > 0:
            dr.rounded_rectangle(self._box(box), radius=r * self.ss, fill=rgba(fill))
        else:
            dr.rectangle(self._box(box), fill=rgba(fill))
        self._done(lay)
        return self

    def ellipse(self, box, fill):
        dr, lay = self._target(fill)
        dr.ellipse(self._box(box), fill=rgba(fill))
        self._done(lay)
        return self

    def circle(self, cx, cy, r, fill):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r), fill)

    def poly(self, pts, fill):
        dr, lay = self._target(fill)
        dr.polygon(self._pts(pts), fill=rgba(fill))
        self._done(lay)
        return self

    def line(self, pts, fill, w, caps=True):
        dr, lay = self._target(fill)
        dr.line(self._pts(pts), fill=rgba(fill), width=max(1, round(w * self.ss)), joint="curve")
        if caps:
            for p in (pts[0], pts[-1]):
                x, y, r = p[0] * self.ss, p[1] * self.ss, w / 2 * self.ss
                dr.ellipse([x - r, y - r, x + r, y + r], fill=rgba(fill))
        self._done(lay)
        return self

    def pie(self, cx, cy, r, start, end, fill):
        dr, lay = self._target(fill)
        dr.pieslice(self._box((cx - r, cy - r, cx + r, cy + r)), start, end, fill=rgba(fill))
        self._done(lay)
        return self

    def arc(self, cx, cy, r, start, end, fill, w):
        dr, lay = self._target(fill)
        dr.arc(self._box((cx - r, cy - r, cx + r, cy + r)), start, end, fill=rgba(fill),
               width=max(1, round(w * self.ss)))
        self._done(lay)
        return self

    def ring(self, cx, cy, r_out, r_in, fill):
        lay = self.layer()
        lay.circle(cx, cy, r_out, fill)
        lay.circle(cx, cy, r_in, (0, 0, 0, 0))
        return self.over(lay)

    def star(self, cx, cy, r_out, r_in=None, fill=WHITE, points=5, rot=-90):
        r_in = r_out * 0.45 if r_in is None else r_in
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts, fill)

    def rounded_star(self, cx, cy, r_out, fill, r_in=None):
        """A star with softened tips: the star, then a slight blur-free rounding by circles at the tips."""
        r_in = r_out * 0.5 if r_in is None else r_in
        self.star(cx, cy, r_out * 0.96, r_in, fill)
        return self

    def text(self, x, y, s, size, fill, anchor="mm"):
        dr, lay = self._target(fill)
        dr.text((x * self.ss, y * self.ss), s, font=font(size * self.ss), fill=rgba(fill), anchor=anchor)
        self._done(lay)
        return self

    def text_width(self, s, size):
        b = font(size * self.ss).getbbox(s)
        return (b[2] - b[0]) / self.ss

    def vgradient(self, box, c0, c1, r=0):
        """Rectangle filled with a vertical gradient from c0 (top) to c1 (bottom)."""
        x0, y0, x1, y1 = self._box(box)
        hh = max(1, round(y1 - y0))
        col = Image.new("RGBA", (1, hh))
        for i in range(hh):
            col.putpixel((0, i), mix(c0, c1, i / max(1, hh - 1)))
        band = col.resize((max(1, round(x1 - x0)), hh), Image.NEAREST)
        lay = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        lay.paste(band, (round(x0), round(y0)))
        if r > 0:
            m = Image.new("L", self.im.size, 0)
            ImageDraw.Draw(m).rounded_rectangle([x0, y0, x1, y1], radius=r * self.ss, fill=255)
            lay.putalpha(_mul(lay.getchannel("A"), m))
        self.im.alpha_composite(lay)
        return self

    def radial(self, cx, cy, r, c_in, c_out, steps=48):
        """Disc shaded from c_in at the centre to c_out at the rim (concentric flat steps, then smoothed)."""
        lay = self.layer()
        for i in range(steps, 0, -1):
            t = i / steps
            lay.circle(cx, cy, r * t, mix(c_in, c_out, t))
        lay.im = lay.im.filter(ImageFilter.GaussianBlur(r * self.ss / steps))
        lay.dr = ImageDraw.Draw(lay.im)
        mask = self.layer().circle(cx, cy, r, WHITE)
        return self.over(lay, mask=mask)

    def arc_line(self, cx, cy, r, start, end, fill, w):
        """Thick arc with round caps (angles in degrees, clockwise from +x as Pillow counts them)."""
        self.arc(cx, cy, r + w / 2, start, end, fill, w)
        for a in (start, end):
            t = math.radians(a)
            self.circle(cx + r * math.cos(t), cy + r * math.sin(t), w / 2, fill)
        return self

    def soften(self, radius):
        """Round every corner of what is drawn so far by about radius pixels."""
        im = self.im.convert("RGBa").filter(ImageFilter.GaussianBlur(radius * self.ss)).convert("RGBA")
        a = im.getchannel("A").point(lambda v: max(0, min(255, (v - 128) * 4 + 128)))
        im.putalpha(a)
        self.im = im
        self.dr = ImageDraw.Draw(self.im)
        return self

    def blur(self, radius):
        self.im = self.im.filter(ImageFilter.GaussianBlur(radius * self.ss))
        self.dr = ImageDraw.Draw(self.im)
        return self

    # --- output ---------------------------------------------------------------------------------------
    def final(self, shadow=True, shadow_dy=None, shadow_blur=None, shadow_opacity=0.32, bleed=True):
        """Down-sample to final size, add the house soft drop shadow, bleed colour into clear pixels."""
        small = self.im.convert("RGBa").reduce(self.ss).convert("RGBA")
        if shadow:
            size = min(self.w, self.h)
            dy = max(1, round(size * 0.03)) if shadow_dy is None else shadow_dy
            bl = max(1.0, size * 0.025) if shadow_blur is None else shadow_blur
            a = small.getchannel("A")
            sh = Image.new("RGBA", small.size, rgba(SHADOW))
            shifted = Image.new("L", small.size, 0)
            shifted.paste(a, (0, dy))
            shifted = shifted.filter(ImageFilter.GaussianBlur(bl)).point(lambda v: round(v * shadow_opacity))
            sh.putalpha(shifted)
            sh.alpha_composite(small)
            small = sh
        if bleed:
            small = bleed_edges(small)
        return small


def _mul(a, b):
    from PIL import ImageChops

    return ImageChops.multiply(a, b)


def bleed_edges(im):
    """Give fully transparent pixels the colour of nearby opaque ones so filtered edges do not go dark."""
    a = im.getchannel("A")
    if a.getextrema()[0] == 255:
        return im
    spread = im.convert("RGBa").filter(ImageFilter.GaussianBlur(3)).convert("RGBA")
    wide = im.convert("RGBa").filter(ImageFilter.GaussianBlur(12)).convert("RGBA")
    fill = Image.composite(spread, wide, spread.getchannel("A").point(lambda v: 255 if v > 0 else 0))
    clear = a.point(lambda v: 255 if v == 0 else 0)
    out = Image.composite(fill, im, clear)
    out.putalpha(a)
    return out
