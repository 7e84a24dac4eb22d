"""Checks the "qc" object of a method's --json output against numpy.

usage: check_qc.py PROJECT JSON CURVE RESULT

Every used well's window (present samples with depth in [top, bottom]) is read from its LAS
file: before from CURVE, after from RESULT when the run wrote it (else before again). n,
mean, population std, P10/P50/P90 (linear interpolation) and the spread of the P50s must
match. Prints what differs and exits 1; exits 0 when all matches.
"""
import json
import math
import sys

import numpy as np


def read_las(path):
    """The curves of a LAS 2.0 file without wrap, by mnemonic; NULL values become nan."""
    return read_las_with_depth_unit(path)[0]


def read_las_with_depth_unit(path):
    """read_las, and the metres per unit of the index curve (feet: 0.3048, else 1)."""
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
                if not names and rest and not rest[0].isspace():
                    metres = 0.3048 if rest.split()[0].upper() in ("F", "FT", "FEET", "FOOT") else 1.0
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


def window(curves, name, top, bottom):
    depth, values = curves[name + "_depth"], curves[name]
    inside = (~np.isnan(values)) & (depth >= top) & (depth <= bottom)
    return values[inside]


def close(a, b):
    if a is None or b is None:
        return a is None and b is None
    return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)


def main():
    project, json_path, curve, result = sys.argv[1:5]
    with open(json_path, encoding="utf-8") as f:
        run = json.load(f)
    table = {w["name"]: w for w in run["wells"]}
    problems, medians_before, medians_after = [], [], []
    for qc in run["qc"]["wells"]:
        row = table[qc["name"]]
        curves = read_las(f"{project}/logs/{qc['name']}.las")
        depth = next(iter(curves.values()))
        for name in (curve, result):
            curves[name + "_depth"] = depth
        top = row["top"] if row["top"] is not None else math.inf
        bottom = row["bottom"] if row["bottom"] is not None else -math.inf
        before = statistics(window(curves, curve, top, bottom))
        after = statistics(window(curves, result, top, bottom)) if row["written"] else before
        for label, expected in (("before", before), ("after", after)):
            for key, value in expected.items():
                if not close(qc[label][key], value):
                    problems.append(f"{qc['name']} {label} {key}: {qc[label][key]} != {value}")
        medians_before.append(before["p50"])
        medians_after.append(after["p50"])
    for label, medians in (("before", medians_before), ("after", medians_after)):
        present = [m for m in medians if m is not None]
        expected = float(np.std(present)) if present else None
        if not close(run["qc"]["spread"][label], expected):
            problems.append(f"spread {label}: {run['qc']['spread'][label]} != {expected}")
    if not run["qc"]["wells"]:
        problems.append("no well in qc")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
