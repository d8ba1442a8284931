#!/usr/bin/env python3
"""Writes the duel's content: the stage templates "Stage_Multi_1", "Stage_Multi_2", "Stage_Multi_3" and
"Stage_Offline_Battle" (written through gen_stages.py, which owns their folder), the shoot-off notice
"Prefabs/UI/ShootOffNoticePopup" and the result panel "Prefabs/UI/MultiResultPanel".

    python3 tools/gen_duel.py           # writes the two interface prefabs
    python3 tools/gen_duel.py --check   # exit 1 when one is out of date
    python3 tools/gen_stages.py         # writes the stage templates with every other stage

A duel range has two boards side by side, "NormalCircleTarget_My" in front of the first shooter (x 0) and
"NormalCircleTarget_Rival" in front of the second (x 6). Each is a silhouette: rings "5" to "10" round the
body's centre at 1.45 m, the head zone "12" at 2.62 m, set 0.21 m further back; a "BlockGuard" that stops
shots while it is not the board owner's turn; and "TargetCore" with empty points "8", "9", "10", "12" where
the computer rival aims. The boards stand at the computer's 10-point distances of the stake.
"""

import sys

from content_nodes import Writer, caption, comp, localized, material, mesh, node, solid

RIVAL_X = 6.0
BODY_Y = 1.45
HEAD_Y = 2.62
HEAD_BACK = 0.21
RING_STEP = 0.001
# Ring radii by points: a 10 lands within 0.03 m of the centre on each axis, a 9 between 0.07 and 0.09,
# an 8 between 0.14 and 0.18, so each zone the computer picks is the ring it hits.
RING_RADII = {10: 0.05, 9: 0.15, 8: 0.27, 7: 0.36, 6: 0.45, 5: 0.54}
HEAD_RADIUS = 0.15

# stage template -> (map, board distance of the 10-point aim)
STAGES = {
    "Stage_Multi_1": ("InDoorStadiumMap", 14.44),
    "Stage_Multi_2": ("OutDoorStadiumMap", 19.73),
    "Stage_Multi_3": ("SurvivalGameMap", 29.44),
    "Stage_Offline_Battle": ("OutDoorStadiumMap", 19.73),
}

STAND = {"InDoorStadiumMap": (0.3, 0.32, 0.36, 1), "OutDoorStadiumMap": (0.4, 0.28, 0.16, 1),
         "SurvivalGameMap": (0.3, 0.3, 0.26, 1)}
WALL = {"InDoorStadiumMap": (0.55, 0.58, 0.64, 1), "OutDoorStadiumMap": (0.78, 0.62, 0.5, 1),
        "SurvivalGameMap": (0.4, 0.42, 0.36, 1)}


def zone(value, radius, position, color, emission=None):
    return node(str(value), position, None, [2 * radius, 2 * radius, 1], tag="ScoreHitPoint",
                components=[comp("DiscCollider", radius=0.5),
                            mesh("disc", material("Ring%d" % value, color, emission), shadows=False)])


def face():
    """All pieces are siblings, so a shoot-off hit finds the head zone "12" beside it to measure from."""
    pieces = []
    for i, value in enumerate(sorted(RING_RADII)):
        light = (0.40, 0.47, 0.58, 1) if value % 2 else (0.30, 0.36, 0.46, 1)
        color = (0.95, 0.42, 0.12, 1) if value == 10 else light
        pieces.append(zone(value, RING_RADII[value], (0, 0, -RING_STEP * (value - 4)), color))
    pieces.append(zone(12, HEAD_RADIUS, (0, HEAD_Y - BODY_Y, HEAD_BACK), (0.92, 0.18, 0.16, 1), (0.25, 0.02, 0.02, 1)))
    sheet = solid("Sheet", "box", (0.93, 0.9, 0.82, 1), (0, 0.05, 0.03), None, (1.2, 1.3, 0.02),
                  collider=comp("BoxCollider"))
    head = solid("HeadPlate", "box", (0.93, 0.9, 0.82, 1), (0, HEAD_Y - BODY_Y, HEAD_BACK + 0.02), None,
                 (0.42, 0.42, 0.02), collider=comp("BoxCollider"))
    return node("Face", children=[sheet, head] + pieces)


