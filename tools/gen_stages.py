#!/usr/bin/env python3
"""Writes the stage templates assets/Prefabs/StageLevelData/<name>.json from the layout recipe
tools/stage_design.json (written by gen_data.py): every numbered stage, both layouts of every time race and the
mini game.

    python3 tools/gen_stages.py           # writes the templates (and removes stale ones)
    python3 tools/gen_stages.py --check   # exit 1 when a committed template is out of date

A template's root carries the stage controller; below it stand "MeterSign" (distance signs named by metres and
"End Wall"), the board containers "Target_<n>" and, on the first stage, "TutorialPointSphere".
"""

import sys

import gen_duel
from content_nodes import EYE_HEIGHT, Writer, comp, load_json, material, mesh, node, solid

# Where the distance signs stand (left of the range) and how wide the range floor is.
SIGN_X = -6.2
RANGE_HALF_WIDTH = 7.0

FACES = {
    "round": "Prefabs/Target/RoundTargetFace",
    "human": "Prefabs/Target/HumanTargetFace",
    "paper": "Prefabs/Target/PaperTargetFace",
}

# Per map: end wall, sign panels, board stands.
MAP_LOOKS = {
    "OutDoorStadiumMap": {"wall": (0.78, 0.62, 0.5, 1), "sign": (0.95, 0.95, 0.92, 1), "stand": (0.4, 0.28, 0.16, 1)},
    "InDoorStadiumMap": {"wall": (0.55, 0.58, 0.64, 1), "sign": (0.9, 0.92, 0.95, 1), "stand": (0.3, 0.32, 0.36, 1)},
    "FunkyNightMap": {"wall": (0.22, 0.12, 0.35, 1), "sign": (0.2, 0.95, 0.95, 1), "stand": (0.15, 0.12, 0.2, 1),
                      "glow": (0.1, 0.6, 0.6, 1)},
    "ForestMap": {"wall": (0.42, 0.36, 0.26, 1), "sign": (0.85, 0.8, 0.6, 1), "stand": (0.35, 0.24, 0.12, 1)},
    "DesertMap": {"wall": (0.86, 0.7, 0.48, 1), "sign": (0.98, 0.94, 0.82, 1), "stand": (0.5, 0.36, 0.22, 1)},
    "SurvivalGameMap": {"wall": (0.4, 0.42, 0.36, 1), "sign": (0.9, 0.9, 0.85, 1), "stand": (0.3, 0.3, 0.26, 1)},
}

# A fixed board of a random stage lies on its back, out of the line of fire, until the stage opens it; it
# springs up, stands until it is shot, then falls back and waits. The pivot turns about its foot, so the
# board comes to lie on the ground behind its place.
LYING = [90, 0, 0]
STANDING = [0, 0, 0]
OPEN_TIME = 0.4
CLOSE_TIME = 0.4


def pivot_turn(start, end, length, ease):
    return {"target": "Pivot", "ease": ease,
            "rotation": [{"time": 0, "value": start}, {"time": length, "value": end}]}


ANIMATOR = comp("Animator", states=[
    {"name": "Ready", "loop": True, "tracks": [{"target": "Pivot", "rotation": [{"time": 0, "value": LYING}]}]},
    {"name": "Open", "length": OPEN_TIME, "tracks": [pivot_turn(LYING, STANDING, OPEN_TIME, "easeOutBack")]},
    {"name": "Close", "length": CLOSE_TIME, "tracks": [pivot_turn(STANDING, LYING, CLOSE_TIME, "easeInQuad")]},
], transitions=[{"from": "Close", "to": "Ready"}], defaultState="Ready")


