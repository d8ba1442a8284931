#!/usr/bin/env python3
"""Writes the shared prefabs of the match: board faces, bonus parachute boxes, rifle/arm/bullet models of every
item, the bullet hole, the hit and ready effects and the in-match popups.

    python3 tools/gen_prefabs.py           # writes them under assets/Prefabs/
    python3 tools/gen_prefabs.py --check   # exit 1 when a committed file is out of date
"""

import sys

from content_nodes import Writer, caption, comp, load_json, localized, material, mesh, node, solid

RING_STEP = 0.001  # each inner piece stands this much nearer the shooter, so the nearest hit is the innermost
SLATE = (0.16, 0.18, 0.24, 1)  # the board behind the rings: dark, so the white outer ring stands out on any ground
HI_VIS = (1.0, 0.56, 0.1, 1)  # the frame round it, to find a far board in the scope at a glance


def score_zone(value, scale, position):
    """A scoring piece: a collider named by its points. The face's one picture shows it, so nothing stacks
    (stacked rings flicker at range and cost a draw each)."""
    return node(str(value), position, None, [scale[0], scale[1], 1], tag="ScoreHitPoint",
                components=[comp("DiscCollider", radius=0.5)])


def score_piece(value, scale, position, color, emission=None):
    return node(str(value), position, None, [scale[0], scale[1], 1], tag="ScoreHitPoint",
                components=[comp("DiscCollider", radius=0.5), mesh("disc", material("Ring" + str(value), color, emission))])


def round_face():
    """A 1 m board: pieces "1" (outer, radius 0.5) to "10" (centre, radius 0.05) on a slate square."""
    pieces = []
    for k in range(1, 11):
        r = 0.5 * (11 - k) / 10
        pieces.append(score_zone(k, (2 * r, 2 * r), (0, 0, -RING_STEP * k)))
    backing = solid("Backing", "box", SLATE, (0, 0, 0.025), None, (1.12, 1.12, 0.04), collider=comp("BoxCollider"))
    # Only its rim shows round the backing, facing the shooter: one flat quad is enough.
    frame = solid("Frame", "quad", HI_VIS, (0, 0, 0.046), None, (1.2, 1.2, 1))
    # The face's own renderer carries the rings' picture, and the blink overlay as its second material.
    face = mesh("disc", material("Face", (1, 1, 1, 1), texture="Graphics/Texture/target_round"),
                material("Alert", texture="Graphics/Texture/target_alert_0", tint=(0, 0, 0, 0)))
    return node("RoundTargetFace", components=[face], children=[backing, frame] + pieces)


def human_face():
    """A silhouette: head "12", torso ellipses "5" (outer) to "10" centred on the face's origin."""
    dark = (0.15, 0.19, 0.26, 1)
    children = [
        solid("Body", "box", dark, (0, -0.08, 0.02), None, (0.62, 1.0, 0.03), collider=comp("BoxCollider")),
        solid("Shoulders", "box", dark, (0, 0.36, 0.02), None, (0.42, 0.12, 0.03), collider=comp("BoxCollider")),
        solid("Neck", "box", dark, (0, 0.46, 0.02), None, (0.12, 0.1, 0.03)),
    ]
    for i, k in enumerate(range(5, 11)):
        t = i / 5.0
        half_w, half_h = 0.29 + (0.06 - 0.29) * t, 0.44 + (0.09 - 0.44) * t
        color = (0.30, 0.36, 0.46, 1) if i % 2 == 0 else (0.40, 0.47, 0.58, 1)
        if k == 10:
            color = (0.95, 0.42, 0.12, 1)
        children.append(score_piece(k, (2 * half_w, 2 * half_h), (0, -0.05, -RING_STEP * (i + 1)), color))
    children.append(score_piece(12, (0.26, 0.30), (0, 0.62, -RING_STEP), (0.92, 0.18, 0.16, 1),
                                emission=(0.25, 0.02, 0.02, 1)))
    return node("HumanTargetFace", children=[solid("Sheet", "box", (0.93, 0.9, 0.82, 1), (0, 0.05, 0.035), None,
                                            (0.8, 1.5, 0.02))] + children)


def paper_face():
    """A see-through paper board that bullets pass through: pieces "1" (outer) to "5".
    One printed sheet: five stacked see-through discs used to pile up into a white blur."""
    pieces = []
    for k in range(1, 6):
        r = 0.5 * (6 - k) / 5
        pieces.append(score_zone(k, (2 * r, 2 * r), (0, 0, -RING_STEP * k)))
    # Just under opaque, so the sheet is drawn with the see-through surfaces, after what stands behind it.
    sheet = mesh("disc", material("Paper", (1, 1, 1, 0.98), texture="Graphics/Texture/target_paper"), shadows=False)
    return node("PaperTargetFace", components=[sheet], children=pieces)


