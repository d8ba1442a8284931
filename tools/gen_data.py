#!/usr/bin/env python3
"""Writes the game's tuning: assets/Data/data.json and the stage layout recipe tools/stage_design.json.

Usage:  python3 tools/gen_data.py            write the files (and tools/strings/keys_from_data.txt)
        python3 tools/gen_data.py --check    rebuild in memory and fail if the committed files differ

Standard library only; no randomness, so the same source gives the same files byte for byte.

STAGE DESIGN (what each stage's layout is meant to be; tools/stage_design.json spells it out per stage)
-----------------------------------------------------------------------------------------------------
300 stages, 20 per map page. The pages cycle the map scenes OutDoorStadiumMap, InDoorStadiumMap,
FunkyNightMap, ForestMap, DesertMap (stages 0-19, 20-39, ...), so every map is visited three times.
Each stage's layout is the prefab "Prefabs/StageLevelData/Stage_<index, three digits>".

Board kinds (introduced at the stage index in brackets, then mixed in):
  round    [0]   static round board, rings "1".."10" (10 in the middle); stays up when hit
  human    [10]  human paper board sliding up into place; head "12", torso zones "5".."10"
  moving   [15]  round boards on a path (ping-pong), speed 0.6 m/s rising to 3 m/s, stopped while a bullet flies
  weak     [40]  paper screens (isWeakTarget, pieces "1".."5") standing in front of round boards; the bullet
                 passes through and scores both
  rebuild  [60]  rebuild targets: hidden when shot, back for the next shot; no bullet hole; plus one static
                 backstop board so the stage never runs out of boards
  group    [80]  a rebuild group of 3-5 boards, each knocked down when hit; the group comes back 1 s after
                 its last board falls (under the 2 s post-shot wait); plus a static backstop board
  random   [100] random stage: 5-8 fixed boards opened at random (randomFixTargetResources); from stage 200
                 some use spawned boards instead (randomTargetResource between minDist and maxDist)
  boss     [19]  the last stage of every page: a static board, a moving board, a human board and (from 40) a
                 paper screen, three extra bullets

Per page the slots follow one plan (slot = index mod 20); a slot whose kind is not introduced yet falls back:
  0 round (calm opener: short range, 70 % wind)   1 round   2 human   3 moving   4 round, timed
  5 weak   6 human   7 moving   8 rebuild   9 round, rush   10 group   11 moving   12 human
  13 random, timed   14 weak   15 moving, timed   16 rebuild   17 group   18 random, rush   19 boss
Stage 0 is the tutorial: one round board 10 m straight ahead on the line of fire, no wind, no clock.

Tuning rules (p = index / 299):
  far distance   10 m + 40 m * p^0.85 rounded to 5 m (10 m -> 50 m); opener -5 m, boss +5 m, rush -5 m
  near distance  far - 5 m per extra row of boards (at most 15 m deep, never under 10 m)
  wind max       0 for stages 0-4, then 0.5 -> 2.5 linearly; opener x0.7, rush and random x0.8; min = 40 % of max
                 (the drift at the far board stays under 3 m with the stage's strongest wind)
  bullets        3 (<10), 4 (<40), 5 (<100), 6 (<170), 7 (<240), 8; boss +3; group at least group size + 1
  timed          from stage 13: slots 4, 13, 15 (not slot 4 before stage 20); the clock fits the usual
                 bullet count at 8 s + flight per shot (17 s + flight on moving boards; rounded up to 5 s)
                 and the magazine holds 3 more
  rush           slots 9 and 18 from stage 20: the clock fits every bullet at 6.5 s + flight per shot + 6 s
                 (17 s + flight on moving boards): a rush stage that times out is lost whatever its score
  thresholds     from the shots N the stage allows: bronze/silver/gold = 50/65/80 % of 10 x N
                 (moving, random, rush, boss 45/60/75 %); always bronze < silver < gold <= max points
  gold reward    gold medal (100 + 10 x index) x (timed 1.15, random 1.2, rush 1.25, boss 1.5);
                 silver 60 %, bronze 35 %, rounded to 10
  experience     20 + 0.4 x index rounded to 5 (boss x1.5): never between 1 and 9
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DATA_PATH = os.path.join(ROOT, "assets", "Data", "data.json")
DESIGN_PATH = os.path.join(HERE, "stage_design.json")
STRINGS_IN = os.path.join(HERE, "strings", "languageData.json")
KEYS_OUT = os.path.join(HERE, "strings", "keys_from_data.txt")

MAPS = ["OutDoorStadiumMap", "InDoorStadiumMap", "FunkyNightMap", "ForestMap", "DesertMap"]
STAGE_COUNT = 300
STAGES_PER_MAP = 20
LEVEL_COUNT = 80
MAX_ITEM_COUNT = 32  # length of the profile's item arrays

LANGUAGE_COLUMNS = [
    "English", "Korean", "Japanese", "Chinese_Simplified", "Chinese_Traditional", "Portuguese", "Spanish",
    "Indonesian", "French", "German", "Italian", "Russian", "Thai", "Turkish", "Vietnamese", "Hindi",
]
GAME_PLAY_MODES = ["Single_Stage", "Single_Mode", "Single_Mini", "Multi_1", "Multi_2", "Multi_3", "Multi_4",
                   "Multi_5", "OfflineBattle"]
PRODUCT_IDS = ["duvelkorn_cash_3000", "duvelkorn_cash_5000", "duvelkorn_cash_10000", "duvelkorn_cash_30000",
               "duvelkorn_cash_50000", "duvelkorn_cash_100000", "duvelkorn_stater_5000", "duvelkorn_bcoin_10000",
               "duvelkorn_bcash_10000", "duvelkorn_upack_30000"]

# Flight model of the match: 18 m/s of game time, fixed step 0.02 s, drift w x 2 x dt x 0.002 x k(k+1)/2.
FLIGHT_SPEED = 30.0 * 0.6
PHYSICS_STEP = 0.02
WIND_DRIFT = 0.002
POST_SHOT_WAIT = 2.0  # seconds the match waits after a bullet lands


# Seconds a shot takes besides its flight: raising the rifle, aiming and the wait after the bullet lands.
# A moving board is tracked until it crosses the mark, which takes a steady shooter about twice as long.
SHOT_SECONDS = {"timed": 8.0, "rush": 6.5}
MOVING_SHOT_SECONDS = 17.0


def shot_seconds(kind, clock):
    return MOVING_SHOT_SECONDS if kind == "moving" else SHOT_SECONDS[clock]


def round_to(value, step):
    return int(math.floor(value / step + 0.5) * step)


def flight_seconds(dist):
    return dist / FLIGHT_SPEED


def drift_m(wind, dist):
    steps = dist / (FLIGHT_SPEED * PHYSICS_STEP)
    return 2.0 * wind * PHYSICS_STEP * WIND_DRIFT * steps * (steps + 1) / 2.0


# ---------------------------------------------------------------------------------------------- settings

def init_settings():
    ad_unit = "ca-app-pub-0000000000000000/00000000%02d"
    return {
        "googleStoreID": "com.example.riflerange",
        "googleStoreUrl": "https://example.invalid/store/apps/details?id=com.example.riflerange",
        # the loader appends the device's advertising language code and then "&screen=col"
        "crossPromotionURL_AOS": "https://example.invalid/crosspromotion/list?game=com.example.riflerange&lang=",
        "moreGameMainURL": "https://example.invalid/moregames/main",
        "moreGameURL": "https://example.invalid/moregames/list",
        "timePerRewardVideo": 10,
        "rewardVideoPrice": 300,
        "interstitialAdGameCount": 5,
        "admob_Android_Banner_Adx": ad_unit % 1,
        "admob_Android_Banner": ad_unit % 2,
        "admob_Android_Interstitial_Adx": ad_unit % 3,
        "admob_Android_Interstitial": ad_unit % 4,
        "admob_Android_Reward": ad_unit % 5,
        "admob_IOS_Banner_Adx": ad_unit % 6,
        "admob_IOS_Banner": ad_unit % 7,
        "admob_IOS_Interstitial_Adx": ad_unit % 8,
        "admob_IOS_Interstitial": ad_unit % 9,
        "admob_IOS_Reward": ad_unit % 10,
        "adColony_Android_AppID": "app00000000000000000001",
        "adColony_Android_ZoneID": "vz00000000000000000001",
        "adColony_IOS_AppID": "app00000000000000000002",
        "adColony_IOS_ZoneID": "vz00000000000000000002",
        "vungle_Android": "000000000000000000000001",
        "vungle_IOS": "000000000000000000000002",
        "adNetwork4_Android_GameID": 1000001,
        "adNetwork4_IOS_GameID": 1000002,
        "adNetwork4_Android_Placement": "rewardedVideo",
        "adNetwork4_IOS_Placement": "rewardedVideo",
        "vantrelGameID": 1000,
        "vantrelGameID_URL": "https://example.invalid/support/reward",
        "noWindItemInit": 3,
        "zoomItemInit": 3,
    }


# ------------------------------------------------------------------------------------------------ stages

INTRODUCED = {"round": 0, "human": 10, "moving": 15, "weak": 40, "rebuild": 60, "group": 80, "random": 100,
              "boss": 19}
SLOT_PLAN = [
    (["round"], None), (["round"], None), (["human", "round"], None), (["moving", "round"], None),
    (["round"], "timed"), (["weak", "human", "round"], None), (["human", "round"], None),
    (["moving", "round"], None), (["rebuild", "moving", "round"], None), (["round"], "rush"),
    (["group", "human", "round"], None), (["moving", "round"], None), (["human", "round"], None),
    (["random", "moving", "round"], "timed"), (["weak", "human", "round"], None), (["moving", "round"], "timed"),
    (["rebuild", "human", "round"], None), (["group", "moving", "round"], None),
    (["random", "moving", "round"], "rush"), (["boss"], None),
]
ROUND_PIECES = list(range(1, 11))
HUMAN_PIECES = [5, 6, 7, 8, 9, 10, 12]
PAPER_PIECES = list(range(1, 6))
HIT_SOUND = {"round": "std_target_wood", "human": "std_target_human", "paper": "std_target_paper",
             "rebuild": "std_target_metal"}
LANE_SPACING = 2.2


def stage_kind(index):
    if index == 0:
        return "tutorial", None
    slot = index % STAGES_PER_MAP
    kinds, clock = SLOT_PLAN[slot]
    kind = next(k for k in kinds if index >= INTRODUCED[k])
    if clock == "timed" and (index < 13 or (slot == 4 and index < 20)):
        clock = None
    if clock == "rush" and index < 20:
        clock = None
    if kind == "random" and clock is None:
        clock = "timed"  # a random stage never runs out of boards, so it needs a clock
    return kind, clock


def base_bullets(index):
    for limit, count in ((10, 3), (40, 4), (100, 5), (170, 6), (240, 7)):
        if index < limit:
            return count
    return 8


def board_diameter(dist):
    return round(0.8 + 0.016 * dist, 2)


def spread_between(near, far, count):
    if count == 1:
        return [far]
    return [round(far - j * (far - near) / (count - 1), 1) for j in range(count)]


def lanes(count):
    """Lateral lanes centred on the line of fire, never wider than 10 m in all."""
    spacing = min(LANE_SPACING, 10.0 / max(1, count - 1))
    return [round((j - (count - 1) / 2.0) * spacing, 1) for j in range(count)]


def board_entry(kind, board, dists, xs, container, move=None, group=None):
    pieces = {"round": ROUND_PIECES, "human": HUMAN_PIECES, "paper": PAPER_PIECES}[board]
    entry = {
        "kind": kind,
        "board": board,
        "count": len(dists),
        "dist_m": dists,
        "x_m": xs,
        "diameter_m": board_diameter(max(dists)) if board != "human" else None,
        "pieces": pieces,
        "container": container,
        "move": move,
        "group": group,
    }
    if board == "human":
        entry["human"] = {"class": "HumanPaperTargetBoard", "rise_from_y_m": -2.0, "moveSpeed": 4.0}
    return entry


def static_container(sound):
    return {"damagedDestroyTime": -1, "isWeakTarget": 0, "isReBuildTarget": 0, "isReBuildTargetGroup": 0,
            "targetHitSoundName": sound}


def move_spec(index, order):
    p = index / (STAGE_COUNT - 1)
    speed = round(0.6 + 2.4 * p, 2)
    half = round(1.5 + 2.5 * p, 1)
    if index >= 150 and order % 2 == 1:
        points = [[-half, 0.0, 0.0], [0.0, 0.8, 0.0], [half, 0.0, 0.0]]  # an arc over the lane
    else:
        points = [[-half, 0.0, 0.0], [half, 0.0, 0.0]]
    return {"speed_mps": speed, "points_m": points, "loopType": "pingPong", "easeType": "linear",
            "isLocalMove": 1, "moveStartDelayTime": round(0.3 * order, 1)}


def stage_boards(index, kind, near, far):
    """Board groups of one stage; every stage keeps at least one board standing at all times."""
    p = index / (STAGE_COUNT - 1)
    boards = []
    random_spec = None
    if kind == "tutorial":
        boards.append(board_entry("round", "round", [far], [0.0], static_container(HIT_SOUND["round"])))
    elif kind == "round":
        count = depth_rows(index, kind)
        boards.append(board_entry("round", "round", spread_between(near, far, count), lanes(count),
                                  static_container(HIT_SOUND["round"])))
    elif kind == "human":
        count = depth_rows(index, kind)
        boards.append(board_entry("human", "human", spread_between(near, far, count), lanes(count),
                                  static_container(HIT_SOUND["human"])))
    elif kind == "moving":
        count = depth_rows(index, kind)
        dists = spread_between(near, far, count)
        for order, dist in enumerate(dists):
            boards.append(board_entry("moving", "round", [dist], [0.0], static_container(HIT_SOUND["round"]),
                                      move=move_spec(index, order)))
    elif kind == "weak":
        behind = 1 + (index >= 200)
        screens = 1 + (index >= 150)
        xs = lanes(behind)
        boards.append(board_entry("round", "round", [far] * behind, xs, static_container(HIT_SOUND["round"])))
        screen_container = static_container(HIT_SOUND["paper"])
        screen_container["isWeakTarget"] = 1
        boards.append(board_entry("weak", "paper", [near] * screens, [xs[j % behind] for j in range(screens)],
                                  screen_container))
    elif kind == "rebuild":
        count = depth_rows(index, kind)
        container = {"damagedDestroyTime": 0, "isWeakTarget": 0, "isReBuildTarget": 1, "isReBuildTargetGroup": 0,
                     "targetHitSoundName": HIT_SOUND["rebuild"]}
        xs = lanes(count + 1)
        boards.append(board_entry("rebuild", "round", spread_between(near, far, count), xs[:count], container))
        boards.append(board_entry("round", "round", [far], [xs[-1]], static_container(HIT_SOUND["round"])))
    elif kind == "group":
        count = depth_rows(index, kind)
        container = {"damagedDestroyTime": 0, "isWeakTarget": 0, "isReBuildTarget": 0, "isReBuildTargetGroup": 1,
                     "targetHitSoundName": HIT_SOUND["rebuild"]}
        xs = lanes(count + 1)
        boards.append(board_entry("group", "round", spread_between(near, far, count), xs[:count], container,
                                  group={"class": "TargetBoardGroupContatiner", "reBuildDelayTime": 1.0}))
        boards.append(board_entry("round", "round", [far], [xs[-1]], static_container(HIT_SOUND["round"])))
    elif kind == "random":
        fixed = depth_rows(index, kind)
        spawn = index >= 200 and index % STAGES_PER_MAP == 18
        random_spec = {
            "mode": "spawn" if spawn else "fixed",
            "randomMaxCount": 2 + int(2 * p + 0.5),
            "apearDelayTime": round(1.0 - 0.4 * p, 2),
            "aliveDelayTimeForRandomStage": 6.0,
            "minDist": float(near),
            "maxDist": float(far),
            "randomWidth": 6.0,
        }
        container = static_container(HIT_SOUND["round"])
        container["aliveDelayTimeForRandomStage"] = 6.0
        if spawn:
            # spawned boards fall on their first hit so new ones keep coming
            container["damagedDestroyTime"] = 0
            boards.append(board_entry("random", "round", [far], [0.0], container))
            boards[-1]["note"] = "the spawn resource (randomTargetResource); one template, placed by the controller"
        else:
            dists = spread_between(near, far, fixed)
            xs = scattered_lanes(fixed, 8.0)
            boards.append(board_entry("random", "round", dists, xs, container))
            boards[-1]["note"] = "fixed boards listed in randomFixTargetResources, animator Ready/Open/Close"
    elif kind == "boss":
        xs = lanes(3)
        boards.append(board_entry("round", "round", [far], [xs[1]], static_container(HIT_SOUND["round"])))
        mid = round_to((near + far) / 2.0, 1)
        boards.append(board_entry("moving", "round", [mid], [xs[1]], static_container(HIT_SOUND["round"]),
                                  move=move_spec(index, 0)))
        boards.append(board_entry("human", "human", [near], [xs[0]], static_container(HIT_SOUND["human"])))
        if index >= INTRODUCED["weak"]:
            screen_container = static_container(HIT_SOUND["paper"])
            screen_container["isWeakTarget"] = 1
            boards.append(board_entry("weak", "paper", [max(10, near - 3)], [xs[1]], screen_container))
    return boards, random_spec


def depth_rows(index, kind):
    """How many distinct distances the stage's boards stand at (5 m apart, at most 15 m deep)."""
    p = index / (STAGE_COUNT - 1)
    return {
        "tutorial": 1,
        "round": 1 + (index >= 30) + (index >= 120),
        "human": 2 + (index >= 150),
        "moving": 1 + (index >= 60) + (index >= 160) + (index >= 240),
        "weak": 2,
        "rebuild": 2 + (index >= 180),
        "group": 3 + (index >= 160) + (index >= 240),
        "random": 5 + int(3 * p),
        "boss": 3,
    }[kind]


