#!/usr/bin/env python3
"""Balance report: the aim bot plays every stage headless with a few seeds, and this writes what it scored.

    /usr/bin/python3 tools/balance_report.py --driver build/release/tools/balance/rr_balance
                                             [--out docs/balance] [--seeds 3] [--jobs 5] [--stages 1-300]
    /usr/bin/python3 tools/balance_report.py --from docs/balance     # redraw from the tables there

Runs the driver (the CMake target rr_balance) over chunks of stages, at most --jobs processes at once, twice:
the steady bot aims as `--autoplay` does (1 cm of error, the wind read in full) and decides the rule; the
casual bot's error grows with distance and it reads the wind short, so its scores show how the difficulty
a player feels rises along the map. Writes into --out:

    balance.csv          one row per attempt of the steady bot (stage, seed, kind, clock, score, thresholds,
                         medal, shots, time used)
    casual.csv           the same for the casual bot
    medals.png           the steady bot's medal per stage and seed along the map
    scores.png           its score over the bronze, silver and gold thresholds
    time.png             game time it used per attempt, against the stage clock where there is one
    difficulty.png       both bots' score as a share of the gold mark, per stage and per map page
    README.md            the summary: the rule, how the content meets it, the hardest stages

Exit status 1 when the rule fails: bronze or better on every attempt, gold on at least 80 % of the stages (a
stage counts as gold when every seed reached gold), and difficulty rising along the map (distance and wind
never falling from page to page, the casual bot's share of the gold mark falling). The plots need
python3-matplotlib, a Debian package: run this with Debian's /usr/bin/python3.
"""
import argparse
import concurrent.futures
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DESIGN_PATH = os.path.join(HERE, "stage_design.json")

MEDALS = ["None", "BronzeMedal", "SilverMedal", "GoldMedal"]
MEDAL_COLOURS = {"None": "#c0392b", "BronzeMedal": "#b0703a", "SilverMedal": "#9aa3ad", "GoldMedal": "#e2b007"}
GOLD_SHARE_NEEDED = 0.80
STEADY = {"aim_error": 0.01, "per_metre": 0.0, "wind_lead": 1.0}
CASUAL = {"aim_error": 0.01, "per_metre": 0.003, "wind_lead": 0.8}
# The casual bot must score this much less of the gold mark on the last third of the pages than on the first.
FALL_NEEDED = 0.05
CHUNK = 10  # stages per driver process
PAGE = 20   # stages per map page


def parse_range(text):
    first, _, last = text.partition("-")
    first = int(first)
    last = int(last) if last else first
    if not 1 <= first <= last:
        raise argparse.ArgumentTypeError("a stage range such as 1-300")
    return first, last


def run_chunk(driver, first, last, seeds, aim):
    with tempfile.NamedTemporaryFile("r", suffix=".csv", delete=False) as out:
        path = out.name
    try:
        cmd = [driver, "--stages", "%d-%d" % (first, last), "--seeds", str(seeds), "--out", path,
               "--aim-error", str(aim["aim_error"]), "--aim-error-per-metre", str(aim["per_metre"]),
               "--wind-lead", str(aim["wind_lead"])]
        result = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
        if result.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(cmd), result.returncode, result.stderr[-2000:]))
        with open(path, encoding="utf-8") as f:
            return list(csv.DictReader(f))
    finally:
        os.unlink(path)


def play(driver, first, last, seeds, jobs, aim):
    chunks = [(a, min(last, a + CHUNK - 1)) for a in range(first, last + 1, CHUNK)]
    rows = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(run_chunk, driver, a, b, seeds, aim) for a, b in chunks]
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            rows.extend(future.result())
            print("played %d of %d chunks" % (done, len(chunks)), file=sys.stderr)
    rows.sort(key=lambda r: (int(r["index"]), int(r["seed"])))
    return rows


def annotate(rows):
    """Adds the recipe's kind and clock to each row and turns the numbers into numbers."""
    with open(DESIGN_PATH, encoding="utf-8") as f:
        stages = json.load(f)["stages"]
    for r in rows:
        design = stages[int(r["index"])]
        r["kind"] = design["kind"]
        r["clock"] = design["clock"]
        for key in ("index", "seed", "finished", "score", "score0", "score1", "score2", "shots", "limit_bullet",
                    "bullets_left", "limit_time", "timed_out", "rush"):
            r[key] = int(r[key])
        for key in ("seconds_used", "clock_left"):
            r[key] = float(r[key])
    return rows