def parachute_box(kind):
    """A bonus box drifting down under a canopy; its pieces pay their name in gold or dia."""
    coin = kind == "Coin"
    layer = "BonusGold" if coin else "BonusCash"
    box_value, canopy_value = (100, 30) if coin else (3, 1)
    texture = "Graphics/Texture/parachute_box_coin" if coin else "Graphics/Texture/parachute_box_cash"
    box = node(str(box_value), (0, 0, 0), None, (0.6, 0.6, 0.6), tag="ScoreHitPoint", layer=layer,
               components=[comp("BoxCollider"), mesh("box", material("Box", (1, 1, 1, 1), texture=texture))])
    canopy = node(str(canopy_value), (0, 1.3, 0), None, (1.6, 0.35, 1.6), tag="ScoreHitPoint", layer=layer,
                  components=[comp("SphereCollider"),
                              mesh("sphere", material("Canopy", (1, 1, 1, 1),
                                                      texture="Graphics/Texture/parachute_canopy"))])
    lines = [solid("Line" + str(i), "box", (0.9, 0.9, 0.9, 1), (x * 0.35, 0.65, 0), (0, 0, -x * 20),
                   (0.01, 0.95, 0.01)) for i, x in enumerate((-1, 1))]
    pivot = node("Pivot", (0, 5.5, 0), children=[box, canopy] + lines)
    path = node("Path", children=[node("P0", (0, 5.5, 0)), node("P1", (0, 1.2, 0))])
    name = "ParachuteBox" + ("Coin" if coin else "Cash") + "Target"
    container = comp("TargetBoardContatiner", objectPivot="@Pivot", pathContainer="@Path", moveSpeed=0.7,
                     easeType="easeOutQuad", loopType="none", isLocalMove=True, damagedDestroyTime=0,
                     targetHitSoundName="std_target_metal")
    return node(name, components=[container], children=[pivot, path])


def reload_clip(length):
    """The raise: while the shooter brings the rifle up, the model lifts, tips its muzzle up and cants a little,
    then settles; it starts and ends at rest, so rewinding it at any moment leaves the model where it belongs.
    Rifle and arm carry the same clip, so the glove stays on the grip."""
    peak = round(0.55 * length, 4)
    raise_track = {"ease": "easeInOutSine",
                   "position": [{"time": 0, "value": [0, 0, 0]}, {"time": peak, "value": [0, 0.035, -0.02]},
                                {"time": length, "value": [0, 0, 0]}],
                   "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": peak, "value": [-9, 0, 4]},
                                {"time": length, "value": [0, 0, 0]}]}
    return comp("Animation", clips=[{"name": "Reload", "length": length, "wrap": "clamp", "tracks": [raise_track]}])


STOCKS = [(0.56, 0.33, 0.17, 1), (0.42, 0.43, 0.46, 1), (0.38, 0.44, 0.27, 1), (0.74, 0.6, 0.42, 1),
          (0.26, 0.27, 0.3, 1), (0.7, 0.38, 0.18, 1), (0.33, 0.38, 0.5, 1), (0.86, 0.68, 0.3, 1),
          (0.2, 0.21, 0.24, 1), (0.9, 0.82, 0.62, 1)]
STEEL = (0.36, 0.38, 0.43, 1)
STEEL_DARK = (0.2, 0.21, 0.25, 1)
GLASS = (0.1, 0.2, 0.28, 1)