def scattered_lanes(count, width):
    """Lateral positions over [-width/2, width/2] in a scattered order, so neighbours in depth are apart."""
    step = next(k for k in range(2, count + 2) if math.gcd(k, count) == 1)
    return [round(((j * step) % count - (count - 1) / 2.0) * (width / max(1, count - 1)), 1) for j in range(count)]


def board_count(boards):
    return sum(b["count"] for b in boards)


def controller_for(kind, clock):
    if kind == "human":
        return "TargetHPInTimeStageController"
    if clock is not None and kind != "random":
        return "TargetPointInTimeStageController"
    return "StageControllerBase"


def max_piece(boards):
    """Most points one bullet can take: the best piece, or a paper screen plus the board behind it."""
    solid = [b for b in boards if not b["container"]["isWeakTarget"]]
    best = max(max(b["pieces"]) for b in solid)
    for screen in (b for b in boards if b["container"]["isWeakTarget"]):
        for x, dist in zip(screen["x_m"], screen["dist_m"]):
            behind = [max(b["pieces"]) for b in solid
                      if any(bx == x and bd > dist for bx, bd in zip(b["x_m"], b["dist_m"]))]
            if behind:
                best = max(best, max(screen["pieces"]) + max(behind))
    return best


def build_stage(index):
    kind, clock = stage_kind(index)
    slot = index % STAGES_PER_MAP
    p = index / (STAGE_COUNT - 1)

    far = 10 + 40 * p ** 0.85
    if slot == 0:
        far -= 5
    if kind == "boss":
        far += 5
    if clock == "rush":
        far -= 5
    far = min(55, max(10, round_to(far, 5)))
    if kind == "tutorial":
        far = 10

    near = max(10, far - min(15, 5 * (depth_rows(index, kind) - 1)))
    boards, random_spec = stage_boards(index, kind, near, far)

    if index < 5:
        wind10 = 0
    else:
        wind = 0.5 + 2.0 * (index - 5) / (STAGE_COUNT - 1 - 5)
        if slot == 0:
            wind *= 0.7
        if clock == "rush" or kind == "random":
            wind *= 0.8
        wind10 = round_to(wind * 10, 1)
    wind_min10 = round_to(wind10 * 0.4, 1)

    bullets = base_bullets(index)
    if kind == "boss":
        bullets += 3
    if kind == "group":
        bullets = max(bullets, boards[0]["count"] + 1)
    limit_time = 0
    shots = bullets
    if clock == "timed":
        # the clock, not the magazine, limits a timed stage: time for the usual shots, each aimed and flown
        shots = bullets
        limit_time = int(math.ceil(shots * (shot_seconds(kind, "timed") + flight_seconds(far)) / 5.0) * 5)
        bullets = shots + 3
    elif clock == "rush":
        # a rush stage that times out is lost whatever its score, so the clock fits every bullet
        limit_time = int(math.ceil((bullets * (shot_seconds(kind, "rush") + flight_seconds(far)) + 6) / 5.0) * 5)

    if kind == "tutorial":
        scores = [10, 20, 30]
    else:
        hard = kind in ("moving", "random", "boss") or clock == "rush"
        fractions = (0.45, 0.60, 0.75) if hard else (0.50, 0.65, 0.80)
        scores = [int(math.floor(f * 10 * shots + 0.5)) for f in fractions]
        for k in (1, 2):
            scores[k] = max(scores[k], scores[k - 1] + 1)

    mult = {"boss": 1.5}.get(kind, 1.0)
    if clock == "timed":
        mult = max(mult, 1.2 if kind == "random" else 1.15)
    elif clock == "rush":
        mult = max(mult, 1.25)
    if kind == "tutorial":
        gold = [50, 100, 200]
        exp = 20
    else:
        top = round_to((100 + 10 * index) * mult, 10)
        gold = [round_to(top * 0.35, 10), round_to(top * 0.6, 10), top]
        exp = round_to((20 + 0.4 * index) * (1.5 if kind == "boss" else 1.0), 5)

    cradle = 3 if kind == "boss" else 2 if clock == "rush" else 1 if clock == "timed" else 0

    record = {
        "index": index,
        "name": "Stage %d" % (index + 1),
        "prefab": "Stage_%03d" % index,
        "dist_start": near,
        "dist_end": far,
        "cradleIndex": cradle,
        "mapname": MAPS[(index // STAGES_PER_MAP) % len(MAPS)],
        "reward_gold0": gold[0],
        "reward_gold1": gold[1],
        "reward_gold2": gold[2],
        "reward_exp": exp,
        "score0": scores[0],
        "score1": scores[1],
        "score2": scores[2],
        "limit_bullet": bullets,
        "is_rush": 1 if clock == "rush" else 0,
        "limit_time": limit_time,
        "wind_min": wind_min10,
        "wind_max": wind10,
    }
    design = {
        "index": index,
        "prefab": record["prefab"],
        "map": record["mapname"],
        "kind": kind,
        "clock": clock or "bullets",
        "controller": controller_for(kind, clock),
        "tutorial": 1 if kind == "tutorial" else 0,
        "isRandomStage": 1 if kind == "random" else 0,
        "isCheckNoTarget": 0,
        "random": random_spec,
        "dist_start_m": near,
        "dist_end_m": far,
        "end_wall_m": far + 10,
        "meter_signs_m": list(range(5, far + 10, 5)),
        "limit_bullet": bullets,
        "limit_time_s": limit_time,
        "shots_budget": shots,
        "wind": [wind_min10 / 10.0, wind10 / 10.0],
        "max_drift_m": round(drift_m(wind10 / 10.0, far), 2),
        "max_points_per_bullet": max_piece(boards),
        "board_count": board_count(boards),
        "boards": boards,
    }
    return record, design


# ------------------------------------------------------------------------------------ time races, mini game

TIME_RACE_LIMIT_STAGE = [5, 15, 30, 50, 75, 100, 130, 165, 200, 250]


def time_races():
    records, designs = [], []
    for n, limit_stage in enumerate(TIME_RACE_LIMIT_STAGE):
        near = round_to(10 + 2.5 * n, 5)
        far = round_to(20 + 3.3 * n, 5)
        wind_max10 = 6 + 2 * n
        wind_min10 = 2 + 2 * n
        limit_time = 60 + 10 * (n // 2)
        records.append({
            "index": n,
            "prefab": "timerace_%d" % n,
            "dist_start": near,
            "dist_end": far,
            "mapname": MAPS[n % len(MAPS)],
            "limit_bullet": 99,
            "limit_time": limit_time,
            "wind_min": wind_min10,
            "wind_max": wind_max10,
            "limit_stage": limit_stage,
        })
        p = n / 9.0
        common = {"controller": "StageControllerBase", "isRandomStage": 1, "isCheckNoTarget": 0,
                  "dist_start_m": near, "dist_end_m": far, "end_wall_m": far + 10,
                  "meter_signs_m": list(range(5, far + 10, 5))}
        fixed = 6 + n // 3
        xs = scattered_lanes(fixed, 8.0)
        container = static_container(HIT_SOUND["round"])
        container["aliveDelayTimeForRandomStage"] = 4.0
        variant0 = dict(common)
        variant0.update({
            "random": {"mode": "fixed", "randomMaxCount": 3 + n // 4, "apearDelayTime": round(0.9 - 0.3 * p, 2),
                       "aliveDelayTimeForRandomStage": 4.0, "minDist": float(near), "maxDist": float(far),
                       "randomWidth": 8.0},
            "boards": [board_entry("random", "round", spread_between(near, far, fixed), xs, container)],
        })
        spawn_container = static_container(HIT_SOUND["round"])
        spawn_container["damagedDestroyTime"] = 0
        variant1 = dict(common)
        variant1.update({
            "random": {"mode": "spawn", "randomMaxCount": 3 + n // 3, "apearDelayTime": round(1.0 - 0.3 * p, 2),
                       "aliveDelayTimeForRandomStage": 10.0, "minDist": float(near), "maxDist": float(far),
                       "randomWidth": 8.0},
            "boards": [board_entry("random", "round", [far], [0.0], spawn_container)],
        })
        designs.append({"index": n, "stem": "timerace_%d" % n, "map": records[-1]["mapname"],
                        "texture": "Graphics/Texture/timerace_%d" % n,
                        "variants": {"timerace_%d_0" % n: variant0, "timerace_%d_1" % n: variant1}})
    return records, designs


def mini_game():
    record = {
        "index": 0,
        "prefab": "Stage_MiniGame_0",
        "dist_start": 15,
        "dist_end": 35,
        "mapname": "FunkyNightMap",
        "limit_bullet": 10,
        "limit_time": 0,
        "wind_min": 5,
        "wind_max": 15,
        "limit_stage": 0,
    }
    boards = []
    for order, dist in enumerate([35.0, 27.0, 20.0]):
        boards.append(board_entry("moving", "round", [dist], [0.0], static_container(HIT_SOUND["round"]),
                                  move=move_spec(120 + 60 * order, order)))
    boards.append(board_entry("human", "human", [15.0, 25.0], [-3.3, 3.3], static_container(HIT_SOUND["human"])))
    design = {"prefab": "Stage_MiniGame_0", "map": "FunkyNightMap", "controller": "StageControllerBase",
              "texture": "Graphics/Texture/Stage_MiniGame_0", "isRandomStage": 0, "isCheckNoTarget": 0,
              "dist_start_m": 15, "dist_end_m": 35, "end_wall_m": 45, "meter_signs_m": list(range(5, 45, 5)),
              "limit_bullet": 10, "boards": boards}
    return record, design


# ------------------------------------------------------------------------------------------------- items

# index, name, gold, dia, level, power %, reload %, use durability, repair gold per worn step
RIFLES = [
    (0, "Range Trainer", 0, 0, 1, 0, 0, 0, 0),
    (1, "Scout", 1000, 0, 2, 10, 10, 2, 10),
    (2, "Marksman", 4000, 0, 6, 20, 15, 2, 20),
    (3, "Ranger", 10000, 0, 12, 30, 25, 2, 40),
    (4, "Sentinel", 25000, 0, 20, 40, 35, 2, 80),
    (5, "Longshot", 50000, 0, 30, 50, 45, 2, 150),
    (6, "Apex", 100000, 0, 42, 60, 55, 2, 250),
    (7, "Falcon", 0, 80, 8, 35, 35, 1, 20),
    (8, "Phantom", 0, 200, 25, 55, 55, 1, 60),
    (9, "Zenith", 0, 500, 45, 80, 70, 0, 0),
]
# index, name, gold, dia, level, wind cancelled %, power %, bullets per purchase
BULLETS = [
    (0, "Standard Round", 0, 0, 1, 0, 0, 100),
    (1, "Match Round", 600, 0, 3, 10, 5, 60),
    (2, "Boat Tail", 1500, 0, 8, 20, 10, 60),
    (3, "Heavy Ball", 3000, 0, 15, 30, 15, 60),
    (4, "Long Range", 5400, 0, 25, 40, 20, 60),
    (5, "Storm Piercer", 9000, 0, 40, 50, 25, 60),
    (6, "Silver Tip", 0, 20, 10, 45, 20, 100),
    (7, "Gold Tip", 0, 60, 30, 70, 30, 100),
]
# index, name, gold, dia, level, lose bonus %, win bonus %
GEAR = [
    (0, "Range Gloves", 0, 0, 1, 0, 0),
    (1, "Padded Gloves", 3000, 0, 3, 5, 0),
    (2, "Field Gloves", 8000, 0, 10, 0, 5),
    (3, "Grip Gloves", 20000, 0, 18, 5, 5),
    (4, "Pro Gloves", 60000, 0, 28, 10, 5),
    (5, "Champion Gloves", 150000, 0, 40, 10, 10),
    (6, "Gold Gloves", 0, 100, 12, 10, 10),
    (7, "Legend Gloves", 0, 400, 35, 15, 15),
]
# index, type name (prefab), name, gold, dia, level, items per purchase
HELP_ITEMS = [
    (0, "DiableWind", "Wind Breaker", 1000, 0, 2, 3),
    (1, "Zoom", "Long Scope", 1500, 0, 4, 3),
]


def item_base(index, prefab, name, gold, dia, level):
    return {"index": index, "prefab": prefab, "name": name, "gold": gold, "dia": dia, "limitlevel": level}


def rifle_rows():
    rows = []
    for index, name, gold, dia, level, power, reload, use, repair in RIFLES:
        row = item_base(index, "rifle_%d" % index, name, gold, dia, level)
        row.update({
            "shotsoundname": "std_rifle_shot_%d" % index,
            # the default rifle is the one that never wears (-1); a bought rifle must start at 100, since
            # buying copies this value into the profile, where -1 means "not owned"
            "durability": -1 if index == 0 else 100,
            "power": power,
            "reloadspeed": reload,
            "usedurability": use,
            "repairdurabilitygold": repair,
            "repairdurabilitydia": 0,
        })
        rows.append(row)
    return rows


def bullet_rows():
    rows = []
    for index, name, gold, dia, level, decwind, power, count in BULLETS:
        row = item_base(index, "bullet_%d" % index, name, gold, dia, level)
        row.update({"decwind": decwind, "power": power, "count": count})
        rows.append(row)
    return rows


def gear_rows():
    rows = []
    for index, name, gold, dia, level, lose, win in GEAR:
        row = item_base(index, "gear_%d" % index, name, gold, dia, level)
        row.update({"losebonus": lose, "winbonus": win})
        rows.append(row)
    return rows


def help_rows():
    rows = []
    for index, kind, name, gold, dia, level, count in HELP_ITEMS:
        row = item_base(index, kind, name, gold, dia, level)
        row["count"] = count
        rows.append(row)
    return rows


# ------------------------------------------------------------------------------------------------ levels

def level_rows(stage_exps):
    """Level n is reached at 40(n-1) + b(n-1)^2 total experience, b chosen so that clearing every stage once
    reaches the last level at about 93 % of all stage experience."""
    total = sum(stage_exps)
    a = 40.0
    b = (0.93 * total - a * (LEVEL_COUNT - 1)) / float((LEVEL_COUNT - 1) ** 2)
    rows, exp = [], 0
    for level in range(1, LEVEL_COUNT + 1):
        if level > 1:
            n = level - 1
            exp += round_to(a + b * (2 * n - 1), 10)  # the span of level n, rounded so spans never shrink
        rows.append({"index": level, "exp": exp})
    return rows


def simulate_levels(stage_exps, levels):
    """Level after each first clear, with the profile's rule of at most one level per clear."""
    exp_of = {row["index"]: row["exp"] for row in levels}
    level, total, history = 1, 0, []
    for add in stage_exps:
        if level < LEVEL_COUNT:
            if total + add >= exp_of[level + 1]:
                level += 1
            total += add
        history.append(level)
    return history


# ---------------------------------------------------------------------------------------- shop, packages

# dia packs: product id, dia, bonus %, price in US cents
DIA_PACKS = [
    ("duvelkorn_cash_3000", 30, 0, 299),
    ("duvelkorn_cash_5000", 50, 10, 499),
    ("duvelkorn_cash_10000", 100, 20, 999),
    ("duvelkorn_cash_30000", 300, 30, 2999),
    ("duvelkorn_cash_50000", 500, 40, 4999),
    ("duvelkorn_cash_100000", 1000, 50, 9999),
]
# gold packs: gold, bonus %, price in dia
GOLD_PACKS = [
    (3000, 0, 10),
    (10000, 5, 30),
    (20000, 10, 60),
    (50000, 15, 150),
    (100000, 20, 300),
    (200000, 30, 600),
]
# packages: product id, no-wind items, zoom items, gold, dia, price in US cents
PACKAGES = [
    ("duvelkorn_stater_5000", 5, 5, 10000, 50, 499),
    ("duvelkorn_bcoin_10000", 5, 5, 100000, 0, 999),
    ("duvelkorn_bcash_10000", 5, 5, 0, 150, 999),
    ("duvelkorn_upack_30000", 20, 20, 200000, 300, 2999),
]


def price_text(cents):
    return "$%d.%02d" % (cents // 100, cents % 100)


def shop_rows():
    rows = []
    for product, value, bonus, cents in DIA_PACKS:
        rows.append({"index": len(rows), "type": "_Dia", "value": value, "bonus": bonus, "price": cents,
                     "localPrice": price_text(cents), "show": 1, "item_id": product})
    for value, bonus, dia in GOLD_PACKS:
        index = len(rows)
        # not a store product: an id the store never reports, so a purchase grant can never land on it
        rows.append({"index": index, "type": "_Gold", "value": value, "bonus": bonus, "price": dia,
                     "localPrice": "%d" % dia, "show": 1, "item_id": "gold_pack_%d" % index})
    return rows


def package_rows():
    rows = []
    for product, wind, zoom, gold, dia, cents in PACKAGES:
        rows.append({"index": len(rows), "winditemvalue": wind, "zoomitemvalue": zoom, "goldvalue": gold,
                     "cashvalue": dia, "price": cents, "localPrice": price_text(cents), "show": 1,
                     "item_id": product, "purchasePossibleCount": 1})
    return rows


# the lobby gates the stakes by level: stake 0 (Multi_1), stake 1 (Multi_2), stakes 2-4 (Multi_3)
MENU_LIMITS = [("Multi_1", 3), ("Multi_2", 10), ("Multi_3", 20)]


def menu_rows():
    return [{"index": i, "type": mode, "level": level, "title": "UI_MenuOpenTitle_" + mode,
             "message": "UI_MenuOpenDesc_" + mode} for i, (mode, level) in enumerate(MENU_LIMITS)]


# --------------------------------------------------------------------------------------------- strings

def language_data():
    if not os.path.exists(STRINGS_IN):
        return []
    with open(STRINGS_IN, encoding="utf-8") as f:
        try:
            table = json.load(f)
        except json.JSONDecodeError as e:
            sys.exit("%s: not valid JSON (%s)" % (STRINGS_IN, e))
    if isinstance(table, dict) and isinstance(table.get("languageData"), list):
        table = table["languageData"]
    if not isinstance(table, list):
        sys.exit("%s: expected an array of string entries" % STRINGS_IN)
    for i, entry in enumerate(table):
        if not isinstance(entry, dict) or not isinstance(entry.get("StrKey"), str):
            sys.exit("%s: entry %d has no \"StrKey\"" % (STRINGS_IN, i))
    return table


def string_keys(data):
    """Every string key the data file names, with an English hint for the strings table."""
    keys = []
    for row in data["RifleData"]:
        keys.append(("RIFLE_%d" % row["index"], row["name"]))
    for row in data["BulletData"]:
        keys.append(("BULLET_%d" % row["index"], row["name"]))
    for row in data["ArmData"]:
        keys.append(("GEAR_%d" % row["index"], row["name"]))
    for row in data["HelpItemData"]:
        keys.append(("HELP_%d" % row["index"], row["name"]))
    help_desc = {"DiableWind": "Cancels the wind for one shot.",
                 "Zoom": "Brings the whole range three times closer for one shot."}
    for row in data["HelpItemData"]:
        keys.append(("HELP_DESC_%d" % row["index"], help_desc[row["prefab"]]))
    race_names = ["Warm-Up Dash", "Stadium Sprint", "Night Fever", "Forest Run", "Desert Storm",
                  "Open Field Blitz", "Indoor Frenzy", "Neon Rush", "Timberline", "Mirage Marathon"]
    for row in data["SingleModeData"]:
        keys.append(("UI_SingleMode_%d" % row["index"], race_names[row["index"]]))
    package_text = [
        ("Starter Pack", "10,000 gold, 50 dia, 5 wind breakers and 5 long scopes."),
        ("Big Gold Pack", "100,000 gold, 5 wind breakers and 5 long scopes."),
        ("Big Dia Pack", "150 dia, 5 wind breakers and 5 long scopes."),
        ("Ultimate Pack", "200,000 gold, 300 dia, 20 wind breakers and 20 long scopes."),
    ]
    for row in data["PackageData"]:
        keys.append(("PACKAGE_TITLE_%d" % row["index"], package_text[row["index"]][0]))
    for row in data["PackageData"]:
        keys.append(("PACKAGE_DESC_%d" % row["index"], package_text[row["index"]][1]))
    stake_names = {"Multi_1": "Rookie stakes", "Multi_2": "Pro stakes", "Multi_3": "High stakes"}
    for row in data["MenuLimitedData"]:
        keys.append((row["title"], stake_names[row["type"]] + " open!"))
        keys.append((row["message"], "1:1 battles for {0} gold are open. Play now?"))
    return keys


# ---------------------------------------------------------------------------------------------- writing

def dumps_line(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def dumps_tables(obj):
    """One member per block, one record per line: readable and easy to diff."""
    parts = []
    for key, value in obj.items():
        if isinstance(value, list):
            if value:
                body = ",\n".join("    " + dumps_line(row) for row in value)
                parts.append("  %s: [\n%s\n  ]" % (json.dumps(key), body))
            else:
                parts.append("  %s: []" % json.dumps(key))
        elif isinstance(value, dict):
            body = ",\n".join("    %s: %s" % (json.dumps(k), dumps_line(v)) for k, v in value.items())
            parts.append("  %s: {\n%s\n  }" % (json.dumps(key), body))
        else:
            parts.append("  %s: %s" % (json.dumps(key), dumps_line(value)))
    return "{\n" + ",\n".join(parts) + "\n}\n"


def build():
    stages, stage_designs = zip(*(build_stage(i) for i in range(STAGE_COUNT)))
    races, race_designs = time_races()
    mini, mini_design = mini_game()
    data = {
        "languageData": language_data(),
        "init": init_settings(),
        "StageData": list(stages),
        "SingleModeData": races,
        "SingleMiniData": [mini],
        "RifleData": rifle_rows(),
        "BulletData": bullet_rows(),
        "ArmData": gear_rows(),
        "HelpItemData": help_rows(),
        "LevelData": level_rows([s["reward_exp"] for s in stages]),
        "ShopData": shop_rows(),
        "PackageData": package_rows(),
        "MenuLimitedData": menu_rows(),
    }
    design = {
        "about": "Layout recipe per stage for the stage-template generator; written by tools/gen_data.py. "
                 "Distances are metres along +z from the shooter, x_m is the lateral position, "
                 "points_m are path points relative to the board's rest position. See tools/README.md.",
        "stages": list(stage_designs),
        "timeraces": race_designs,
        "minigame": mini_design,
    }
    return data, design


# ------------------------------------------------------------------------------------------- self-check

def self_check(data, design):
    def contiguous(table, key="index", start=0):
        got = [row[key] for row in data[table]]
        assert got == list(range(start, start + len(got))), "%s: keys not contiguous from %d" % (table, start)

    def no_floats(value, where):
        if isinstance(value, float):
            raise AssertionError("%s: float %r (the data file holds integers only)" % (where, value))
        if isinstance(value, bool):
            raise AssertionError("%s: boolean (write 0 or 1)" % where)
        if isinstance(value, dict):
            for k, v in value.items():
                no_floats(v, where + "." + k)
        if isinstance(value, list):
            for i, v in enumerate(value):
                no_floats(v, "%s[%d]" % (where, i))

    for table in ("init", "StageData", "SingleModeData", "SingleMiniData", "RifleData", "BulletData", "ArmData",
                  "HelpItemData", "LevelData", "ShopData", "PackageData", "MenuLimitedData"):
        no_floats(data[table], table)
    for table in ("StageData", "SingleModeData", "RifleData", "BulletData", "ArmData", "HelpItemData", "ShopData",
                  "PackageData", "MenuLimitedData"):
        contiguous(table)
    contiguous("LevelData", start=1)
    assert len(data["StageData"]) == STAGE_COUNT and len(data["LevelData"]) == LEVEL_COUNT

    levels = [row["exp"] for row in data["LevelData"]]
    assert levels[0] == 0, "level 1 starts at 0 experience"
    spans = [b - a for a, b in zip(levels, levels[1:])]
    assert all(s > 0 for s in spans), "level experience must rise"
    assert all(b >= a for a, b in zip(spans, spans[1:])), "each level must take at least as long as the last"

    stages = data["StageData"]
    for s, d in zip(stages, design["stages"]):
        i = s["index"]
        where = "stage %d" % i
        assert s["mapname"] == MAPS[(i // STAGES_PER_MAP) % len(MAPS)], where + ": map cycling"
        assert s["prefab"] == "Stage_%03d" % i and d["prefab"] == s["prefab"], where + ": prefab name"
        assert s["reward_exp"] == 0 or s["reward_exp"] >= 10, where + ": experience between 1 and 9 never counts up"
        max_points = s["limit_bullet"] * d["max_points_per_bullet"]
        assert 0 < s["score0"] < s["score1"] < s["score2"] <= max_points, where + ": medal thresholds"
        assert s["score2"] <= 10 * d["shots_budget"], where + ": gold needs more than all tens"
        assert 0 < s["reward_gold0"] < s["reward_gold1"] < s["reward_gold2"], where + ": gold rewards"
        assert 10 <= s["dist_start"] <= s["dist_end"], where + ": distances"
        assert 0 <= s["wind_min"] <= s["wind_max"], where + ": wind range"
        assert d["max_drift_m"] <= 3.0, where + ": the strongest wind blows the bullet off the range"
        assert s["limit_bullet"] >= 1 and s["limit_time"] >= 0
        if s["is_rush"]:
            assert s["limit_time"] >= s["limit_bullet"] * (6.0 + flight_seconds(s["dist_end"])), \
                where + ": a rush clock must fit every bullet"
        if d["isRandomStage"]:
            assert s["limit_time"] > 0, where + ": a random stage needs a clock"
        if d["controller"] == "TargetHPInTimeStageController":
            assert d["board_count"] >= 2, where + ": that controller picks between at least two boards"
        if d["kind"] in ("rebuild", "group"):
            assert any(b["container"]["damagedDestroyTime"] < 0 for b in d["boards"]), where + ": needs a backstop"
        assert s["cradleIndex"] in (0, 1, 2, 3)
    tutorial = stages[0]
    assert tutorial["wind_max"] == 0 and tutorial["limit_time"] == 0 and design["stages"][0]["tutorial"] == 1
    assert tutorial["dist_end"] < 50, "the tutorial's aim ray is 50 long"
    assert any(s["is_rush"] for s in stages), "some stages are rush stages"

    history = simulate_levels([s["reward_exp"] for s in stages], data["LevelData"])
    assert history[-1] == LEVEL_COUNT, "clearing every stage reaches the last level"
    top_item_level = max(row["limitlevel"] for t in ("RifleData", "BulletData", "ArmData", "HelpItemData")
                         for row in data[t])
    assert top_item_level in history, "every item level is reachable by stage play"
    for row in data["MenuLimitedData"]:
        assert row["type"] in GAME_PLAY_MODES and 1 < row["level"] <= LEVEL_COUNT

    races = data["SingleModeData"]
    assert [r["limit_stage"] for r in races] == sorted(r["limit_stage"] for r in races)
    for r in races + data["SingleMiniData"]:
        assert r["wind_min"] <= r["wind_max"] and r["dist_start"] <= r["dist_end"]
    for r in races + data["SingleMiniData"]:
        assert drift_m(r["wind_max"] / 10.0, r["dist_end"]) <= 3.0, "run %s: wind too strong" % r["prefab"]
    for r in races:
        assert r["prefab"] == "timerace_%d" % r["index"] and 0 < r["limit_stage"] < STAGE_COUNT
        assert r["limit_time"] > 0, "a time race ends on its clock"

    for table, prefix in (("RifleData", "rifle_"), ("BulletData", "bullet_"), ("ArmData", "gear_")):
        rows = data[table]
        assert rows[0]["gold"] == 0 and rows[0]["dia"] == 0, table + ": item 0 is the free default"
        for row in rows:
            assert row["index"] < MAX_ITEM_COUNT and row["prefab"] == prefix + str(row["index"])
            if row["index"] > 0:
                assert (row["gold"] > 0) != (row["dia"] > 0), table + ": sold for exactly one currency"
    for row in data["RifleData"]:
        assert row["shotsoundname"] == "std_rifle_shot_%d" % row["index"]
        assert row["durability"] == (-1 if row["index"] == 0 else 100), "a bought rifle starts at 100"
    assert [row["prefab"] for row in data["HelpItemData"]] == ["DiableWind", "Zoom"]

    ids = [row["item_id"] for row in data["ShopData"] if row["type"] == "_Dia"] + \
          [row["item_id"] for row in data["PackageData"]]
    assert sorted(ids) == sorted(PRODUCT_IDS), "every store product is sold exactly once"
    for row in data["ShopData"]:
        assert row["type"] in ("_Dia", "_Gold")
        if row["type"] == "_Gold":
            assert row["item_id"] not in PRODUCT_IDS and row["price"] > 0
    for entry in data["languageData"]:
        assert isinstance(entry.get("StrKey"), str)
    return history


# ------------------------------------------------------------------------------------------------- main

def main(argv):
    data, design = build()
    history = self_check(data, design)
    keys = string_keys(data)
    outputs = {
        DATA_PATH: dumps_tables(data),
        DESIGN_PATH: dumps_tables(design),
        KEYS_OUT: "".join(key + "\n" for key, _ in keys),
    }
    if "--check" in argv:
        stale = []
        for path, text in outputs.items():
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
        for path in stale:
            print("out of date: " + os.path.relpath(path, ROOT))
        return 1 if stale else 0
    for path, text in outputs.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print("String keys named by the data (key, English hint):")
    for key, hint in keys:
        print("  %s\t%s" % (key, hint))
    milestones = {}
    for stage, level in enumerate(history):
        milestones.setdefault(level, stage)
    print("Level reached at first clear of stage index: " +
          ", ".join("L%d@%d" % (lv, st) for lv, st in sorted(milestones.items()) if lv in (2, 3, 5, 10, 20, 30, 40,
                                                                                            50, 60, 70, 80)))
    print("wrote " + ", ".join(os.path.relpath(p, ROOT) for p in outputs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
