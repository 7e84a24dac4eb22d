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

from check_qc import close, read_las_with_depth_unit, statistics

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
        curves, metres = read_las_with_depth_unit(log_file(project, qc["name"]))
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
