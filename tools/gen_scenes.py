#!/usr/bin/env python3
"""Writes the map scenes assets/Scenes/<map>.json: the range and its scenery, the shooters with their poses and
cameras, the bullet-follow camera, "EnvParticle", a stage for a stand-alone start and the match interface, all
wired to the scene's `InGameManager`.

    python3 tools/gen_scenes.py           # writes the six scenes
    python3 tools/gen_scenes.py --check   # exit 1 when a committed scene is out of date
"""

import math
import sys

from content_nodes import (EYE_HEIGHT, Writer, caption, comp, localized, material, mesh, node, slice_border,
                           solid)

UI = "UI Root"
G = "@" + UI  # references into the interface start here

MAPS = {
    # sky, ground tint, lane tint, ambient particle colour, stand-alone stage
    "OutDoorStadiumMap": dict(sky=(0.55, 0.75, 0.96, 1), ground=(0.55, 0.78, 0.42, 1), lane=(0.86, 0.78, 0.6, 1),
                              dust=(1, 1, 0.95, 0.5), stage="Stage_001"),
    "InDoorStadiumMap": dict(sky=(0.13, 0.15, 0.19, 1), ground=(0.72, 0.62, 0.48, 1), lane=(0.62, 0.52, 0.4, 1),
                             dust=(1, 0.95, 0.8, 0.35), stage="Stage_021"),
    "FunkyNightMap": dict(sky=(0.06, 0.03, 0.13, 1), ground=(0.22, 0.18, 0.3, 1), lane=(0.12, 0.1, 0.18, 1),
                          dust=(1, 0.3, 0.9, 0.7), stage="Stage_041"),
    "ForestMap": dict(sky=(0.62, 0.8, 0.86, 1), ground=(0.42, 0.6, 0.3, 1), lane=(0.55, 0.45, 0.3, 1),
                      dust=(0.5, 0.8, 0.3, 0.7), stage="Stage_061"),
    "DesertMap": dict(sky=(0.96, 0.82, 0.6, 1), ground=(0.93, 0.8, 0.58, 1), lane=(0.85, 0.7, 0.5, 1),
                      dust=(0.95, 0.85, 0.6, 0.6), stage="Stage_081"),
    "SurvivalGameMap": dict(sky=(0.62, 0.66, 0.64, 1), ground=(0.5, 0.46, 0.36, 1), lane=(0.42, 0.38, 0.3, 1),
                            dust=(0.8, 0.8, 0.75, 0.5), stage="Stage_004"),
}

RANGE_LENGTH = 140.0

# The sun of each map: the way it shines (x right, y up, z down the range), its colour and strength, the
# ambient left on faces turned away from it (from the sky above, the ground below) and the haze of distance.
# Boards face the shooter, so every sun comes from behind the firing line and keeps them lit.
SUNS = {
    "OutDoorStadiumMap": dict(dir=(0.3, -0.55, 0.78), color=(1, 0.97, 0.9), intensity=0.5, sky=(0.56, 0.6, 0.68),
                              ground=(0.44, 0.44, 0.4), fog=0.004),
    "InDoorStadiumMap": dict(dir=(0.1, -0.6, 0.8), color=(1, 0.96, 0.88), intensity=0.5, sky=(0.62, 0.6, 0.58),
                             ground=(0.36, 0.34, 0.32), fog=0.006),
    # Floodlights behind the shooters over a dark ambient: the boards stand out, the walls and the far end sink
    # into the night.
    "FunkyNightMap": dict(dir=(-0.25, -0.45, 0.85), color=(1, 0.97, 0.92), intensity=0.85, sky=(0.22, 0.2, 0.32),
                          ground=(0.12, 0.1, 0.16), fog=0.008),
    "ForestMap": dict(dir=(-0.4, -0.65, 0.65), color=(1, 0.95, 0.8), intensity=0.55, sky=(0.52, 0.62, 0.6),
                      ground=(0.32, 0.36, 0.26), fog=0.007),
    # A low, warm afternoon sun from the left and a cool sky in the shade: dunes, rocks and cacti get a lit and
    # a shaded side.
    "DesertMap": dict(dir=(0.65, -0.45, 0.6), color=(1, 0.86, 0.62), intensity=0.7, sky=(0.5, 0.56, 0.68),
                      ground=(0.62, 0.5, 0.36), fog=0.006),
    "SurvivalGameMap": dict(dir=(0.3, -0.6, 0.7), color=(0.95, 0.95, 0.9), intensity=0.5, sky=(0.58, 0.6, 0.6),
                            ground=(0.42, 0.4, 0.34), fog=0.006),
}


# ----------------------------------------------------------------------------------------------------- range

def box(name, color, position, scale, rotation=None, emission=None, texture=None, collider=False):
    return solid(name, "box", color, position, rotation, scale, emission, texture,
                 comp("BoxCollider") if collider else None)


def ground(look, map_name):
    plane = node("Ground", (0, 0, RANGE_LENGTH / 2 - 10), None, (4, 1, RANGE_LENGTH / 10), components=[
        mesh("plane", material("Ground", look["ground"], texture="Graphics/Texture/range_ground_" + map_name)),
        # A thin slab under the floor stops bullets that fly low.
        comp("BoxCollider", size=[10, 0.1, 10], center=[0, -0.05, 0])])
    lane = node("Lane", (0, 0.003, RANGE_LENGTH / 2 - 10), None, (1.4, 1, RANGE_LENGTH / 10),
                components=[mesh("plane", material("Lane", look["lane"]), shadows=False)])
    firing_line = box("FiringLine", (0.95, 0.95, 0.9, 1), (0, 0.005, 1.0), (14, 0.01, 0.1))
    bench = box("Bench", (0.45, 0.32, 0.2, 1), (0.0, 0.85, 0.45), (1.6, 0.08, 0.5))
    bench_legs = [box("BenchLeg%d" % i, (0.3, 0.22, 0.14, 1), (x, 0.42, 0.45), (0.08, 0.84, 0.4))
                  for i, x in enumerate((-0.7, 0.7))]
    return [plane, lane, firing_line, bench] + bench_legs


def side_walls(color, height, texture=None):
    return [box("SideWall%d" % i, color, (x * 9.5, height / 2, RANGE_LENGTH / 2 - 10), (0.4, height, RANGE_LENGTH),
                texture=texture) for i, x in enumerate((-1, 1))]