COLUMNS = ["index", "seed", "kind", "clock", "map", "finished", "end", "score", "score0", "score1", "score2",
           "medal", "shots", "limit_bullet", "bullets_left", "seconds_used", "limit_time", "clock_left", "timed_out",
           "rush"]


def write_csv(rows, path):
    with open(path, "w", encoding="utf-8", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=COLUMNS, lineterminator="\n", extrasaction="ignore")
        writer.writeheader()
        for r in rows:
            out = dict(r)
            out["seconds_used"] = "%.2f" % r["seconds_used"]
            out["clock_left"] = "%.2f" % r["clock_left"]
            writer.writerow(out)


def by_stage(rows):
    stages = {}
    for r in rows:
        stages.setdefault(r["index"], []).append(r)
    return stages


def margin(r):
    """How far above the bronze mark the score lies, as a share of the gap from bronze to gold."""
    return (r["score"] - r["score0"]) / max(1, r["score2"] - r["score0"])


def difficulty(stage_rows):
    """A stage's difficulty for the bot: the share of the gold mark it fell short of plus the share of the
    clock it needed, averaged over the seeds (0 = gold at once with time to spare)."""
    total = 0.0
    for r in stage_rows:
        short = max(0.0, (r["score2"] - r["score"]) / r["score2"])
        clock = r["seconds_used"] / r["limit_time"] if r["limit_time"] > 0 else 0.0
        total += short + 0.5 * clock
    return total / len(stage_rows)


def share_of_gold(stage_rows):
    """The score as a share of the gold mark, averaged over the seeds (1 or more: gold)."""
    return sum(r["score"] / r["score2"] for r in stage_rows) / len(stage_rows)


