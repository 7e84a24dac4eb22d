"""Checks a method's --json run on the real field against numpy, reading the LAS files as
they are: depths in feet are turned into metres, the standard layer's window comes from
tops.csv (metres), the statistics of each used well's window before (CURVE) and after
(RESULT, when written) must match the run's "qc".

usage: check_real_field.py PROJECT JSON CURVE RESULT LAYER

Prints what differs and exits 1; exits 0 when all matches.
"""
import csv
import json
import math
import os
import sys

import numpy as np

FEET = {"F", "FT", "FEET", "FOOT"}


def read_las(path):
    """The curves by mnemonic, NULL values as nan, and the metres per depth unit."""
    names, rows, null, section, metres = [], [], None, "", 1.0
    with open(path, encoding="utf-8-sig", errors="replace") as f:
        for line in f:
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            if text.startswith("~"):
                section = text[1].upper()
                continue
            if section == "W" and text.upper().startswith("NULL"):
                null = float(text.split(".", 1)[1].split(":")[0].strip())
            elif section == "C":
                name, rest = text.split(".", 1)
                if not names:
                    unit = rest.split()[0] if rest and not rest[0].isspace() else ""
                    metres = 0.3048 if unit.upper() in FEET else 1.0
                names.append(name.strip())
            elif section == "A":
                rows.append([float(t) for t in text.split()])
    data = np.array(rows, dtype=float)
    if null is not None:
        data[data == null] = np.nan
    return {name: data[:, k] for k, name in enumerate(names)}, metres


def statistics(values):
    if values.size == 0:
        return {"n": 0, "mean": None, "std": None, "p10": None, "p50": None, "p90": None}
    return {"n": int(values.size), "mean": float(np.mean(values)), "std": float(np.std(values)),
            "p10": float(np.percentile(values, 10)), "p50": float(np.percentile(values, 50)),
            "p90": float(np.percentile(values, 90))}


def close(a, b):
    if a is None or b is None:
        return a is None and b is None
    return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)


def log_file(project, well):
    for name in os.listdir(os.path.join(project, "logs")):
        if os.path.splitext(name)[0] == well:
            return os.path.join(project, "logs", name)
    return None


def main():
    project, json_path, curve, result, layer = sys.argv[1:6]
    with open(json_path, encoding="utf-8") as f:
        run = json.load(f)
    windows = {}
    with open(os.path.join(project, "tops.csv"), encoding="utf-8") as f:
        for row in csv.DictReader(f):
            if row["stratum"] == layer and row["top"] and row["thickness"]:
                windows[row["well"]] = (float(row["top"]), float(row["top"]) + float(row["thickness"]))
    problems = []
    table = {w["name"]: w for w in run["wells"]}
    for name, row in table.items():
        expected = windows.get(name)
        shown = (row["top"], row["bottom"]) if row["top"] is not None else None
        if (expected is None) != (shown is None) or (expected and not all(map(close, expected, shown))):
            problems.append(f"{name}: window {shown} != {expected} from tops.csv")
    for qc in run["qc"]["wells"]:
        row = table[qc["name"]]
        curves, metres = read_las(log_file(project, qc["name"]))
        depth = next(iter(curves.values())) * metres
        top, bottom = windows.get(qc["name"], (math.inf, -math.inf))

        def window(name):
            values = curves[name]
            return values[(~np.isnan(values)) & (depth >= top) & (depth <= bottom)]

        before = statistics(window(curve))
        after = statistics(window(result)) if row["written"] else before
        for label, want in (("before", before), ("after", after)):
            for key, value in want.items():
                if not close(qc[label][key], value):
                    problems.append(f"{qc['name']} {label} {key}: {qc[label][key]} != {value}")
    if len(run["qc"]["wells"]) < 30:
        problems.append(f"only {len(run['qc']['wells'])} wells in qc")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