def outdoor():
    items = side_walls((0.75, 0.72, 0.68, 1), 1.2, "Graphics/Texture/range_wall")
    seat_colors = [(0.85, 0.2, 0.2, 1), (0.2, 0.45, 0.85, 1), (0.95, 0.8, 0.2, 1)]
    for side in (-1, 1):
        for row in range(4):
            items.append(box("Stand%d_%d" % (side, row), seat_colors[row % 3],
                             (side * (12 + row * 1.2), 0.6 + row * 0.9, 35), (1.2, 1.2 + row * 1.8, 60)))
        for k in range(4):
            z = 10 + k * 20
            items.append(box("LightPole%d_%d" % (side, k), (0.6, 0.6, 0.62, 1), (side * 10.5, 6, z), (0.25, 12, 0.25)))
            items.append(box("Lamp%d_%d" % (side, k), (1, 1, 0.9, 1), (side * 10.3, 12, z), (1.4, 0.6, 0.3),
                             emission=(0.9, 0.9, 0.7, 1)))
    items.append(box("Scoreboard", (0.12, 0.12, 0.14, 1), (0, 9, 95), (16, 6, 0.6), emission=(0.05, 0.08, 0.1, 1)))
    items.append(solid("Hill", "sphere", (0.45, 0.65, 0.4, 1), (-30, -8, 130), None, (90, 30, 40)))
    return items


def indoor():
    wall = (0.55, 0.57, 0.62, 1)
    items = side_walls(wall, 8, "Graphics/Texture/range_wall")
    items.append(box("Ceiling", (0.3, 0.32, 0.36, 1), (0, 8.2, RANGE_LENGTH / 2 - 10), (19.4, 0.4, RANGE_LENGTH)))
    items.append(box("BackWall", wall, (0, 4, 90), (19.4, 8, 0.5), texture="Graphics/Texture/range_wall"))
    for k in range(9):
        z = 2 + k * 10
        items.append(box("CeilingLight%d" % k, (1, 1, 0.95, 1), (0, 7.95, z), (12, 0.08, 0.6),
                         emission=(0.9, 0.9, 0.85, 1)))
    for i, x in enumerate((-4.5, 4.5)):
        items.append(box("LaneDivider%d" % i, (0.85, 0.2, 0.2, 1), (x, 0.02, 40), (0.08, 0.04, 100)))
    for k in range(6):
        items.append(box("Baffle%d" % k, (0.25, 0.27, 0.3, 1), (0, 7.2, 8 + k * 14), (18.8, 1.2, 0.3)))
    return items


def funky():
    items = side_walls((0.12, 0.08, 0.2, 1), 3)
    neon = [(1, 0.2, 0.8, 1), (0.2, 1, 1, 1), (1, 0.9, 0.2, 1)]
    for i, x in enumerate((-9.2, 9.2)):
        for level in range(3):
            c = neon[(i + level) % 3]
            items.append(box("NeonStrip%d_%d" % (i, level), c, (x, 0.6 + level * 1.0, 40), (0.1, 0.12, 100),
                             emission=c))
    for i, x in enumerate((-4.5, 4.5)):
        items.append(box("NeonLane%d" % i, neon[i], (x, 0.02, 40), (0.1, 0.04, 100), emission=neon[i]))
    for k in range(5):
        c = neon[k % 3]
        items.append(solid("DiscoBall%d" % k, "sphere", (0.8, 0.8, 0.9, 1), ((k - 2) * 4, 7, 20 + k * 12), None,
                           0.9, emission=(c[0] * 0.5, c[1] * 0.5, c[2] * 0.5, 1)))
    items.append(box("Skyline", (0.1, 0.06, 0.18, 1), (0, 6, 110), (80, 12, 1), emission=(0.08, 0.02, 0.12, 1)))
    return items


def forest():
    items = []
    trunk, leaves = (0.4, 0.28, 0.16, 1), [(0.2, 0.45, 0.2, 1), (0.26, 0.52, 0.22, 1), (0.16, 0.38, 0.18, 1)]
    for side in (-1, 1):
        for k in range(14):
            x = side * (11 + (k * 7 % 5))
            z = -2 + k * 7.5
            h = 5 + (k * 3 % 4)
            items.append(solid("Trunk%d_%d" % (side, k), "cylinder", trunk, (x, h / 2, z), None, (0.5, h / 2, 0.5)))
            items.append(solid("Crown%d_%d" % (side, k), "sphere", leaves[k % 3], (x, h + 1, z), None,
                               (4, 4.5, 4)))
        items.append(box("Fence%d" % side, (0.5, 0.36, 0.22, 1), (side * 9, 0.5, 40), (0.12, 1.0, 100)))
    items.append(solid("FarWoods", "sphere", (0.18, 0.36, 0.2, 1), (0, -6, 120), None, (120, 26, 30)))
    return items


def desert():
    items = []
    for k in range(8):
        side = -1 if k % 2 == 0 else 1
        items.append(solid("Dune%d" % k, "sphere", (0.9, 0.74, 0.5, 1), (side * (18 + k * 2), -3, 10 + k * 14), None,
                           (20, 7, 16)))
    for k in range(10):
        side = -1 if k % 2 else 1
        x, z = side * (10 + k % 3), 4 + k * 9
        items.append(solid("Cactus%d" % k, "cylinder", (0.3, 0.55, 0.3, 1), (x, 1.5, z), None, (0.5, 1.5, 0.5)))
        items.append(solid("CactusArm%d" % k, "cylinder", (0.3, 0.55, 0.3, 1), (x + 0.5, 1.8, z), (0, 0, 60),
                           (0.3, 0.5, 0.3)))
    for k in range(6):
        items.append(solid("Rock%d" % k, "sphere", (0.62, 0.5, 0.4, 1), ((k - 3) * 5 + 1, 0.2, 80 + k % 2 * 4),
                           None, (2.4, 1.2, 1.8)))
    items.append(box("Mesa", (0.78, 0.5, 0.34, 1), (20, 6, 130), (50, 14, 10)))
    return items


def survival():
    items = []
    sand = (0.6, 0.55, 0.4, 1)
    for side in (-1, 1):
        for k in range(8):
            items.append(box("Sandbags%d_%d" % (side, k), sand, (side * 9, 0.5, 4 + k * 11), (1.2, 1.0, 2.5)))
            items.append(box("Crate%d_%d" % (side, k), (0.5, 0.38, 0.22, 1), (side * 11, 0.7, 8 + k * 11),
                             (1.4, 1.4, 1.4)))
            items.append(solid("Barrel%d_%d" % (side, k), "cylinder", (0.3, 0.4, 0.25, 1),
                               (side * 10, 0.6, 12 + k * 11), None, (0.6, 0.6, 0.6)))
        items.append(box("Netting%d" % side, (0.32, 0.38, 0.24, 0.85), (side * 10, 3, 40), (0.1, 2, 90)))
    items.append(box("Bunker", (0.45, 0.45, 0.42, 1), (0, 3, 110), (40, 6, 4)))
    return items


SCENERY = {"OutDoorStadiumMap": outdoor, "InDoorStadiumMap": indoor, "FunkyNightMap": funky, "ForestMap": forest,
           "DesertMap": desert, "SurvivalGameMap": survival}