def board(name, x, z, stand_color):
    prefix = "@" + name
    legs = [solid("Leg%d" % i, "box", stand_color, (s * 0.45, 0.4, 0.06), None, (0.06, 0.8, 0.06))
            for i, s in enumerate((-1, 1))]
    post = solid("HeadPost", "box", stand_color, (0, (HEAD_Y + BODY_Y) / 2, HEAD_BACK + 0.05), None,
                 (0.05, HEAD_Y - BODY_Y, 0.05))
    body = node("Board", (0, BODY_Y, 0), components=[
        comp("TargetBoardBase", targetResourceBase=prefix + "/Pivot/Board/Face")], children=[face()])
    pivot = node("Pivot", children=legs + [post, body])
    # Stops the shots of the player whose board this is not, and shows that it is closed.
    guard = node("BlockGuard", (0, 1.5, -0.6), None, (1.6, 3.2, 0.05), active=False, components=[
        comp("BoxCollider"), mesh("box", material("Guard", (0.55, 0.8, 1.0, 0.25)), shadows=False)])
    core = node("TargetCore", children=[
        node("8", (0.16, BODY_Y - 0.16, 0)), node("9", (0.08, BODY_Y - 0.08, 0)), node("10", (0, BODY_Y, 0)),
        node("12", (0, HEAD_Y, HEAD_BACK))])
    container = comp("TargetBoardContatiner", objectPivot=prefix + "/Pivot", damagedDestroyTime=-1,
                     isWeakTarget=False, isReBuildTarget=False, isReBuildTargetGroup=False,
                     targetHitSoundName="std_target_human")
    return node(name, (x, 0, z), components=[container], children=[pivot, guard, core])


def meter_signs(z, map_name):
    signs = []
    marks = [m for m in (5, 10, 15, 20, 25, 30) if m <= z + 1]
    for m in marks:
        signs.append(solid(str(m), "box", (0.9, 0.9, 0.88, 1), (-6.2, 0.9, m), None, (0.7, 0.4, 0.06)))
    wall_z = round(z + 6)
    signs.append(solid("End Wall", "box", WALL[map_name], (3, 2.5, wall_z + 0.5), None, (22, 5, 1),
                       collider=comp("BoxCollider")))
    return node("MeterSign", children=signs)


def stage_template(name):
    map_name, z = STAGES[name]
    stand = STAND[map_name]
    children = [meter_signs(z, map_name), board("NormalCircleTarget_My", 0, z, stand),
                board("NormalCircleTarget_Rival", RIVAL_X, z, stand)]
    return node(name, components=[comp("StageControllerBase", isRandomStage=False, isCheckNoTarget=False)],
                children=children)


def stage_templates(w):
    for name in STAGES:
        w.add("Prefabs/StageLevelData/" + name, stage_template(name))


# ---------------------------------------------------------------------------------------------- interface

def ui_label(name, text, size, color, position=(0, 0), depth=12, width=420, height=80, key=None):
    # Shrunk to its box, so a long caption or name fits in every language.
    comps = [comp("Label", text=caption(key) if key else text, fontSize=size, color=list(color), outline=True,
                  outlineColor=[0, 0, 0, 1], depth=depth, width=width, height=height, overflow="Shrink")]
    if key:
        comps.append(localized(key))
    return node(name, (position[0], position[1], 0), layer="UI", components=comps)


def ui_sprite(name, sprite_name, position, w, h, color=(1, 1, 1, 1), depth=10, active=None, children=None):
    return node(name, (position[0], position[1], 0), layer="UI", active=active, children=children, components=[
        comp("Sprite", spriteName=sprite_name, width=w, height=h, color=list(color), depth=depth)])


def shoot_off_notice():
    return node("ShootOffNoticePopup", layer="UI", components=[
        comp("Panel", depth=40),
        comp("TweenScale", **{"from": [0.4, 0.4, 1], "to": [1, 1, 1]}, duration=0.35, easeType="easeOutBack"),
        comp("AutoDestroyObject", delayTime=3.8)], children=[
        ui_sprite("Band", "white", (0, 0), 760, 220, (0, 0, 0, 0.55), depth=10),
        ui_label("Title", None, 80, (1, 0.85, 0.2, 1), (0, 30), width=700, height=100, key="UI_InGame_ShootOff"),
        ui_label("Desc", None, 30, (1, 1, 1, 1), (0, -50), width=660, key="UI_InGame_ShootOffDesc")])