def judge(rows, casual):
    stages = by_stage(rows)
    seeds = sorted({r["seed"] for r in rows})
    below_bronze = [r for r in rows if r["medal"] == "None" or r["end"] != "Success" or not r["finished"]]
    gold_stages = [i for i, rs in stages.items() if all(r["medal"] == "GoldMedal" for r in rs)]
    gold_share = len(gold_stages) / max(1, len(stages))
    gold_attempts = sum(r["medal"] == "GoldMedal" for r in rows) / max(1, len(rows))
    # Rising difficulty: distance and wind never fall from one map page to the next, and the casual bot keeps
    # less of the gold mark on the last third of the pages than on the first.
    with open(DESIGN_PATH, encoding="utf-8") as f:
        design = json.load(f)["stages"]
    pages = sorted({i // PAGE for i in stages})

    def page_mean(value, page):
        members = [i for i in stages if i // PAGE == page]
        return sum(value(i) for i in members) / len(members)

    page_dist = {p: page_mean(lambda i: design[i]["dist_end_m"], p) for p in pages}
    page_wind = {p: page_mean(lambda i: design[i]["wind"][1], p) for p in pages}
    casual_stages = by_stage(casual) if casual else {}
    page_casual = {p: page_mean(lambda i: share_of_gold(casual_stages.get(i, stages[i])), p) for p in pages}
    page_steady = {p: page_mean(lambda i: share_of_gold(stages[i]), p) for p in pages}
    rising_dist = all(page_dist[b] >= page_dist[a] for a, b in zip(pages, pages[1:]))
    rising_wind = all(page_wind[b] >= page_wind[a] for a, b in zip(pages, pages[1:]))
    third = max(1, len(pages) // 3)
    early = sum(page_casual[p] for p in pages[:third]) / third
    late = sum(page_casual[p] for p in pages[-third:]) / third
    rising = rising_dist and rising_wind and (len(pages) < 3 or early - late >= FALL_NEEDED)
    return {
        "stages": stages, "seeds": seeds, "below_bronze": below_bronze, "gold_stages": gold_stages,
        "gold_share": gold_share, "gold_attempts": gold_attempts, "pages": pages, "page_dist": page_dist,
        "page_wind": page_wind, "page_casual": page_casual, "page_steady": page_steady, "rising": rising,
        "rising_dist": rising_dist, "rising_wind": rising_wind, "early": early, "late": late,
        "passed": not below_bronze and gold_share >= GOLD_SHARE_NEEDED and rising,
    }


def plots(rows, casual, verdict, out_dir):
    try:
        import matplotlib
    except ImportError:
        raise SystemExit("the plots need matplotlib: apt-get install python3-matplotlib, and run this with "
                         "Debian's /usr/bin/python3")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Patch

    stages = verdict["stages"]
    seeds = verdict["seeds"]
    indices = sorted(stages)
    written = []

    fig, ax = plt.subplots(figsize=(14, 3.2))
    for r in rows:
        ax.scatter(r["index"] + 1, seeds.index(r["seed"]), marker="s", s=9, color=MEDAL_COLOURS[r["medal"]],
                   linewidths=0)
    ax.set_yticks(range(len(seeds)), ["seed %d" % s for s in seeds])
    ax.set_xlabel("stage")
    ax.set_xlim(0, indices[-1] + 2)
    ax.set_ylim(-0.8, len(seeds) - 0.2)
    for p in range(0, indices[-1] + 2, PAGE):
        ax.axvline(p + 0.5, color="#dddddd", linewidth=0.6, zorder=0)
    ax.legend(handles=[Patch(color=MEDAL_COLOURS[m], label=m.replace("Medal", "") if m != "None" else "no medal")
                       for m in reversed(MEDALS)], ncol=4, loc="upper center", bbox_to_anchor=(0.5, 1.25),
              frameon=False)
    ax.set_title("Medal per stage and seed", pad=28)
    fig.tight_layout()
    path = os.path.join(out_dir, "medals.png")
    fig.savefig(path, dpi=110)
    plt.close(fig)
    written.append(path)

    fig, ax = plt.subplots(figsize=(14, 4.5))
    xs = [i + 1 for i in indices]
    first = [stages[i][0] for i in indices]
    ax.fill_between(xs, [0] * len(xs), [r["score0"] for r in first], step="mid", color="#f3d6d2", label="below bronze")
    ax.step(xs, [r["score0"] for r in first], where="mid", color=MEDAL_COLOURS["BronzeMedal"], label="bronze")
    ax.step(xs, [r["score1"] for r in first], where="mid", color=MEDAL_COLOURS["SilverMedal"], label="silver")
    ax.step(xs, [r["score2"] for r in first], where="mid", color=MEDAL_COLOURS["GoldMedal"], label="gold")
    low = [min(r["score"] for r in stages[i]) for i in indices]
    high = [max(r["score"] for r in stages[i]) for i in indices]
    ax.vlines(xs, low, high, color="#34495e", linewidth=1.2)
    ax.scatter(xs, low, s=6, color="#34495e", label="bot's score (lowest to highest seed)")
    ax.set_xlabel("stage")
    ax.set_ylabel("points")
    ax.set_xlim(0, indices[-1] + 2)
    ax.set_ylim(0, max(high + [r["score2"] for r in first]) * 1.08)
    ax.legend(ncol=5, loc="upper left", frameon=False, fontsize=8)
    ax.set_title("Score over the medal thresholds")
    fig.tight_layout()
    path = os.path.join(out_dir, "scores.png")
    fig.savefig(path, dpi=110)
    plt.close(fig)
    written.append(path)

    fig, ax = plt.subplots(figsize=(14, 4.5))
    clocked = [i for i in indices if first[indices.index(i)]["limit_time"] > 0]
    ax.scatter([i + 1 for i in clocked], [stages[i][0]["limit_time"] for i in clocked], marker="_", s=60,
               color="#c0392b", label="stage clock")
    colours = {"bullets": "#2c7fb8", "timed": "#41ab5d", "rush": "#e6550d"}
    for clock, colour in colours.items():
        chosen = [r for r in rows if r["clock"] == clock]
        ax.scatter([r["index"] + 1 for r in chosen], [r["seconds_used"] for r in chosen], s=6, color=colour,
                   label="time used (%s)" % {"bullets": "bullet limit", "timed": "timed", "rush": "rush"}[clock])
    ax.set_xlabel("stage")
    ax.set_ylabel("seconds of game time")
    ax.set_xlim(0, indices[-1] + 2)
    ax.legend(ncol=4, loc="upper left", frameon=False, fontsize=8)
    ax.set_title("Time used per attempt")
    fig.tight_layout()
    path = os.path.join(out_dir, "time.png")
    fig.savefig(path, dpi=110)
    plt.close(fig)
    written.append(path)

    fig, ax = plt.subplots(figsize=(14, 4.5))
    casual_stages = by_stage(casual)
    ax.scatter([i + 1 for i in indices], [share_of_gold(casual_stages[i]) for i in indices if i in casual_stages],
               s=7, color="#e6550d", alpha=0.6, label="casual bot, per stage")
    ax.scatter([i + 1 for i in indices], [share_of_gold(stages[i]) for i in indices], s=7, color="#2c7fb8",
               alpha=0.6, label="steady bot, per stage")
    centres = [p * PAGE + PAGE / 2 + 0.5 for p in verdict["pages"]]
    ax.plot(centres, [verdict["page_casual"][p] for p in verdict["pages"]], color="#a63603", linewidth=2,
            marker="o", label="casual bot, map page mean")
    ax.plot(centres, [verdict["page_steady"][p] for p in verdict["pages"]], color="#08519c", linewidth=2,
            marker="o", label="steady bot, map page mean")
    ax.axhline(1.0, color=MEDAL_COLOURS["GoldMedal"], linewidth=1, label="gold mark")
    ax.set_xlabel("stage")
    ax.set_ylabel("score / gold mark")
    ax.set_xlim(0, indices[-1] + 2)
    ax.legend(ncol=5, loc="lower left", frameon=False, fontsize=8)
    ax.set_title("Difficulty along the map: the share of the gold mark each bot scores")
    fig.tight_layout()
    path = os.path.join(out_dir, "difficulty.png")
    fig.savefig(path, dpi=110)
    plt.close(fig)
    written.append(path)
    return written


def summary(rows, casual, verdict):
    stages = verdict["stages"]
    seeds = verdict["seeds"]
    out = io.StringIO()
    w = out.write
    first, last = min(stages) + 1, max(stages) + 1
    w("# Stage balance\n\n")
    w("The aim bot played stages %d to %d with seeds %s, headless, through the real touch input, with the default "
      "rifle and bullet and a fresh profile at each stage's frontier. The steady bot aims as `--autoplay` does "
      "(%.0f cm of error, the wind read in full) and decides the rule; the casual bot's error grows by %.1f mm "
      "per metre of distance and it allows for only %.0f %% of the wind's drift, which shows how the difficulty "
      "a player feels rises along the map. Written by `tools/balance_report.py` (see its head for the command).\n\n"
      % (first, last, ", ".join(str(s) for s in seeds), STEADY["aim_error"] * 100, CASUAL["per_metre"] * 1000,
         CASUAL["wind_lead"] * 100))
    w("| Rule | Result | |\n|---|---|---|\n")
    w("| bronze or better on every attempt | %d of %d attempts below bronze | %s |\n"
      % (len(verdict["below_bronze"]), len(rows), "pass" if not verdict["below_bronze"] else "FAIL"))
    w("| gold on at least %d %% of the stages (every seed) | %.1f %% of the stages (%.1f %% of the attempts) | %s |\n"
      % (GOLD_SHARE_NEEDED * 100, verdict["gold_share"] * 100, verdict["gold_attempts"] * 100,
         "pass" if verdict["gold_share"] >= GOLD_SHARE_NEEDED else "FAIL"))
    w("| difficulty rises along the map | far board and strongest wind %s from page to page; the casual bot "
      "scores %.2f of the gold mark on the first third of the pages and %.2f on the last | %s |\n\n"
      % ("never fall" if verdict["rising_dist"] and verdict["rising_wind"] else "FALL somewhere", verdict["early"],
         verdict["late"], "pass" if verdict["rising"] else "FAIL"))
    w("![Medal per stage](medals.png)\n\n![Score over the thresholds](scores.png)\n\n![Time used](time.png)\n\n"
      "![Difficulty along the map](difficulty.png)\n\n")

    casual_stages = by_stage(casual)
    w("## Per map page\n\n| Stages | Map | Far board (m, mean) | Strongest wind (mean) | Gold stages | Lowest margin "
      "over bronze | Steady / casual bot, share of gold |\n|---|---|---|---|---|---|---|\n")
    for p in verdict["pages"]:
        members = [i for i in sorted(stages) if i // PAGE == p]
        golds = sum(1 for i in members if i in verdict["gold_stages"])
        lowest = min(margin(r) for i in members for r in stages[i])
        w("| %d–%d | %s | %.1f | %.2f | %d of %d | %.2f | %.2f / %.2f |\n"
          % (members[0] + 1, members[-1] + 1, stages[members[0]][0]["map"], verdict["page_dist"][p],
             verdict["page_wind"][p], golds, len(members), lowest, verdict["page_steady"][p],
             verdict["page_casual"][p]))
    w("\nThe margin over bronze is (score − bronze) / (gold − bronze) of the steady bot's worst attempt.\n")

    w("\n## Per kind of stage\n\n| Kind | Clock | Stages | Gold stages | Steady / casual bot, share of gold | Most "
      "clock used |\n|---|---|---|---|---|---|\n")
    groups = {}
    for i, rs in stages.items():
        groups.setdefault((rs[0]["kind"], rs[0]["clock"]), []).append(i)
    for (kind, clock), members in sorted(groups.items()):
        golds = sum(1 for i in members if i in verdict["gold_stages"])
        steady = sum(share_of_gold(stages[i]) for i in members) / len(members)
        loose = sum(share_of_gold(casual_stages.get(i, stages[i])) for i in members) / len(members)
        clock_use = [r["seconds_used"] / r["limit_time"] for i in members for r in stages[i] if r["limit_time"] > 0]
        w("| %s | %s | %d | %d | %.2f / %.2f | %s |\n"
          % (kind, clock, len(members), golds, steady, loose,
             "%.0f %%" % (max(clock_use) * 100) if clock_use else "no clock"))

    hardest = sorted(stages, key=lambda i: -difficulty(stages[i]))[:10]
    w("\n## The ten hardest stages for the steady bot\n\nBy the share of the gold mark it fell short of plus half "
      "the share of the clock it used, over the seeds.\n\n| Stage | Kind | Clock | Scores (per seed) | Bronze / "
      "silver / gold | Time used / clock (s) |\n|---|---|---|---|---|---|\n")
    for i in hardest:
        rs = stages[i]
        r0 = rs[0]
        clock = "%s / %d" % (", ".join("%.0f" % r["seconds_used"] for r in rs), r0["limit_time"]) \
            if r0["limit_time"] > 0 else "no clock"
        w("| %d | %s | %s | %s | %d / %d / %d | %s |\n" % (i + 1, r0["kind"], r0["clock"],
                                                         ", ".join(str(r["score"]) for r in rs), r0["score0"],
                                                         r0["score1"], r0["score2"], clock))
    if verdict["below_bronze"]:
        w("\n## Attempts below bronze\n\n| Stage | Seed | End | Score | Bronze | Shots / bullets | Time used / clock "
          "|\n|---|---|---|---|---|---|---|\n")
        for r in verdict["below_bronze"]:
            w("| %d | %d | %s | %d | %d | %d / %d | %.1f / %d |\n" % (r["index"] + 1, r["seed"], r["end"], r["score"],
                                                                    r["score0"], r["shots"], r["limit_bullet"],
                                                                    r["seconds_used"], r["limit_time"]))
    w("\nThe full tables are `balance.csv` (steady bot) and `casual.csv` (casual bot), one row per attempt.\n")
    return out.getvalue()


def read_table(path):
    with open(path, encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        r.pop("kind", None)
        r.pop("clock", None)
    return rows


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--driver", help="the rr_balance program (CMake target rr_balance)")
    parser.add_argument("--from", dest="source", help="redraw from balance.csv and casual.csv in this folder")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"))
    parser.add_argument("--stages", type=parse_range, default=(1, 300))
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=min(5, os.cpu_count() or 1))
    args = parser.parse_args(argv)
    if not 1 <= args.jobs <= 5:
        parser.error("--jobs: 1 to 5 (the machine is shared)")
    if args.source:
        rows = read_table(os.path.join(args.source, "balance.csv"))
        casual = read_table(os.path.join(args.source, "casual.csv"))
    elif args.driver:
        rows = play(args.driver, args.stages[0], args.stages[1], args.seeds, args.jobs, STEADY)
        casual = play(args.driver, args.stages[0], args.stages[1], args.seeds, args.jobs, CASUAL)
    else:
        parser.error("give --driver (to play) or --from (to redraw an earlier run)")
    rows = annotate(rows)
    casual = annotate(casual)
    verdict = judge(rows, casual)
    os.makedirs(args.out, exist_ok=True)
    write_csv(rows, os.path.join(args.out, "balance.csv"))
    write_csv(casual, os.path.join(args.out, "casual.csv"))
    written = plots(rows, casual, verdict, args.out)
    with open(os.path.join(args.out, "README.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write(summary(rows, casual, verdict))
    print("gold on %.1f %% of the stages, %d attempts below bronze, difficulty %s: %s"
          % (verdict["gold_share"] * 100, len(verdict["below_bronze"]), "rising" if verdict["rising"] else "NOT rising",
             "pass" if verdict["passed"] else "FAIL"))
    print("wrote " + ", ".join(os.path.relpath(p, ROOT) for p in
                               [os.path.join(args.out, n) for n in ("balance.csv", "casual.csv")] + written +
                               [os.path.join(args.out, "README.md")]))
    return 0 if verdict["passed"] else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