def sun(map_name):
    """The map's Light; its node's forward axis is the way the light travels (Euler x pitches it down, y turns
    it right)."""
    look = SUNS[map_name]
    x, y, z = look["dir"]
    length = math.sqrt(x * x + y * y + z * z)
    pitch = math.degrees(math.asin(-y / length))
    yaw = math.degrees(math.atan2(x, z))
    return node("Sun", (0, 20, 0), (pitch, yaw, 0), components=[
        comp("Light", color=list(look["color"]) + [1], intensity=look["intensity"],
             ambientSkyColor=list(look["sky"]) + [1], ambientGroundColor=list(look["ground"]) + [1],
             fogDensity=look["fog"])])


def env_particle(look):
    return node("EnvParticle", (0, 3, 18), (90, 0, 0), components=[
        comp("ParticleSystem", duration=5, loop=True, playOnAwake=True, startColor=list(look["dust"]),
             startLifetime=8, startSpeed=0.4, startSize=0.5, emissionRate=6, coneAngle=80, maxParticles=60)])


# --------------------------------------------------------------------------------------------------- shooters

def shooter(name, x, look, active):
    """One shooter: the aim pivot at eye height, its camera, rifle poses and the rifle mount."""
    base = "@Players/" + name
    camera = node("PlayerCamera", components=[
        comp("Camera", fieldOfView=60, nearClip=0.05, farClip=400, backgroundColor=list(look["sky"]),
             depth=0 if active else -1)],
        children=[node("Listener", components=[comp("AudioListener")])] if active else None)
    rifle = node("Rifle", components=[
        comp("GunBaseController", player=base, playerCamera=base + "/PlayerCamera", playerManager=base,
             riflePoint=base + "/WaitPosition/Rifle/RiflePoint", armPoint=base + "/WaitPosition/Rifle/ArmPoint")],
        children=[node("RiflePoint"), node("ArmPoint", (0, -0.03, 0.06))])
    children = [
        camera,
        # The opening move swings the camera in from behind and to the side of the firing point.
        node("StartCameraPose", (1.8, 1.2, -4.5), (12, -18, 0)),
        node("ReadyPose"),
        node("WaitPosition", (0.16, -0.22, 0.36), (6, -8, 0), children=[rifle]),
        node("EquipPosition", (0.13, -0.13, 0.32), (2, -3, 0)),
        node("ZoomPoint", (0, -0.04, 0.28)),
        # The muzzle reference stands on the camera's axis, so the bullet leaves along the line of sight.
        node("ShootPosition", (0, 0, 0.6)),
    ]
    listener = "@Players/MainPlayer/PlayerCamera/Listener"
    pm = comp("PlayerManager", equipGunController=base + "/WaitPosition/Rifle",
              startPlayerCameraPosition=base + "/StartCameraPose", startPlayerReadyPosition=base + "/ReadyPose",
              waitPosition=base + "/WaitPosition", equipPosition=base + "/EquipPosition", zoomPoint=base + "/ZoomPoint",
              shootPosition=base + "/ShootPosition", bulletFollowCamera="@BulletFollowCamera_" + name,
              playerCamera=base + "/PlayerCamera", audioListener=listener)
    return node(name, (x, EYE_HEIGHT, 0), components=[pm], children=children, active=None if active else False)


def follow_camera(name, look):
    return node("BulletFollowCamera_" + name, (0, EYE_HEIGHT, 0), active=False, components=[
        comp("Camera", fieldOfView=50, nearClip=0.02, farClip=400, backgroundColor=list(look["sky"]), depth=1),
        comp("FollowCamera", startBulletPostion=[-0.5, 0.25, -1.2], lastBulletStartPositon=[-1.1, 0.35, 0.6],
             viewDist=[0.35, 0.2, -1.4])])


# -------------------------------------------------------------------------------------------------- interface

def widget(name, position=(0, 0), w=100, h=100, color=(1, 1, 1, 1), depth=1, comps=None, children=None,
           active=None):
    c = [comp("Widget", width=w, height=h, color=list(color), depth=depth)] + (comps or [])
    return node(name, (position[0], position[1], 0), layer="UI", components=c, children=children, active=active)


def sprite(name, sprite_name, position=(0, 0), w=100, h=100, color=(1, 1, 1, 1), depth=2, comps=None,
           children=None, active=None, **extra):
    extra.setdefault("border", slice_border(sprite_name))
    c = [comp("Sprite", spriteName=sprite_name, width=w, height=h, color=list(color), depth=depth, **extra)]
    return node(name, (position[0], position[1], 0), layer="UI", components=c + (comps or []), children=children,
                active=active)


def label(name, text="", position=(0, 0), size=28, color=(1, 1, 1, 1), w=300, h=50, depth=5, comps=None,
          children=None, active=None, outline=True, key=None, overflow="Shrink"):
    """A label; with `key` it is a fixed caption: LocalizedLabel gives it the player's language and `text` is
    replaced by the key's English, kept as the fallback. Its text shrinks to the box (or wraps, with
    overflow="Wrap"), so every language fits where it is shown."""
    if key is not None:
        text = caption(key)
        comps = [localized(key)] + (comps or [])
    c = [comp("Label", text=text, fontSize=size, color=list(color), width=w, height=h, depth=depth, outline=outline,
              outlineColor=[0, 0, 0, 0.8], overflow=overflow)]
    return node(name, (position[0], position[1], 0), layer="UI", components=c + (comps or []), children=children,
                active=active)


def button(name, sprite_name, call, position=(0, 0), w=200, h=80, text=None, children=None, active=None,
           color=(1, 1, 1, 1), listener="@InGameManager", depth=3, fade_panel=None):
    """A button; with `fade_panel` (the depth of the panel it sits in) it fades, icon and all, while disabled."""
    kids = list(children or [])
    if text is not None:
        kids.append(label("Label", text, (0, 0), 28, w=w - 20, h=h - 10, depth=depth + 1))
    c = [comp("Sprite", spriteName=sprite_name, width=w, height=h, color=list(color), depth=depth,
              border=slice_border(sprite_name)),
         comp("Button", onClickListener=listener if call else None, onClickCall=call or None)]
    if fade_panel is not None:
        c.append(comp("Panel", depth=fade_panel))
    return node(name, (position[0], position[1], 0), layer="UI", components=c, children=kids or None, active=active)


def pop_tween(duration=0.35):
    return comp("TweenScale", **{"from": [0.6, 0.6, 1], "to": [1, 1, 1]}, duration=duration, easeType="easeOutBack")


def fade_tween(duration=0.3):
    return comp("TweenAlpha", **{"from": 0, "to": 1}, duration=duration)


def panel_bg(w, h, name="BG", color=(0.08, 0.1, 0.16, 0.82), depth=0):
    return sprite(name, "panel_dark", (0, 0), w, h, color, depth)