def rifle_model(rec):
    """Stock and fore-end in the rifle's own colour, polished steel, a scope with its bell, turrets and glass.
    The shooter sees it from behind and above, so the butt, cheek rest, bolt and scope carry the shape."""
    n = rec["index"]
    wood = STOCKS[n % 10]
    cheek = tuple(min(1.0, c * 1.18) for c in wood[:3]) + (1,)
    trim = STEEL_DARK if n < 7 else (0.78, 0.62, 0.24, 1)  # the premium rifles wear brass fittings
    barrel = 0.45 + 0.03 * n
    muzzle = 0.18 + barrel
    y_scope = 0.07
    parts = [
        solid("Stock", "box", wood, (0, -0.035, -0.13), None, (0.05, 0.11, 0.3), gloss=0.15),
        solid("CheekRest", "box", cheek, (0, 0.028, -0.12), None, (0.046, 0.028, 0.17), gloss=0.15),
        solid("ButtPad", "box", (0.12, 0.12, 0.14, 1), (0, -0.035, -0.287), None, (0.054, 0.118, 0.018)),
        solid("Grip", "box", wood, (0, -0.085, -0.005), (-18, 0, 0), (0.04, 0.1, 0.05), gloss=0.15),
        solid("Receiver", "box", STEEL, (0, 0, 0.08), None, (0.05, 0.058, 0.22), gloss=0.6),
        solid("ForeEnd", "box", wood, (0, -0.03, 0.33), None, (0.054, 0.05, 0.3), gloss=0.15),
        solid("Barrel", "cylinder", STEEL, (0, 0.01, 0.18 + barrel / 2), (90, 0, 0), (0.022, barrel / 2, 0.022),
              gloss=0.7),
        solid("Muzzle", "cylinder", trim, (0, 0.01, muzzle), (90, 0, 0), (0.034, 0.028, 0.034), gloss=0.7),
        solid("Magazine", "box", STEEL_DARK, (0, -0.058, 0.12), None, (0.036, 0.06, 0.07), gloss=0.3),
        solid("TriggerGuard", "box", trim, (0, -0.047, 0.05), None, (0.012, 0.012, 0.075), gloss=0.5),
        solid("BoltArm", "box", STEEL, (0.042, 0.008, 0.02), None, (0.04, 0.011, 0.011), gloss=0.6),
        solid("BoltKnob", "sphere", trim, (0.064, 0.006, 0.02), None, 0.024, gloss=0.7),
        # the scope
        solid("Scope", "cylinder", STEEL_DARK, (0, y_scope, 0.08), (90, 0, 0), (0.036, 0.12, 0.036), gloss=0.5),
        solid("ScopeBell", "cylinder", STEEL_DARK, (0, y_scope, 0.22), (90, 0, 0), (0.052, 0.032, 0.052), gloss=0.5),
        solid("Eyepiece", "cylinder", STEEL_DARK, (0, y_scope, -0.055), (90, 0, 0), (0.046, 0.026, 0.046),
              gloss=0.5),
        solid("Turret", "cylinder", trim, (0, y_scope + 0.024, 0.085), None, (0.02, 0.012, 0.02), gloss=0.6),
        solid("SideTurret", "cylinder", trim, (0.024, y_scope, 0.085), (0, 0, 90), (0.018, 0.01, 0.018), gloss=0.6),
        solid("RingFront", "box", STEEL, (0, 0.044, 0.15), None, (0.04, 0.026, 0.018), gloss=0.6),
        solid("RingRear", "box", STEEL, (0, 0.044, 0.01), None, (0.04, 0.026, 0.018), gloss=0.6),
        solid("Lens", "disc", GLASS, (0, y_scope, -0.0815), None, (0.038, 0.038, 1), emission=(0.05, 0.16, 0.22, 1),
              gloss=1.0),
    ]
    # Heavier rifles take a little longer to raise.
    return node(rec["prefab"], components=[reload_clip(0.5 + 0.02 * n)], children=parts)


def arm_model(rec):
    n = rec["index"]
    glove_colors = [(0.3, 0.22, 0.15, 1), (0.1, 0.1, 0.1, 1), (0.25, 0.35, 0.2, 1), (0.6, 0.15, 0.12, 1),
                    (0.15, 0.25, 0.5, 1), (0.45, 0.45, 0.48, 1), (0.7, 0.55, 0.2, 1), (0.35, 0.12, 0.45, 1)]
    sleeve = (0.2 + 0.04 * (n % 5), 0.25, 0.3, 1)
    parts = [
        solid("Sleeve", "cylinder", sleeve, (0.0, -0.1, -0.2), (80, 0, 0), (0.06, 0.16, 0.06)),
        solid("Glove", "sphere", glove_colors[n % 8], (0.0, -0.08, 0.0), None, (0.08, 0.07, 0.1)),
    ]
    animation = reload_clip(0.5)
    # Shown in the equipment view: the glove opens and closes as if tried on.
    animation["clips"].append({"name": "Store", "length": 2.0, "wrap": "loop", "tracks": [{
        "ease": "easeInOutSine",
        "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.0, "value": [-12, 0, 8]},
                     {"time": 2.0, "value": [0, 0, 0]}]}]})
    return node(rec["prefab"], components=[animation], children=parts)