def meter_signs(design, look):
    signs = []
    for m in design["meter_signs_m"]:
        # The panel carries the material the match paints red for the stage's distances; its child is the
        # chalk line across the floor at that distance.
        w, h, t = 0.7, 0.4, 0.06
        line_w = 2 * RANGE_HALF_WIDTH - 1.0
        line = node("Line", ((0 - SIGN_X) / w, (0.006 - 0.9) / h, 0), None, (line_w / w, 0.012 / h, 0.08 / t),
                    components=[mesh("box", material("Chalk", (0.96, 0.96, 0.93, 1)), shadows=False)])
        post = node("Post", (0, (0.45 - 0.9) / h, 0.5), None, (0.06 / w, 0.9 / h, 0.06 / t),
                    components=[mesh("box", material("Post", look["stand"]))])
        signs.append(node(str(m), (SIGN_X, 0.9, m), None, (w, h, t),
                          components=[mesh("box", material("Sign", look["sign"], look.get("glow")))],
                          children=[line, post]))
    wall_z = design["end_wall_m"]
    signs.append(node("End Wall", (0, 2.5, wall_z + 0.5), None, (2 * RANGE_HALF_WIDTH + 2, 5, 1), components=[
        mesh("box", material("Wall", look["wall"], texture="Graphics/Texture/range_wall")), comp("BoxCollider")]))
    return node("MeterSign", children=signs)


def board_node(recipe, d, height):
    """The board itself (pulses when hit) with its face at eye height."""
    kind = recipe["board"]
    face = node("Face", prefab=FACES[kind], scale=d if kind != "human" else 1)
    fields = {"targetResourceBase": "@%s/Face"}
    if kind == "round":
        fields["alertTextures"] = ["Graphics/Texture/target_alert_%d" % v for v in range(11)]
    if kind == "human":
        # The board stands at its place: nothing in the match raises it, so it does not start below ground.
        place = [0, height, 0]
        fields.update(startPosition=place, destPosition=place, moveSpeed=recipe["human"]["moveSpeed"])
        return "HumanPaperTargetBoard", fields, face
    return "TargetBoardBase", fields, face


def stand(recipe, d, look, height):
    kind = recipe["board"]
    color = look["stand"]
    if kind == "human":
        post = height - 0.7
        return [solid("Post", "box", color, (0, post / 2, 0.05), None, (0.08, post, 0.05))]
    half = 0.5 * d
    bottom = height - half * (1.12 if kind == "round" else 1.0)
    legs = [solid("Leg%d" % i, "box", color, (x * half * 0.7, bottom / 2, 0.06), None, (0.06, bottom, 0.06))
            for i, x in enumerate((-1, 1))]
    if kind == "paper":
        # A wire frame holds the paper up by its top corners.
        top = height + half
        legs = [solid("Leg%d" % i, "box", color, (x * half, top / 2, 0.01), None, (0.03, top, 0.03))
                for i, x in enumerate((-1, 1))]
        legs.append(solid("Wire", "box", color, (0, top, 0.01), None, (2 * half, 0.015, 0.015)))
    return legs