def stage_info_top():
    path = G + "/TopAnchor/StageInfoTop"
    stars = []
    for i, star in enumerate(("OneStar", "TwoStar", "ThreeStar")):
        stars.append(node(star, layer="UI", children=[
            sprite("Off", "star_off", (0, 0), 56, 56, depth=6),
            sprite("Star", "star_on", (0, 0), 56, 56, (1, 1, 1, 0), depth=7, comps=[fade_tween(0.25)]),
        ]))
    gage = node("ScoreGage", (40, -30, 0), layer="UI", components=[
        comp("ScoreGageContainer", scoreLabel=path + "/ScoreGage/ScoreLabel", oneStar=path + "/ScoreGage/Bar/OneStar",
             twoStar=path + "/ScoreGage/Bar/TwoStar", threeStar=path + "/ScoreGage/Bar/ThreeStar",
             scoreProgress=path + "/ScoreGage/Bar")], children=[
        label("ScoreLabel", "0/0", (0, 38), 30, w=400, comps=[pop_tween(0.25)]),
        node("Bar", (-200, 0, 0), layer="UI", components=[
            comp("Widget", width=400, height=26, pivot=[0, 0.5], color=[1, 1, 1, 0], depth=3),
            comp("ProgressBar", value=0, foreground=path + "/ScoreGage/Bar/Fill")], children=[
            sprite("Back", "progress_back", (0, 0), 400, 26, depth=3, pivot=[0, 0.5]),
            sprite("Fill", "progress_fill", (0, 0), 400, 26, depth=4, pivot=[0, 0.5], fillDirection="Horizontal",
                   fillAmount=0),
        ] + stars),
    ])
    return node("StageInfoTop", (0, -95, 0), layer="UI", components=[
        comp("StageInfoTopInfoContainer", missionLabel=path + "/MissionLabel",
             remainBulletLabel=path + "/Bullets/RemainBulletLabel", scoreGageContainer=path + "/ScoreGage")],
        children=[
            panel_bg(690, 160),
            label("MissionLabel", "", (40, 48), 24, (1, 0.9, 0.6, 1), w=420),
            node("Bullets", (-270, -10, 0), layer="UI", children=[
                sprite("Icon", "bullet_icon", (-30, 0), 28, 74, depth=3),
                label("RemainBulletLabel", "0", (25, 0), 44, w=80, h=60),
            ]),
            gage,
        ])


def single_mode_top():
    path = G + "/TopAnchor/SingleModeInfoTop"
    now = label("NowScoreLabel", "0", (0, -10), 56, (1, 0.85, 0.2, 1), w=400, h=70, depth=6, comps=[pop_tween()],
                children=[label("BG", "0", (3, -3), 56, (0.3, 0.15, 0, 1), w=400, h=70, depth=5, outline=False)])
    mini = label("MiniGameScoreLabel", "0", (60, -10), 56, (1, 0.85, 0.2, 1), w=300, h=70, depth=6,
                 comps=[pop_tween()],
                 children=[label("BG", "0", (3, -3), 56, (0.3, 0.15, 0, 1), w=300, h=70, depth=5, outline=False)])
    return node("SingleModeInfoTop", (0, -95, 0), layer="UI", components=[
        comp("SingleModeTopInfoContainer", bestScoreLabel=path + "/SingleMode/BestScoreLabel",
             nowScoreLabel=path + "/SingleMode/NowScoreLabel", miniGameMowScoreLabel=path + "/MiniGame/MiniGameScoreLabel",
             remainBulletLabel=path + "/MiniGame/RemainBulletLabel", singleMode=path + "/SingleMode",
             miniGame=path + "/MiniGame")], children=[
        panel_bg(690, 160),
        node("SingleMode", layer="UI", children=[
            label("BestTitle", None, (-250, 40), 24, (0.7, 0.85, 1, 1), w=150, key="UI_TimeRace_BestScore"),
            label("BestScoreLabel", "0", (-250, 0), 34, w=200),
            now,
        ]),
        node("MiniGame", layer="UI", children=[
            sprite("Icon", "bullet_icon", (-290, -10), 28, 74, depth=3),
            label("RemainBulletLabel", "0", (-230, -10), 44, w=90, h=60),
            mini,
        ]),
    ])


def player_info(index, path):
    p = "%s/Player%d" % (path, index)
    side = -1 if index == 0 else 1
    trophies = [sprite("Trophy%d" % t, "trophy", (side * (-60 + 50 * t), -45), 44, 44, depth=6, active=False,
                       comps=[pop_tween()], children=[sprite("BG", "trophy_bg", (0, 0), 60, 60, depth=5)])
                for t in range(3)]
    return node("Player%d" % index, (side * 210, 0, 0), layer="UI", components=[
        comp("PlayerInfoContainer", nameLabel=p + "/NameLabel", iconTexture=p + "/Icon",
             trophys=[p + "/Trophy%d" % t for t in range(3)], scoreLabel=p + "/ScoreLabel",
             shootOffLabel=p + "/ShootOffLabel", isTurnBG=p + "/TurnBG", emoticonSprite=p + "/Emoticon",
             flagSprite=p + "/Flag")], children=[
        sprite("TurnBG", "panel", (0, 0), 260, 150, (1, 0.8, 0.2, 0.5), depth=1, active=False),
        node("Icon", (side * -90, 15, 0), layer="UI", components=[
            comp("TextureWidget", texturePath="Graphics/Texture/man_icon_" + ("blue" if index == 0 else "red"),
                 width=70, height=70, depth=3)]),
        sprite("Flag", "none", (side * -90, -40), 48, 32, depth=4),
        label("NameLabel", "", (20, 40), 24, w=170),
        label("ScoreLabel", "0", (20, 0), 40, (1, 0.85, 0.2, 1), w=150),
        label("ShootOffLabel", "", (20, -80), 26, (0.4, 1, 0.9, 1), w=170, active=False),
        sprite("Emoticon", "Emoticon_0", (side * -150, -90), 80, 80, depth=8, active=False, comps=[pop_tween()]),
    ] + trophies)


def multi_top():
    path = G + "/TopAnchor/MultiTurnInfoTop"
    return node("MultiTurnInfoTop", (0, -95, 0), layer="UI", components=[
        comp("MultiTurnBaseTopInfoContaier", playerInfos=[path + "/Player0", path + "/Player1"],
             timmerSprite=path + "/Timmer/Gauge", timmerLabel=path + "/Timmer/TimmerLabel",
             setLabel=path + "/Timmer/SetLabel", offlineBattleSetLabel=path + "/OfflineTimmer/SetLabel",
             timmer=path + "/Timmer", offLineBattleTimmer=path + "/OfflineTimmer")], children=[
        panel_bg(700, 170),
        player_info(0, path),
        player_info(1, path),
        node("Timmer", layer="UI", children=[
            sprite("Gauge", "gauge", (0, 5), 90, 90, (0.2, 1, 1, 1), depth=4, fillDirection="Radial360"),
            label("TimmerLabel", "20", (0, 5), 40, w=80),
            label("SetLabel", "SET 1", (0, -60), 24, w=120),
        ]),
        node("OfflineTimmer", layer="UI", active=False, children=[label("SetLabel", "SET 1", (0, 0), 30, w=140)]),
    ])