def bullet_model(rec):
    """A round drawn a little larger than life, so it can be followed; in flight a glowing tracer streaks behind
    it (under the trail object, which the flight shows and hides)."""
    n = rec["index"]
    tips = [(0.72, 0.5, 0.2, 1), (0.8, 0.8, 0.82, 1), (0.85, 0.3, 0.1, 1), (0.2, 0.6, 0.9, 1),
            (0.3, 0.8, 0.3, 1), (0.9, 0.8, 0.2, 1), (0.85, 0.87, 0.9, 1), (1.0, 0.8, 0.25, 1)]
    brass = (0.9, 0.7, 0.3, 1)
    model = node("Model", components=[comp("TweenRotation", **{"from": [0, 0, 0], "to": [0, 0, 360]},
                                           duration=0.25, style="Loop", ignoreTimeScale=False, enabled=False)],
                 children=[
                     solid("Case", "cylinder", brass, (0, 0, -0.02), (90, 0, 0), (0.02, 0.03, 0.02), gloss=0.8),
                     solid("Tip", "sphere", tips[n % 8], (0, 0, 0.02), None, (0.028, 0.028, 0.07),
                           emission=(0.12, 0.1, 0.04, 1), gloss=0.8),
                 ])
    hit = node("Hit", components=[comp("TweenRotation", **{"from": [0, 0, 0], "to": [0, 0, 25]}, duration=0.15,
                                       style="Once", ignoreTimeScale=False, enabled=False)])
    tracer = [
        node("Tracer", (0, 0, -0.4), None, (0.03, 0.03, 0.8), components=[
            mesh("sphere", material("Tracer", tint=(1, 0.72, 0.25, 0.85)), shadows=False)]),
        node("TracerCore", (0, 0, -0.22), None, (0.014, 0.014, 0.44), components=[
            mesh("sphere", material("TracerCore", tint=(1, 0.96, 0.8, 0.95)), shadows=False)]),
        node("Glow", None, None, 0.09, components=[
            mesh("sphere", material("Glow", tint=(1, 0.8, 0.4, 0.35)), shadows=False)]),
    ]
    trail = node("Trail", active=False, components=[comp("TrailRenderer", time=0.3, width=0.025,
                                                         color=[1, 0.9, 0.7, 0.35])], children=tracer)
    return node(rec["prefab"], components=[
        comp("Rigidbody", isKinematic=True),
        comp("BulletController", flyEffectObject="@Trail", bulletHitObject="@Hit", bulletObject="@Model"),
    ], children=[model, hit, trail])


def bullet_hole():
    # Large enough to read through the scope at range; a little off the face so it never sinks into it.
    return node("default_bullethole", children=[
        node("Decal", (0, 0, -0.006), None, (0.07, 0.07, 1), components=[
            mesh("quad", material("Hole", (1, 1, 1, 1), texture="Graphics/Texture/bullethole"), shadows=False)])])


def burst(name, color, count, speed, lifetime, size, cone, life):
    return node(name, components=[
        comp("ParticleSystem", duration=0.2, loop=False, playOnAwake=True, startColor=list(color),
             startLifetime=lifetime, startSpeed=speed, startSize=size, emissionRate=0, burstCount=count,
             coneAngle=cone, maxParticles=count * 2),
        comp("AutoDestroyObject", delayTime=life)])


def ui_label(name, text, size, color, position=(0, 0, 0), outline=True, depth=10, width=400, height=90, key=None,
             overflow=None):
    # With `key` the label is a fixed caption in the player's language; the key's English is the fallback.
    fields = dict(text=caption(key) if key is not None else text, fontSize=size, color=list(color), outline=outline,
                  outlineColor=[0, 0, 0, 1], depth=depth, width=width, height=height)
    if overflow is not None:
        fields["overflow"] = overflow
    components = [comp("Label", **fields)]
    if key is not None:
        components.append(localized(key))
    return node(name, position, layer="UI", components=components)


def popup(name, children, tweens, life=1.4):
    comps = [comp("Panel", depth=40)] + tweens + [comp("AutoDestroyObject", delayTime=life)]
    return node(name, layer="UI", components=comps, children=children)


def rise(from_y, to_y):
    return [comp("TweenPosition", **{"from": [0, from_y, 0], "to": [0, to_y, 0]}, duration=0.6, easeType="easeOutBack"),
            comp("TweenScale", **{"from": [0.4, 0.4, 1], "to": [1, 1, 1]}, duration=0.25, easeType="easeOutBack")]


