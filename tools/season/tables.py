#!/usr/bin/env python3
"""The season's tables and design checks, from the simulator's CSV, as Markdown:

    tools/season/tables.py SEASON_DIR

docs/economy.md's season section is this output."""
import csv
import sys

MODELS = [("casual", 5), ("regular", 10), ("keen", 20)]
DAYS = [1, 2, 3, 5, 7, 10, 14, 21, 28, 35, 42, 49, 56, 60]


def read(folder, model, kind):
    with open(f"{folder}/{model}_{kind}.csv") as f:
        return list(csv.DictReader(f))


def first_day(days, key, value):
    for d in days:
        if int(d[key]) >= value:
            return int(d["day"])
    return None


def longest_wait(shifts):
    """Longest run of shifts on one quest: (shifts, quest, first day)."""
    best = (0, 0, 0)
    run, quest, start = 0, None, 0
    for s in shifts:
        if s["quest"] != quest:
            quest, run, start = s["quest"], 0, int(s["day"])
        run += 1
        if run > best[0]:
            best = (run, int(quest), start)
    return best


def main():
    folder = sys.argv[1]
    print("| model | day | quest | coins | rubies | meat | grill | kitchen | units | unit levels | shift s (min–max) | takings a shift |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|")
    for model, _ in MODELS:
        days = {int(d["day"]): d for d in read(folder, model, "days")}
        for day in DAYS:
            d = days.get(day)
            if not d:
                continue
            print(f"| {model} | {day} | {d['quest']} | {int(d['money']):,} | {int(d['rubies']):,} | {d['meat_grade']} | "
                  f"{d['grill']} | {d['kitchen']} | {d['units_built']} | {d['unit_levels']} | "
                  f"{float(d['shift_min_s']):.0f}–{float(d['shift_max_s']):.0f} | {float(d['takings_mean']):,.0f} |")
    print()
    print("| check | casual | regular | keen |")
    print("|---|---:|---:|---:|")
    rows = {}
    for model, per_day in MODELS:
        days = read(folder, model, "days")
        shifts = read(folder, model, "shifts")
        lengths = [float(s["seconds"]) for s in shifts]
        wait = longest_wait(shifts)
        first10 = shifts[:10]
        r = rows.setdefault
        r("shortest shift (s)", []).append(f"{min(lengths):.0f}")
        r("longest shift (s)", []).append(f"{max(lengths):.0f}")
        r("shifts ended by the hearts", []).append(str(sum(int(s["hearts_end"]) for s in shifts)))
        r("guest at the counter, first 10 shifts (share of the shift)", []).append(
            f"{sum(float(s['waiting_share']) for s in first10) / len(first10):.0%}")
        r("guests served a shift, first 10 shifts", []).append(
            f"{sum(int(s['served']) for s in first10) / len(first10):.1f}")
        for lvl in (2, 3, 4, 5):
            r(f"grill level {lvl} (plate {4 + lvl}) on day", []).append(str(first_day(days, "grill", lvl) or "–"))
        for name, key, lvl in (("auto grill", "auto_grill", 3), ("auto grill", "auto_grill", 6),
                               ("auto grill", "auto_grill", 9), ("full steak", "full_steak", 10),
                               ("full steak", "full_steak", 20), ("full steak", "full_steak", 30),
                               ("oil", "oil", 10), ("oil", "oil", 20), ("oil", "oil", 30),
                               ("kitchen", "kitchen", 10), ("kitchen", "kitchen", 20), ("kitchen", "kitchen", 30)):
            r(f"{name} {lvl} on day", []).append(str(first_day(days, key, lvl) or "–"))
        r("all 20 temple units on day", []).append(str(first_day(days, "units_built", 20) or "–"))
        r("quest reached on day 60", []).append(days[-1]["quest"])
        r("quest 534 on day", []).append(str(first_day(days, "quest", 534) or "–"))
        r("longest wait on one quest (shifts / days of play)", []).append(
            f"{wait[0]} / {wait[0] / per_day:.1f} (quest {wait[1]}, day {wait[2]})")
        got = sum(sum(int(d[k]) for d in days) for k in (
            "rubies_shift", "rubies_quest", "rubies_mail", "rubies_pass", "rubies_achieve", "rubies_temple",
            "rubies_offering"))
        mail = sum(int(d["rubies_mail"]) for d in days)
        ach = sum(int(d["rubies_achieve"]) for d in days)
        r("rubies gained in 60 days", []).append(f"{got:,}")
        r("of them from the mail / achievements", []).append(f"{mail / got:.0%} / {ach / got:.0%}")
        spent = sum(int(d["rubies_spent_upgrades"]) + int(d["rubies_spent_temple"]) for d in days)
        r("rubies spent on upgrades and the temple", []).append(f"{spent:,}")
    for k, v in rows.items():
        print(f"| {k} | " + " | ".join(v) + " |")


if __name__ == "__main__":
    main()
