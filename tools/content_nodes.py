"""Node-tree helpers shared by the scene and prefab generators (gen_prefabs.py, gen_stages.py, gen_scenes.py).

A node is a plain dict in the scene format: name, optional active/tag/layer/position/rotation/scale, components
and children. Numbers are rounded so that the files stay short and identical from run to run.
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

# Board faces stand at the shooter's eye height, so a level aim along +z meets their centre.
EYE_HEIGHT = 1.6

# Corner insets (left, bottom, right, top, in picture pixels) of the rounded interface pictures: the clear
# margin around each shape plus its corner radius, as tools/pictures/ui.py draws them. Sprites of these
# pictures are nine-sliced so that a large panel keeps small, crisp corners.
_PANEL_BORDER = [24, 24, 24, 24]  # 96 x 96, shape 4 px in, radius 20
_BUTTON_BORDER = [32, 34, 32, 32]  # 192 x 80, shape 6 px in at the sides and top, 8 at the bottom, radius 26
SLICE_BORDERS = {
    "panel": _PANEL_BORDER,
    "panel_dark": _PANEL_BORDER,
    "panel_cream": _PANEL_BORDER,
    "button": _BUTTON_BORDER,
    "button_green": _BUTTON_BORDER,
    "button_blue": _BUTTON_BORDER,
    "button_disabled": _BUTTON_BORDER,
    "button_down": [32, 34, 32, 36],  # pressed: the body starts 4 px lower
    "lobbyButtonWhite": _BUTTON_BORDER,
    "lobbyButtonWhite_down": [32, 34, 32, 36],
    "warning_frame": [56, 56, 56, 56],  # 256 x 256, a glow 26 px deep blurred inwards: a frame of any size
    "badge": [22, 22, 22, 22],  # 96 x 48, shape 4 px in, radius 18: a pill as wide as its caption
}


def slice_border(sprite_name):
    """The nine-slice border of a picture, or None for one drawn stretched whole."""
    border = SLICE_BORDERS.get(sprite_name)
    return list(border) if border is not None else None


def num(x):
    """Round a number for the files: integers stay integers, floats keep four decimals."""
    if isinstance(x, bool) or isinstance(x, int):
        return x
    r = round(float(x), 4)
    if r == int(r):
        return int(r)
    return r


def clean(value):
    if isinstance(value, dict):
        return {k: clean(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [clean(v) for v in value]
    if isinstance(value, float) or (isinstance(value, int) and not isinstance(value, bool)):
        return num(value)
    return value


def node(name, position=None, rotation=None, scale=None, components=None, children=None, active=None, tag=None,
         layer=None, prefab=None):
    n = {}
    if prefab is not None:
        n["prefab"] = prefab
    n["name"] = name
    if active is not None:
        n["active"] = active
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if position is not None and any(abs(v) > 1e-9 for v in position):
        n["position"] = list(position)
    if rotation is not None and any(abs(v) > 1e-9 for v in rotation):
        n["rotation"] = list(rotation)
    if scale is not None:
        if isinstance(scale, (int, float)):
            scale = [scale, scale, scale]
        if any(abs(v - 1) > 1e-9 for v in scale):
            n["scale"] = list(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def comp(type_name, **fields):
    c = {"type": type_name}
    for k, v in fields.items():
        if v is not None:
            c[k] = v
    return c


_STRINGS = None


def caption(key):
    """The English text of a string key: the fallback a localised label shows until the game's table is read.
    An unknown key stops the generator, so content never names a key the table lacks."""
    global _STRINGS
    if _STRINGS is None:
        _STRINGS = {row["StrKey"]: row for row in load_json("tools/strings/languageData.json")}
    if key not in _STRINGS:
        raise SystemExit("unknown string key: " + key + " (add it to tools/strings/text_*.py)")
    return _STRINGS[key]["English"].replace("\\n", "\n")


def localized(key):
    """The component that gives a node's Label the string-table text of `key`."""
    return comp("LocalizedLabel", key=key)