def item_button(name, sprite_name, call):
    value = label("Value", "0", (38, -34), 26, (1, 1, 1, 1), w=60, h=36, depth=7,
                  children=[label("BG", "0", (2, -2), 26, (0, 0, 0, 0.7), w=60, h=36, depth=6, outline=False)])
    return button(name, "item_slot", call, (0, 0), 104, 104, children=[
        sprite("Icon", sprite_name, (0, 4), 80, 80, depth=4), sprite("Badge", "badge", (38, -34), 40, 40, depth=5),
        value])


def result_buttons(buttons):
    return node("Buttons", (0, -330, 0), layer="UI", components=[
        comp("Grid", cellWidth=220, cellHeight=100, pivot=[0.5, 0.5])], children=buttons)


def dimmer():
    """Dims the scene behind a panel and takes the touches meant for it."""
    return sprite("Blocker", "white", (0, 0), 4000, 4000, (0, 0, 0, 0.55), 0, comps=[comp("Button")])


def success_panel():
    p = G + "/Center/StageSuccessResultGroup"
    return node("StageSuccessResultGroup", layer="UI", active=False, components=[comp("Panel", depth=20)], children=[
        dimmer(),
        sprite("Window", "panel_cream", (0, 0), 640, 820, depth=1),
        label("Title", None, (0, 350), 52, (1, 0.75, 0.1, 1), w=560, h=70, key="UI_Result_StageClear"),
        sprite("MedalSprite", "BronzeMedal", (0, 190), 200, 200, depth=4, comps=[pop_tween(0.5)],
               children=[sprite("WinRay", "win_ray", (0, 0), 360, 360, depth=3, active=False)]),
        label("ScoreTitle", None, (-150, 50), 26, (0.3, 0.25, 0.2, 1), w=200, outline=False, key="UI_Result_Score"),
        label("ScoreLabel", "0", (110, 50), 44, (0.25, 0.15, 0.05, 1), w=260, outline=False),
        sprite("CoinIcon", "coin", (-150, -20), 56, 56, depth=3),
        label("PrizeLabel", "0", (110, -20), 40, (0.55, 0.35, 0, 1), w=260, outline=False),
        node("UserInfoGroup", (0, -110, 0), layer="UI", children=[
            sprite("LevelIcon", "icon_level", (-240, 0), 56, 56, depth=3),
            label("Value", "1", (-240, 0), 26, w=60),
            node("Progress Bar", (-190, 0, 0), layer="UI", components=[
                comp("Widget", width=400, height=30, pivot=[0, 0.5], color=[1, 1, 1, 0], depth=3),
                comp("Slider", value=0, foreground=p + "/UserInfoGroup/Progress Bar/Fill")], children=[
                sprite("Back", "progress_back", (0, 0), 400, 30, depth=3, pivot=[0, 0.5]),
                sprite("Fill", "progress_fill_green", (0, 0), 400, 30, depth=4, pivot=[0, 0.5],
                       fillDirection="Horizontal"),
                label("ProgressLabel", "0/0", (200, 0), 22, w=380, depth=6),
            ]),
        ]),
        button("StageClearBonusCoinRewardButton", "button_blue", "OnClickStageClearBonusCoinReward", (0, -205), 300, 76,
               active=False, children=[
            sprite("Icon", "icon_video", (-110, 0), 48, 48, depth=4),
            label("RewardLabel", "x2", (30, 0), 32, w=180, depth=5)]),
        button("UnlockNewItem", "badge", "OnNewItemOpenButton", (200, 255), 200, 56, active=False, depth=8,
               fade_panel=20, children=[label("Label", None, (0, 0), 22, w=176, h=44, depth=9,
                                              key="UI_Result_NewItem")]),
        result_buttons([
            button("HomeButton", "button", "OnResultConfirm", w=200, h=86, children=[
                sprite("Icon", "icon_home", (0, 0), 54, 54, depth=4)]),
            button("RestartButton", "button", "OnRestart", w=200, h=86, children=[
                sprite("Icon", "icon_restart", (0, 0), 54, 54, depth=4)]),
            button("NextStageButton", "button_green", "OnNextStage", w=200, h=86, children=[
                sprite("Icon", "icon_play", (0, 0), 54, 54, depth=4)]),
        ]),
    ])


def fail_panel():
    return node("StageFailResultGroup", layer="UI", active=False, components=[comp("Panel", depth=20)], children=[
        dimmer(),
        sprite("Window", "panel_cream", (0, 0), 640, 760, depth=1),
        label("Title", None, (0, 320), 50, (0.85, 0.25, 0.2, 1), w=560, h=70, key="UI_Result_StageFail"),
        label("ContinueDescLabel", "", (0, 200), 28, (0.25, 0.2, 0.15, 1), w=560, h=120, outline=False,
              overflow="Wrap"),
        node("BulletGroups", (0, 60, 0), layer="UI", children=[
            sprite("Icon", "bullet_icon", (-40, 0), 36, 96, depth=3),
            label("ContinueAddBulletLabel", "2", (40, 0), 56, (0.25, 0.15, 0.05, 1), w=120, outline=False),
        ]),
        node("ContinueButtonGroups", (0, -110, 0), layer="UI", children=[
            button("ContinueButtonUseCash", "button_green", "OnStageContinueUseCash", (-140, 0), 250, 96, children=[
                sprite("Icon", "cash", (-70, 0), 56, 56, depth=4),
                label("CashLabel", "3", (30, 0), 40, w=120, depth=5)]),
            button("ContinueButtonUseAD", "button_blue", "OnStageContinueUseAD", (140, 0), 250, 96, children=[
                sprite("Icon", "icon_video", (0, 0), 60, 60, depth=4)]),
        ]),
        result_buttons([
            button("HomeButton", "button", "OnResultConfirm", w=200, h=86, children=[
                sprite("Icon", "icon_home", (0, 0), 54, 54, depth=4)]),
            button("RestartButton", "button", "OnRestart", w=200, h=86, children=[
                sprite("Icon", "icon_restart", (0, 0), 54, 54, depth=4)]),
        ]),
    ])