def container(name, recipe, index, x, z, look, design, active=None, extra=None, reverse=False, height=EYE_HEIGHT):
    d = recipe.get("diameter_m") or 1.0
    board_type, board_fields, face = board_node(recipe, d, height)
    prefix = name if extra is None else extra + "/" + name
    board_fields["targetResourceBase"] = board_fields["targetResourceBase"] % (prefix + "/Pivot/Board")
    board = node("Board", (0, height, 0), components=[comp(board_type, **board_fields)], children=[face])
    pivot = node("Pivot", children=stand(recipe, d, look, height) + [board])
    c = recipe["container"]
    fields = dict(objectPivot="@%s/Pivot" % prefix, damagedDestroyTime=c["damagedDestroyTime"],
                  isWeakTarget=bool(c["isWeakTarget"]), isReBuildTarget=bool(c["isReBuildTarget"]),
                  isReBuildTargetGroup=bool(c["isReBuildTargetGroup"]), targetHitSoundName=c["targetHitSoundName"])
    children = [pivot]
    comps = []
    move = recipe.get("move")
    if move:
        points = list(reversed(move["points_m"])) if reverse else move["points_m"]
        children.append(node("Path", children=[node("P%d" % i, p) for i, p in enumerate(points)]))
        xs = [p[0] for p in points]
        if max(xs) - min(xs) > 0.5:
            rail_len = max(xs) - min(xs) + d
            children.append(solid("Rail", "box", look["stand"], ((max(xs) + min(xs)) / 2, 0.04, 0.06), None,
                                  (rail_len, 0.08, 0.12)))
        fields.update(pathContainer="@%s/Path" % prefix, moveSpeed=move["speed_mps"], easeType=move["easeType"],
                      loopType=move["loopType"], isLocalMove=bool(move["isLocalMove"]),
                      moveStartDelayTime=move["moveStartDelayTime"])
    if "aliveDelayTimeForRandomStage" in c:
        fields["aliveDelayTimeForRandomStage"] = c["aliveDelayTimeForRandomStage"]
    if recipe["kind"] == "random" and active is None:
        # Fixed boards of a random stage open and close through their own state machine.
        comps.append(ANIMATOR)
    comps.insert(0, comp("TargetBoardContatiner", **fields))
    return node(name, (x, 0, z), components=comps, children=children, active=active)


def half_width(recipe):
    if recipe["board"] == "human":
        return 0.45
    return 0.56 * (recipe.get("diameter_m") or 1.0)


def clear_lines_of_sight(design):
    """Places (x, face height) of the standing boards, moved so that no solid board hides the centre of one
    behind it, neither as laid out nor pulled closer by the zoom item (z' = z / 3 + 3.33). A board is moved
    sideways when the range is wide enough, else lifted above the line."""
    places = {}
    standing = []
    for bi, recipe in enumerate(design["boards"]):
        for i in range(recipe["count"]):
            places[(bi, i)] = [recipe["x_m"][i], EYE_HEIGHT]
            if not recipe.get("move") and not recipe["container"]["isWeakTarget"]:
                standing.append((bi, i, recipe["dist_m"][i], half_width(recipe)))
    margin = 0.15

    def lines_at(zn, rn, skip):
        """Where the lines of sight to the boards behind cross the plane of a board at zn."""
        points = []
        for bt, it, zt, _rt in standing:
            if zt < zn + 0.5 or (bt, it) == skip:
                continue
            tx, ty = places[(bt, it)]
            for a, b in ((zn, zt), (zn / 3 + 3.33, zt / 3 + 3.33)):
                points.append((tx * a / b, EYE_HEIGHT + (ty - EYE_HEIGHT) * a / b))
        return points

    def clear(x, y, rn, points):
        return all(((x - lx) ** 2 + (y - ly) ** 2) ** 0.5 >= rn + margin for lx, ly in points)

    # Farthest boards first: moving a board changes only the lines to it, which cross boards nearer still.
    for _ in range(3):
        for bn, i_n, zn, rn in sorted(standing, key=lambda s: -s[2]):
            points = lines_at(zn, rn, (bn, i_n))
            nx, ny = places[(bn, i_n)]
            if clear(nx, ny, rn, points):
                continue
            step = rn + margin + 0.05
            options = sorted((abs(lx + side * step - nx), lx + side * step) for lx, _ly in points for side in (-1, 1))
            for _cost, x in options:
                if abs(x) <= 5.5 and clear(x, ny, rn, points):
                    places[(bn, i_n)][0] = x
                    break
            else:
                places[(bn, i_n)][1] = max(ly for _lx, ly in points) + step
    return places