def material(name, color=None, emission=None, texture=None, tint=None, gloss=None):
    """gloss ("_Glossiness", 0 … 1) adds the sun's highlight: polished metal, glass, a fresh round."""
    m = {"name": name}
    colors = {}
    if color is not None:
        colors["_Color"] = list(color)
    if emission is not None:
        colors["_EmissionColor"] = list(emission)
    if tint is not None:
        colors["_TintColor"] = list(tint)
    if colors:
        m["colors"] = colors
    if texture is not None:
        m["textures"] = {"_MainTex": texture}
    if gloss:
        m["floats"] = {"_Glossiness": gloss}
    return m


def mesh(kind, *materials, shadows=True):
    c = comp("MeshRenderer", mesh=kind, materials=list(materials))
    if not shadows:
        c["castShadows"] = False
    return c


def solid(name, kind, color, position=None, rotation=None, scale=None, emission=None, texture=None, collider=None,
          children=None, active=None, gloss=None):
    """A primitive drawn in one colour, optionally with a collider."""
    comps = [mesh(kind, material(name, color, emission, texture, gloss=gloss))]
    if collider is not None:
        comps.append(collider)
    return node(name, position, rotation, scale, comps, children, active)


# ------------------------------------------------------------------------------------------- writing files

def _is_flat(value):
    return all(not isinstance(v, (dict, list)) for v in value)


def _dump(value, indent, out):
    pad = " " * indent
    if isinstance(value, dict):
        one_line = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
        if len(one_line) + indent <= 150 and "children" not in value:
            out.append(one_line)
            return
        out.append("{\n")
        items = list(value.items())
        for i, (k, v) in enumerate(items):
            out.append(pad + "  " + json.dumps(k) + ": ")
            _dump(v, indent + 2, out)
            out.append(",\n" if i + 1 < len(items) else "\n")
        out.append(pad + "}")
    elif isinstance(value, list):
        one_line = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
        if not value or (_is_flat(value) and len(one_line) + indent <= 150) or (len(one_line) + indent <= 150):
            out.append(one_line)
            return
        out.append("[\n")
        for i, v in enumerate(value):
            out.append(pad + "  ")
            _dump(v, indent + 2, out)
            out.append(",\n" if i + 1 < len(value) else "\n")
        out.append(pad + "]")
    else:
        out.append(json.dumps(value, ensure_ascii=False))


def to_text(document):
    out = []
    _dump(clean(document), 0, out)
    return "".join(out) + "\n"


class Writer:
    """Collects generated files; writes them, or with --check reports the ones that differ."""

    def __init__(self, argv=None):
        argv = sys.argv[1:] if argv is None else argv
        self.check = "--check" in argv
        self.files = {}
        self.owned_dirs = []

    def add(self, resource_path, document):
        rel = resource_path + ".json"
        if rel in self.files:
            raise SystemExit("generated twice: " + rel)
        self.files[rel] = to_text(document)

    def own_dir(self, rel_dir):
        """A folder whose every .json file this generator writes (stale ones are removed)."""
        self.owned_dirs.append(rel_dir)

    def finish(self):
        stale = []
        for rel_dir in self.owned_dirs:
            folder = os.path.join(ASSETS, rel_dir)
            if os.path.isdir(folder):
                for f in sorted(os.listdir(folder)):
                    rel = rel_dir + "/" + f
                    if f.endswith(".json") and rel not in self.files:
                        stale.append(rel)
        differing = []
        for rel, text in sorted(self.files.items()):
            path = os.path.join(ASSETS, rel)
            try:
                with open(path, encoding="utf-8") as fh:
                    same = fh.read() == text
            except OSError:
                same = False
            if not same:
                differing.append(rel)
                if not self.check:
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w", encoding="utf-8", newline="\n") as fh:
                        fh.write(text)
        if not self.check:
            for rel in stale:
                os.remove(os.path.join(ASSETS, rel))
        if self.check:
            for rel in differing + stale:
                print("out of date: assets/" + rel)
            return 1 if differing or stale else 0
        print("%d files (%d written, %d stale removed)" % (len(self.files), len(differing), len(stale)))
        return 0


def load_json(rel_path):
    with open(os.path.join(ROOT, rel_path), encoding="utf-8") as fh:
        return json.load(fh)