def rush_panel():
    return node("RushResultGroup", layer="UI", active=False, components=[comp("Panel", depth=20)], children=[
        dimmer(),
        sprite("Window", "panel_cream", (0, 0), 640, 720, depth=1),
        label("Title", None, (0, 300), 52, (1, 0.75, 0.1, 1), w=560, h=70, key="UI_Result_Finish"),
        label("ScoreLabel", "0", (0, 160), 72, (0.25, 0.15, 0.05, 1), w=500, h=90, outline=False),
        node("BestScore", (0, 70, 0), layer="UI", components=[
            comp("Label", text="0", fontSize=34, color=[0.3, 0.3, 0.4, 1], width=400, height=50, depth=5,
                 overflow="Shrink")]),
        sprite("NewRecordMark", "badge", (0, 236), 220, 44, depth=6, active=False, comps=[pop_tween()],
               children=[label("Label", None, (0, 0), 22, w=196, h=36, depth=7, key="UI_Result_NewRecord")]),
        sprite("CoinIcon", "coin", (-130, -40), 60, 60, depth=3),
        label("PrizeLabel", "0", (60, -40), 44, (0.55, 0.35, 0, 1), w=300, outline=False),
        result_buttons([
            button("ConfirmButton", "button_green", "OnResultConfirmSingleMode", w=240, h=90, children=[
                sprite("Icon", "icon_check", (0, 0), 56, 56, depth=4)]),
        ]),
    ])


def banner(name, key, position=(0, -90), size=72, color=(1, 0.85, 0.2, 1), comps=None, children=None,
           active=False, w=620, panel_depth=15):
    kids = [sprite("Band", "white", (0, 0), 760, 130, (0, 0, 0, 0.45), depth=1)]
    if key is not None:
        kids.append(label("Label", None, (0, 0), size, color, w=w, h=100, depth=4, key=key))
    # Drawn over the HUD's buttons (a band crosses the whole screen), under the result panels.
    return node(name, (position[0], position[1], 0), layer="UI", active=active,
                components=[pop_tween(), comp("Panel", depth=panel_depth)] + (comps or []), children=kids + (children or []))


def effect_burst(name, color, position=(0, 0, 0), active=False):
    return node(name, position, layer="UI", active=active, components=[
        comp("ParticleSystem", duration=0.6, loop=False, startColor=list(color), startLifetime=0.8, startSpeed=300,
             startSize=60, emissionRate=0, burstCount=30, coneAngle=180, maxParticles=60),
        comp("AutoDeactive", delayTime=1.2)])