def popups(w):
    gold = (1, 0.84, 0.2, 1)
    score = ui_label("ScoreLabel", "10", 96, gold, depth=12, outline=True)
    score["children"] = [ui_label("ScoreLabelBG", "10", 96, (0.35, 0.15, 0, 1), (4, -4, 0), depth=11)]
    w.add("Prefabs/UI/ScorePointPopup", popup("ScorePointPopup", [score], rise(-40, 160)))

    w.add("Prefabs/UI/BonusPopup", popup("BonusPopup", [
        node("Icon", (-130, 0, 0), layer="UI", components=[comp("Sprite", spriteName="coin", width=90, height=90,
                                                                 depth=12)]),
        ui_label("ValueLabelBG", "+ 0", 64, (0.2, 0.1, 0, 1), (44, -4, 0), depth=11),
        ui_label("ValueLabel", "+ 0", 64, gold, (40, 0, 0), depth=12),
    ], rise(60, 260), life=1.6))

    w.add("Prefabs/UI/MissShotPopup", popup("MissShotPopup", [
        # Tall enough for a line of its size in every script.
        ui_label("MissLabel", None, 88, (0.85, 0.85, 0.9, 1), depth=12, width=560, height=120, key="UI_InGame_Miss",
                 overflow="Shrink")],
        rise(-40, 120)))

    dist = ui_label("ScoreLabel", "0", 80, (0.4, 1, 0.9, 1), depth=12)
    dist["children"] = [ui_label("ScoreLabelBG", "0", 80, (0, 0.2, 0.2, 1), (4, -4, 0), depth=11)]
    w.add("Prefabs/UI/ShootOffPointPopup", popup("ShootOffPointPopup", [
        dist, ui_label("UnitLabel", None, 40, (0.4, 1, 0.9, 1), (0, -70, 0), depth=12, key="UI_InGame_ShootOffUnit")], rise(-40, 160)))

    # Placed in the world next to the bullet: a burst of red sparks and a badge that grows and fades.
    w.add("Prefabs/UI/HeadShotPopup", node("HeadShotPopup", components=[
        comp("TweenScale", **{"from": [0.2, 0.2, 0.2], "to": [1, 1, 1]}, duration=0.3, easeType="easeOutBack"),
        comp("AutoDestroyObject", delayTime=1.5)], children=[
        node("Badge", (0, 0, -0.02), None, (0.35, 0.35, 1), components=[
            mesh("disc", material("Badge", (1, 0.2, 0.15, 0.85), emission=(0.6, 0.05, 0.02, 1)), shadows=False)]),
        node("Sparks", components=[comp("ParticleSystem", duration=0.3, loop=False, startColor=[1, 0.3, 0.2, 1],
                                        startLifetime=0.6, startSpeed=1.5, startSize=0.4, emissionRate=0,
                                        burstCount=24, coneAngle=80, maxParticles=48)]),
    ]))


def main():
    w = Writer()
    data = load_json("assets/Data/data.json")
    w.add("Prefabs/Target/RoundTargetFace", round_face())
    w.add("Prefabs/Target/HumanTargetFace", human_face())
    w.add("Prefabs/Target/PaperTargetFace", paper_face())
    w.add("Prefabs/Target/ParachuteBoxCoinTarget", parachute_box("Coin"))
    w.add("Prefabs/Target/ParachuteBoxCashTarget", parachute_box("Cash"))
    w.own_dir("Prefabs/Target")
    for rec in data["RifleData"]:
        w.add("Prefabs/Rifle/" + rec["prefab"], rifle_model(rec))
    for rec in data["ArmData"]:
        w.add("Prefabs/Arm/" + rec["prefab"], arm_model(rec))
    for rec in data["BulletData"]:
        w.add("Prefabs/Bullet/" + rec["prefab"], bullet_model(rec))
    for folder in ("Prefabs/Rifle", "Prefabs/Arm", "Prefabs/Bullet", "Prefabs/BulletHole", "Prefabs/Effect"):
        w.own_dir(folder)
    w.add("Prefabs/BulletHole/default_bullethole", bullet_hole())
    # Brick dust thrown back toward the shooter (the effect is turned to face -z when placed).
    w.add("Prefabs/Effect/BulletHit_Brick", burst("BulletHit_Brick", (0.75, 0.55, 0.4, 1), 14, 2.5, 0.45, 0.5, 55,
                                                  1.2))
    w.add("Prefabs/Effect/ReadyEffect", burst("ReadyEffect", (0.6, 0.95, 1, 0.8), 10, 0.8, 0.4, 0.3, 90, 0.8))
    popups(w)
    return w.finish()


if __name__ == "__main__":
    sys.exit(main())