def side(prefix, x, color):
    trophies = [ui_sprite(prefix + "Trophy%d" % i, "trophy", (x - 90 + 90 * i, -40), 70, 70, depth=14, active=False)
                for i in range(3)]
    distance = ui_label(prefix + "ShootOffDistance", "", 30, (0.4, 1, 0.9, 1), (x, -110), depth=14, width=260)
    distance["active"] = False
    return [
        node(prefix + "Icon", (x, 140, 0), layer="UI", components=[
            comp("TextureWidget", texturePath="Graphics/Texture/man_icon_" + color, width=120, height=120,
                 depth=13)]),
        ui_label(prefix + "Name", "", 30, (1, 1, 1, 1), (x, 55), width=260, height=50),
        ui_sprite(prefix + "Flag", "none", (x + 75, 190), 48, 32, depth=14),
        ui_sprite(prefix + "WinnerEffect", "win_ray", (x, 140), 260, 260, (1, 0.85, 0.2, 0.8), depth=11,
                  active=False),
        ui_sprite(prefix + "Coin", "coin", (x, -180), 80, 80, depth=14, active=False),
    ] + trophies + [distance]


def result_panel():
    p = "@"
    children = [ui_sprite("Dim", "white", (0, 0), 4000, 4000, (0, 0, 0, 0.6), depth=1),
                ui_sprite("Board", "panel_dark", (0, 0), 640, 720, (1, 1, 1, 0.95), depth=2),
                ui_sprite("Vs", "icon_vs", (0, 140), 90, 90, depth=13)]
    children += side("P1", -160, "blue") + side("P2", 160, "red")
    children.append(node("PrizeGroup", (0, -250, 0), layer="UI", children=[
        ui_sprite("PrizeCoin", "coin", (-120, 0), 56, 56, depth=13),
        ui_label("PrizeLabel", "0", 44, (1, 0.84, 0.2, 1), (30, 0), width=260)]))
    children.append(node("WinConfetti", (0, 300, 0), layer="UI", active=False, components=[
        comp("ParticleSystem", duration=0.6, loop=False, startColor=[1, 0.6, 0.9, 1], startLifetime=0.8,
             startSpeed=300, startSize=60, emissionRate=0, burstCount=30, coneAngle=180, maxParticles=60)]))
    close = node("CloseButton", (0, -330, 0), layer="UI", active=False, components=[
        comp("Sprite", spriteName="button", width=240, height=80, depth=13),
        comp("Button", onClickListener=p, onClickCall="OnClose")], children=[
        ui_label("Label", None, 30, (1, 1, 1, 1), depth=14, width=220, height=70, key="UI_DialogBox_Confirm")])
    children.append(close)
    trophies = lambda side_: [p + side_ + "Trophy%d" % i for i in range(3)] + [p + side_ + "ShootOffDistance"]
    controller = comp("MultiResultController", prizeLabel=p + "PrizeGroup/PrizeLabel",
                      p1_winnerEffect=p + "P1WinnerEffect", p2_winnerEffect=p + "P2WinnerEffect",
                      p1_coin=p + "P1Coin", p2_coin=p + "P2Coin", p1_name=p + "P1Name", p2_name=p + "P2Name",
                      p1_icon=p + "P1Icon", p2_icon=p + "P2Icon", p1_flag=p + "P1Flag", p2_flag=p + "P2Flag",
                      p1_trophys=trophies("P1"), p2_trophys=trophies("P2"), winConfetti=p + "WinConfetti",
                      CloseButton=p + "CloseButton", prizeGroup=p + "PrizeGroup")
    return node("MultiResultPanel", layer="UI", components=[comp("Panel", depth=26), controller],
                children=children)


def main():
    w = Writer()
    w.add("Prefabs/UI/ShootOffNoticePopup", shoot_off_notice())
    w.add("Prefabs/UI/MultiResultPanel", result_panel())
    return w.finish()


if __name__ == "__main__":
    sys.exit(main())