def interface():
    ui = []
    # The HUD holds to the safe area's edges: the top bar and its two corners, a column of item buttons on
    # the left and of shooting buttons on the right, both in the upper half (a touch in the lower half raises
    # the rifle), and the magazine along the bottom.
    top = node("TopAnchor", layer="UI", components=[comp("Anchor", side="Top", safeArea=True)], children=[
        stage_info_top(), single_mode_top(), multi_top(),
        node("InGameTimmer", (0, -215, 0), layer="UI", children=[
            sprite("BG", "panel_dark", (0, 0), 190, 64, (0.08, 0.1, 0.16, 0.8), depth=1),
            label("RemainTimeLabel", "00.00", (0, 0), 40, w=180, h=56)]),
    ])
    top_left = node("TopLeftAnchor", layer="UI", components=[comp("Anchor", side="TopLeft", safeArea=True)], children=[
        button("ExitButton", "button", "OnExitButton", (60, -235), 84, 84, children=[
            sprite("Icon", "icon_pause", (0, 0), 50, 50, depth=4)]),
        button("DebugButton", "white", "OnDebugButton", (20, -20), 40, 40, color=(1, 1, 1, 0.02)),
        sprite("WeaponRepairAlert", "icon_repair", (150, -235), 64, 64, (1, 0.4, 0.3, 1), depth=5, active=False),
    ])
    top_right = node("TopRightAnchor", layer="UI", components=[comp("Anchor", side="TopRight", safeArea=True)],
                     children=[
        node("WindContainer", (-100, -262, 0), layer="UI", components=[pop_tween(0.3)], children=[
            sprite("BG", "panel_dark", (0, 0), 160, 110, (0.08, 0.1, 0.16, 0.8), depth=1),
            sprite("Icon", "icon_wind", (-48, 24), 38, 38, depth=3),
            sprite("WindDirArrow", "wind_arrow", (0, -16), 90, 44, depth=4),
            label("WindPowerLabel", "0", (30, 24), 28, w=90, h=40),
        ]),
    ])
    left = node("LeftAnchor", layer="UI", components=[comp("Anchor", side="TopLeft", safeArea=True)], children=[
        node("LeftButtons", (70, -340, 0), layer="UI", components=[
            comp("Grid", arrangement="Vertical", cellWidth=120, cellHeight=120, pivot=[0.5, 1])], children=[
            button("ChangeWeaponButton", "item_slot", "OnChangeItemButton", (0, 0), 104, 104, children=[
                sprite("Icon", "icon_change_weapon", (0, 0), 70, 70, depth=4)]),
            item_button("NoWindItemButton", "DiableWind", "OnUseNoWindItem"),
            item_button("ZoomItemButton", "Zoom", "OnUseZoomItem"),
        ]),
        effect_burst("NoWindItemEffect", (0.5, 0.9, 1, 1), (160, -460, 0)),
        effect_burst("ZoomItemEffect", (1, 0.9, 0.4, 1), (160, -580, 0)),
    ])
    # Under the wind box; they fade while disabled (outside aiming).
    right = node("RightAnchor", layer="UI", components=[comp("Anchor", side="TopRight", safeArea=True)], children=[
        button("ContButton", "button", None, (-80, -380), 96, 96, color=(1, 1, 1, 0.6), fade_panel=0, children=[
            sprite("Icon", "icon_hold", (0, 0), 54, 54, depth=4)]),
        button("ZoomButton", "button_blue", "OnZoomScope", (-80, -485), 96, 96, fade_panel=0, children=[
            sprite("Icon", "icon_zoom", (0, 0), 54, 54, depth=4)]),
        button("FireButton", "button_green", None, (-80, -597), 110, 110, fade_panel=0, children=[
            sprite("Icon", "icon_fire", (0, 0), 60, 60, depth=4)]),
    ])
    bottom = node("BottomAnchor", layer="UI", components=[comp("Anchor", side="Bottom", safeArea=True)], children=[
        node("MagazineInfo", (250, 90, 0), layer="UI", components=[
            comp("TweenScale", **{"from": [1.3, 1.3, 1], "to": [1, 1, 1]}, duration=0.3, easeType="easeOutBack")],
            children=[sprite("BG", "panel_dark", (0, 0), 190, 100, (0.08, 0.1, 0.16, 0.75), depth=1),
                      sprite("Icon", "magazine", (-50, 0), 60, 80, depth=3),
                      label("nowBullet", "0", (35, 0), 48, w=100, h=70)]),
        node("BulletRemainCountGroup", (-220, 90, 0), layer="UI", active=False, children=[
            sprite("BG", "panel_dark", (0, 0), 250, 100, (0.08, 0.1, 0.16, 0.75), depth=1),
            sprite("BulletSprite", "bullet_1", (-80, 0), 70, 70, depth=3),
            label("BulletNameLabel", "", (35, 20), 22, w=150, h=34),
            label("BulletRemainCountLabel", "x0", (35, -18), 30, w=150, h=40)]),
        label("Tutorial_1_EquipRifle_Desc", None, (0, 330), 30, (1, 1, 0.7, 1), w=640, h=110, active=False,
              overflow="Wrap", comps=[pop_tween()], key="UI_Tutorial_EquipRifle"),
        label("Tutorial_2_Aim_Desc", None, (0, 330), 30, (1, 1, 0.7, 1), w=640, h=110, active=False,
              overflow="Wrap", comps=[pop_tween()], key="UI_Tutorial_Aim"),
        label("Tutorial_3_Shot_Desc", None, (0, 330), 34, (1, 1, 0.7, 1), w=640, h=110, active=False,
              overflow="Wrap", comps=[pop_tween()], key="UI_Tutorial_Shot"),
    ])
    center = node("Center", layer="UI", children=[
        # The scope view: the gauge is shown while the rifle is up, so the sight and the mask ride on it.
        sprite("RemainScopeTimeGauge", "gauge", (0, -430), 420, 24, (0, 1, 1, 1), depth=12, active=False,
               fillDirection="Horizontal", comps=[fade_tween(0.2)], children=[
                   sprite("GaugeBack", "gauge_back", (0, 0), 430, 30, depth=11),
                   sprite("ScopeVignette", "scope_vignette", (0, 430), 1500, 1500, (1, 1, 1, 0.9), depth=1),
                   sprite("Reticle", "scope_reticle", (0, 430), 560, 560, depth=2)]),
        # A border along the screen's edges, whatever its shape; the middle stays clear to aim through.
        sprite("WarringAlert", "warning_frame", (0, 0), 720, 1280, (1, 0.69, 0, 1), depth=10, active=False,
               comps=[comp("Anchor", side="Center", stretch=True),
                      comp("TweenAlpha", **{"from": 1, "to": 0.2}, duration=0.4, style="PingPong")]),
        # One text for word and number (the code writes "UI_InGame_Stage"), spaced as each language does.
        banner("StartGroup", None, children=[
            label("StageNumberLabel", "1", (0, 0), 72, (1, 0.85, 0.2, 1), w=520, h=100, depth=4)]),
        banner("ReadyLabel", "UI_InGame_Ready", comps=[comp("AutoDeactive", delayTime=1.7)]),
        banner("GoLabel", "UI_InGame_Go", comps=[comp("AutoDeactive", delayTime=0.9)]),
        banner("LevelupGroup", None, (0, 250), panel_depth=22, children=[
            label("Title", None, (-60, 0), 56, w=360, h=90, depth=4, key="UI_Result_LevelUp"),
            node("Level", (170, 0, 0), layer="UI", children=[
                label("LevelLabel", "2", (0, 0), 64, (1, 0.85, 0.2, 1), w=140, h=90, depth=4)])]),
        banner("MultiTurnTimeOut", "UI_InGame_TimeOut", color=(1, 0.4, 0.3, 1)),
        banner("PlayerTurnGroup", None, (0, 260), children=[
            label("NameLabel", "", (0, 28), 44, w=600, h=60, depth=4),
            label("TurnLabel", "", (0, -30), 34, w=600, h=50, depth=4)]),
        banner("SetWinnerGroup", None, (0, 120), children=[
            label("TurnLabel", "", (0, 40), 44, w=600, h=60, depth=4),
            label("Player1Name", "", (-200, -20), 26, w=240, depth=4),
            label("Player2Name", "", (200, -20), 26, w=240, depth=4),
            label("Player1ScoreLabel", "0", (-200, -55), 34, w=200, depth=4),
            label("Player2ScoreLabel", "0", (200, -55), 34, w=200, depth=4)]),
        banner("RivalTurnAlert", "UI_InGame_RivalTurn", (0, -250), 48, (0.9, 0.9, 1, 1)),
        node("ComboGroups", (0, 250, 0), layer="UI", active=False, components=[pop_tween()], children=[
            label("ComboLabel", "0", (0, 0), 60, (1, 0.5, 0.2, 1), w=200, h=80),
            label("Title", None, (0, -50), 26, w=200, key="UI_InGame_Combo")]),
        label("RifleRepairNoticeLabel", "", (0, 340), 28, (1, 0.7, 0.6, 1), w=360, h=100, active=False,
              overflow="Wrap", comps=[pop_tween()]),
        label("RifleRepairCompleteNoticeLabel", "", (0, 340), 28, (0.7, 1, 0.7, 1), w=360, h=100, active=False,
              overflow="Wrap", comps=[pop_tween()]),
        label("ChangeDefaltBulletNoticeLabel", "", (0, 340), 28, (1, 0.95, 0.7, 1), w=360, h=100, active=False,
              overflow="Wrap", comps=[pop_tween()]),
        effect_burst("Player_WinEffect_0", (1, 0.85, 0.2, 1), (0, 100, 0)),
        effect_burst("Player_WinEffect_1", (0.9, 0.3, 0.3, 1), (0, 100, 0)),
        effect_burst("Player_WinEffect_2", (0.7, 0.7, 0.8, 1), (0, 100, 0)),
        effect_burst("ConfettiEffect", (1, 0.6, 0.9, 1), (0, 300, 0)),
        button("EmoticonButton", "button", "OnEmoticonOpen", (-280, -200), 90, 90, active=False, children=[
            sprite("Icon", "icon_emoticon", (0, 0), 56, 56, depth=4)]),
        # The picker's buttons are named by the emoticon they show: the match reads the index from the name.
        node("EmoticonGroups", (0, -120, 0), layer="UI", active=False, components=[
            comp("Grid", cellWidth=110, cellHeight=110, maxPerLine=4, pivot=[0.5, 0.5])], children=[
            button(str(i), "emoticon_bubble", "OnSelectedEmoticon", (0, 0), 104, 104, depth=6, children=[
                sprite("Icon", "Emoticon_%d" % i, (0, 0), 84, 84, depth=7)]) for i in range(8)]),
        success_panel(), fail_panel(), rush_panel(),
        node("MultiResultContainer", layer="UI", active=False, components=[comp("Panel", depth=25)]),
        node("UiPopupCenterPanel", layer="UI", components=[comp("Panel", depth=30)]),
        debug_panel(),
        sprite("LoadingPanel", "white", (0, 0), 4000, 4000, (0, 0, 0, 0.6), 0, active=False,
               comps=[comp("Button")], children=[label("Label", "...", (0, 0), 48, w=300)]),
        node("LoadingTopPanel", prefab="Prefabs/UI/LoadingTopPanel"),
    ])
    ui.extend([top, top_left, top_right, left, right, bottom, center])
    return node(UI, layer="UI", components=[comp("UiRoot", manualWidth=720, manualHeight=1280, fitWidth=True,
                                                 fitHeight=False)], children=ui)