def stage_template(name, design, map_name):
    look = MAP_LOOKS[map_name]
    children = [meter_signs(design, look)]
    controller = {}
    boards = []  # paths of TargetBoardBase nodes, in order
    fixed = []
    group_members = []
    group_spec = None
    n = 0
    lanes = {}  # x -> moving boards already placed in that lane
    random = design.get("random")
    spawn = random is not None and random["mode"] == "spawn"
    places = clear_lines_of_sight(design)
    for bi, recipe in enumerate(design["boards"]):
        if spawn and recipe["kind"] == "random":
            # The spawned board's template waits, switched off, inside the stage.
            children.append(container("RandomTargetTemplate", recipe, 0, 0, 0, look, design, active=False))
            controller["randomTargetResource"] = "@RandomTargetTemplate"
            continue
        for i in range(recipe["count"]):
            cname = "Target_%d" % n
            x, height = places[(bi, i)]
            reverse = False
            if recipe.get("move"):
                # Boards sweeping the same lane start from opposite ends, so the near one never hides the
                # far one for long.
                lane = round(x, 1)
                reverse = lanes.get(lane, 0) % 2 == 1
                lanes[lane] = lanes.get(lane, 0) + 1
            children.append(container(cname, recipe, n, x, recipe["dist_m"][i], look, design, reverse=reverse,
                                      height=height))
            boards.append("@%s/Pivot/Board" % cname)
            if recipe["kind"] == "random":
                fixed.append("@" + cname)
            if recipe.get("group"):
                group_members.append("@" + cname)
                group_spec = recipe["group"]
            n += 1
    if design.get("tutorial"):
        first = design["boards"][0]
        children.append(node("TutorialPointSphere", (first["x_m"][0], EYE_HEIGHT, first["dist_m"][0] - 0.3), None,
                             0.12, components=[mesh("sphere", material("Hint", (0.3, 1, 0.4, 0.7),
                                                                       (0.2, 0.8, 0.3, 1)), shadows=False)]))
    ctrl = dict(isRandomStage=bool(design["isRandomStage"]), isCheckNoTarget=bool(design["isCheckNoTarget"]))
    if random is not None:
        ctrl.update(apearDelayTime=random["apearDelayTime"], randomMaxCount=random["randomMaxCount"],
                    minDist=random["minDist"], maxDist=random["maxDist"], randomWidth=random["randomWidth"])
    if fixed:
        ctrl["randomFixTargetResources"] = fixed
    ctrl.update(controller)
    if design["controller"] != "StageControllerBase":
        # The step hooks walk the boards in order and wait a moment between them.
        ctrl.update(stageTarget_Group=boards, nextTargetWaitSec=1.0)
    comps = [comp(design["controller"], **ctrl)]
    if group_members:
        # The group's boards are the stage's own children, so the zoom item moves each of them.
        comps.append(comp(group_spec["class"], targetObjectList=group_members,
                          reBuildDelayTime=group_spec["reBuildDelayTime"]))
    return node(name, components=comps, children=children)


def main():
    design = load_json("tools/stage_design.json")
    data = load_json("assets/Data/data.json")
    w = Writer()
    w.own_dir("Prefabs/StageLevelData")
    for stage in design["stages"]:
        w.add("Prefabs/StageLevelData/" + stage["prefab"], stage_template(stage["prefab"], stage, stage["map"]))
    for race in design["timeraces"]:
        for name, variant in sorted(race["variants"].items()):
            w.add("Prefabs/StageLevelData/" + name, stage_template(name, variant, race["map"]))
    mini = design["minigame"]
    w.add("Prefabs/StageLevelData/" + mini["prefab"], stage_template(mini["prefab"], mini, mini["map"]))
    # The duel's ranges share the folder; their layout is the duel generator's.
    gen_duel.stage_templates(w)
    # Every record of the data names a template written here.
    names = set(p[len("Prefabs/StageLevelData/"):-5] for p in w.files)
    wanted = [s["prefab"] for s in data["StageData"]] + [s["prefab"] + "_" + v for s in data["SingleModeData"]
                                                         for v in "01"] + [s["prefab"] for s in data["SingleMiniData"]]
    missing = [n for n in wanted if n not in names]
    if missing:
        raise SystemExit("stage records without a template: " + ", ".join(missing))
    return w.finish()


if __name__ == "__main__":
    sys.exit(main())