def debug_panel():
    rows = []
    names = [("ReloadSpeed", "reloadSpeedValueLabel", None), ("BulletSpeed", "bulletSpeedValueLabel", None),
             ("DecWind", "decWindPowerLabel", None), ("WindMin", "windMinValueLabel", "OnWindMin"),
             ("WindMax", "windMaxValueLabel", "OnWindMax"), ("AttachWind", "attachWindLabel", None)]
    for i, (title, field, call) in enumerate(names):
        y = 150 - i * 70
        kids = [label("Title", title, (-170, 0), 24, w=200), label("Value", "0", (30, 0), 26, w=140)]
        if call:
            kids += [button(title + " -", "button", call, (140, 0), 60, 56, "-"),
                     button(title + " +", "button", call, (210, 0), 60, 56, "+")]
        rows.append(node(title, (0, y, 0), layer="UI", children=kids))
    return node("DebugButtonGroups", layer="UI", active=False, components=[comp("Panel", depth=35)], children=[
        sprite("BG", "panel_dark", (0, 0), 560, 480, (0.05, 0.05, 0.08, 0.9), depth=0)] + rows)


DEBUG_LABELS = {"reloadSpeedValueLabel": "ReloadSpeed", "bulletSpeedValueLabel": "BulletSpeed",
                "decWindPowerLabel": "DecWind", "windMinValueLabel": "WindMin", "windMaxValueLabel": "WindMax",
                "attachWindLabel": "AttachWind"}


def manager(stage_name):
    c = G + "/Center"
    fields = dict(
        uiRoot=G, magzineInfoUI=G + "/BottomAnchor/MagazineInfo", contButton=G + "/RightAnchor/ContButton",
        zoomButton=G + "/RightAnchor/ZoomButton", fireButton=G + "/RightAnchor/FireButton",
        inGameTimmerObject=G + "/TopAnchor/InGameTimmer", remainTimeLabel=G + "/TopAnchor/InGameTimmer/RemainTimeLabel",
        startGroup=c + "/StartGroup", stageSuccessResultGroup=c + "/StageSuccessResultGroup",
        stageFailResultGroup=c + "/StageFailResultGroup", rushResultGroup=c + "/RushResultGroup",
        levelupGroup=c + "/LevelupGroup", exitButton=G + "/TopLeftAnchor/ExitButton",
        loadingTopPanel=c + "/LoadingTopPanel", remainScopeTimeGameZoomUI=c + "/RemainScopeTimeGauge",
        warringAlertUI=c + "/WarringAlert", windContainer=G + "/TopRightAnchor/WindContainer",
        comboGroups=c + "/ComboGroups", loadingPanel=c + "/LoadingPanel", playerTurnGroup=c + "/PlayerTurnGroup",
        setWinnerGroup=c + "/SetWinnerGroup",
        player_WinEffectObject=[c + "/Player_WinEffect_%d" % i for i in range(3)],
        confettiEffect=c + "/ConfettiEffect", multiTurnTimeOut=c + "/MultiTurnTimeOut",
        multiResultContainer=c + "/MultiResultContainer", readyLabel=c + "/ReadyLabel", goLabel=c + "/GoLabel",
        stageInfoTop=G + "/TopAnchor/StageInfoTop", singleModeInfoTop=G + "/TopAnchor/SingleModeInfoTop",
        multiTunbaseInfoTop=G + "/TopAnchor/MultiTurnInfoTop", stageController="@" + stage_name,
        uiPopupCenterPanel=c + "/UiPopupCenterPanel", leftButtonsGrid=G + "/LeftAnchor/LeftButtons",
        changeWeaponButton=G + "/LeftAnchor/LeftButtons/ChangeWeaponButton",
        disableWindUseItemButton=G + "/LeftAnchor/LeftButtons/NoWindItemButton",
        zoomUseItemButton=G + "/LeftAnchor/LeftButtons/ZoomItemButton",
        noWindItemEffect=G + "/LeftAnchor/NoWindItemEffect", zoomItemEffect=G + "/LeftAnchor/ZoomItemEffect",
        debugButtonGroups=c + "/DebugButtonGroups",
        tutorial_1_EquipRifle_Desc=G + "/BottomAnchor/Tutorial_1_EquipRifle_Desc",
        tutorial_2_Aim_Desc=G + "/BottomAnchor/Tutorial_2_Aim_Desc",
        tutorial_3_Shot_Desc=G + "/BottomAnchor/Tutorial_3_Shot_Desc",
        mainPlayer="@Players/MainPlayer", rivalPlayer="@Players/RivalPlayer",
        offlineBattlePlayer2="@Players/OfflineBattlePlayer2",
        emoticonButton=c + "/EmoticonButton", emoticonGroups=c + "/EmoticonGroups",
        rifleRepairNoticeLabel=c + "/RifleRepairNoticeLabel",
        rifleRepairCompleteNoticeLabel=c + "/RifleRepairCompleteNoticeLabel",
        changeDefaltBulletNoticeLabel=c + "/ChangeDefaltBulletNoticeLabel",
        bulletRemainCountGroup=G + "/BottomAnchor/BulletRemainCountGroup", rivalTurnAlertUI=c + "/RivalTurnAlert",
        UnlockNewItem=c + "/StageSuccessResultGroup/UnlockNewItem",
        weaponRepairAlert=G + "/TopLeftAnchor/WeaponRepairAlert", topAnchor=G + "/TopAnchor",
        topLeftAnchor=G + "/TopLeftAnchor", topRightAnchor=G + "/TopRightAnchor",
        stageClearBonusCoinRewardButton=c + "/StageSuccessResultGroup/StageClearBonusCoinRewardButton",
        stageClearBonusCoinReward=c + "/StageSuccessResultGroup/StageClearBonusCoinRewardButton/RewardLabel",
    )
    for field, row in DEBUG_LABELS.items():
        fields[field] = "%s/DebugButtonGroups/%s/Value" % (c, row)
    return node("InGameManager", components=[comp("InGameManager", **fields)])


def scene(map_name):
    look = MAPS[map_name]
    nodes = [manager(look["stage"])]
    nodes.append(sun(map_name))
    nodes.append(node("Range", children=ground(look, map_name) + SCENERY[map_name]()))
    nodes.append(env_particle(look))
    # A stage for a start without the lobby; the match replaces it with the session's stage.
    nodes.append(node(look["stage"], prefab="Prefabs/StageLevelData/" + look["stage"]))
    nodes.append(node("Players", children=[shooter("MainPlayer", 0, look, True), shooter("RivalPlayer", 6, look, False),
                                           shooter("OfflineBattlePlayer2", 6, look, False)]))
    for name in ("MainPlayer", "RivalPlayer", "OfflineBattlePlayer2"):
        nodes.append(follow_camera(name, look))
    nodes.append(interface())
    return {"name": map_name, "nodes": nodes}


def main():
    w = Writer()
    for map_name in MAPS:
        w.add("Scenes/" + map_name, scene(map_name))
    return w.finish()


if __name__ == "__main__":
    sys.exit(main())
