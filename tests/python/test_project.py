# A project read through Python: its wells, tables, warnings and curves as the command line
# and an independent reader of the LAS text see them.
import fcntl
import json
import math
import pathlib

import numpy
import pytest

import curvestd
from conftest import DEMO, REAL_FIELD, copy_project, project_files, run_cli

FEET = 0.3048


def read_las(path):
    """The curves of an unwrapped LAS 2.0 file: {mnemonic: values}, depths first, NULL as NaN."""
    section, names, rows, null = "", [], [], None
    unit = "M"
    for line in pathlib.Path(path).read_text(encoding="utf-8", errors="replace").splitlines():
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        if stripped.startswith("~"):
            section = stripped[1].upper()
            continue
        if section == "W" and stripped.upper().startswith("NULL"):
            null = float(stripped.split(".", 1)[1].split(":")[0].split()[0])
        elif section == "C":
            mnemonic, rest = stripped.split(".", 1)
            names.append(mnemonic.strip())
            if not names[1:]:
                unit = rest.split()[0] if rest.split() and not rest.startswith(" ") else ""
        elif section == "A":
            rows.append([float(v) for v in stripped.split()])
    columns = numpy.array(rows).T
    curves = {name: numpy.where(columns[i] == null, numpy.nan, columns[i]) for i, name in enumerate(names)}
    return names[0], unit, curves


@pytest.mark.parametrize("folder", [DEMO, REAL_FIELD], ids=["demo", "real-field"])
def test_tables_and_warnings_are_the_command_lines(folder):
    info = run_cli("info", folder, "--json")
    assert info.returncode == 0, info.stderr
    shown = json.loads(info.stdout)
    project = curvestd.Project(folder)
    assert [(w["name"], w["x"], w["y"], w["log_file"], w["depth_unit"]) for w in project.wells] == [
        (w["name"], w["x"], w["y"], w["file"], w["depth_unit"]) for w in shown["wells"]]
    assert project.curve_types == shown["curve_types"]
    assert project.strata == {int(grade): names for grade, names in shown["strata"].items() if names}
    opened = {(w["file"], w["line"], w["message"]) for w in shown["warnings"]}
    assert set(project.warnings) <= opened


def test_tops_are_the_table(tmp_path):
    project = curvestd.Project(DEMO)
    lines = (DEMO / "tops.csv").read_text(encoding="utf-8").splitlines()[1:]
    number = lambda text: float(text) if text.strip() else None
    expected = [(w, int(g), s, number(t), number(h)) for w, g, s, t, h in (line.split(",") for line in lines)]
    assert sorted((t["well"], t["grade"], t["stratum"], t["top"], t["thickness"]) for t in project.tops) == sorted(expected)


@pytest.mark.parametrize("folder, curve", [(DEMO, "GR"), (DEMO, "AC"), (REAL_FIELD, "GR"), (REAL_FIELD, "NPHI")],
                         ids=["demo-GR", "demo-AC", "real-GR", "real-NPHI"])
def test_curves_are_what_the_las_text_holds(folder, curve):
    project = curvestd.Project(folder)
    compared = 0
    for well in project.wells:
        if well["log_file"] is None:
            continue
        index, unit, curves = read_las(folder / well["log_file"])
        if curve not in curves:
            with pytest.raises(curvestd.Error):
                project.curve(well["name"], curve)
            continue
        depth, values = project.curve(well["name"], curve)
        scale = FEET if unit.upper() in ("F", "FT") else 1.0
        numpy.testing.assert_array_equal(values, curves[curve])
        numpy.testing.assert_allclose(depth, curves[index] * scale, rtol=0, atol=1e-9)
        assert depth.dtype == numpy.float64 and values.dtype == numpy.float64
        compared += 1
    assert compared > 0


def test_nulls_are_nan_and_feet_are_metres(tmp_path):
    (tmp_path / "logs").mkdir()
    (tmp_path / "wells.csv").write_text("well,x,y\nA,1,2\n", encoding="utf-8")
    (tmp_path / "logs" / "A.las").write_text(
        "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n STRT.FT 1000 :\n STOP.FT 1001 :\n STEP.FT 0.5 :\n"
        " NULL. -999.25 :\n WELL. A :\n~Curve\n DEPT.FT :\n GR.API :\n~A\n"
        "1000 50.5\n1000.5 -999.25\n1001 61\n", encoding="utf-8")
    project = curvestd.Project(tmp_path)
    depth, values = project.curve("A", "GR")
    _, unit, curves = read_las(tmp_path / "logs" / "A.las")
    assert unit == "FT"
    numpy.testing.assert_array_equal(values, curves["GR"])
    assert math.isnan(values[1])
    numpy.testing.assert_allclose(depth, curves["DEPT"] * FEET, rtol=0, atol=1e-9)
    assert project.wells[0]["depth_unit"] == "FT"


def test_curve_of_a_well_the_project_lacks():
    with pytest.raises(curvestd.UsageError, match="W99"):
        curvestd.Project(DEMO).curve("W99", "GR")


def test_opening_errors(tmp_path):
    with pytest.raises(curvestd.Error):
        curvestd.Project(tmp_path / "none")
    with pytest.raises(curvestd.UsageError):
        curvestd.Project(DEMO, lang="fr")
    with pytest.raises(curvestd.UsageError):
        curvestd.Project(DEMO, jobs=0)


def test_english_messages(demo):
    project = curvestd.Project(demo, lang="en", jobs=1)
    with pytest.raises(curvestd.UsageError, match='the project has no well "W99"'):
        project.histogram(grade=1, layer="标准层", key="W99")
    curvestd.Project(demo, lang="zh")


def test_a_project_opened_later_closes_this_one(demo, tmp_path):
    first = curvestd.Project(demo)
    second = curvestd.Project(copy_project(DEMO, tmp_path / "second"))
    with pytest.raises(curvestd.Error):
        first.wells
    assert second.wells


def test_a_held_lock_stops_the_writing_but_not_the_analysis(demo):
    project = curvestd.Project(demo)
    files = project_files(demo)
    with open(demo / ".curvestd.lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        with pytest.raises(curvestd.Error):
            project.histogram(grade=1, layer="标准层", key="W1")
        assert project.histogram(grade=1, layer="标准层", key="W1", analyse_only=True).rows
    assert project_files(demo) == files


def test_files_another_program_changed_are_not_written_over(demo):
    project = curvestd.Project(demo)
    changed = demo / "logs" / "W2.las"
    changed.write_bytes(changed.read_bytes() + b"\n")
    with pytest.raises(curvestd.Error, match="logs/W2.las"):
        project.histogram(grade=1, layer="标准层", key="W1")
    assert run_cli("runs", demo, "--json").stdout.strip() == "[]"


def test_undo_puts_every_file_back_byte_for_byte(demo_pair):
    by_cli, demo = demo_pair
    before = project_files(demo)
    project = curvestd.Project(demo)
    first = project.twopoint(curve="GR", grade=1, layer="标准层", key=["W1"], low=5, high=95, result="GR_TP")
    second = project.histogram(curve="GR", grade=1, layer="标准层", key=["W2"], result="GR_H")
    assert project_files(demo) != before
    runs = project.runs()
    assert [run["id"] for run in runs[:2]] == [second.run_id, first.run_id]
    assert runs == json.loads(run_cli("runs", demo, "--json").stdout)
    undone = project.undo()
    assert undone["run_id"] == second.run_id and undone["restored"]
    undone = project.undo(run_id=first.run_id)
    assert undone["run_id"] == first.run_id and "GR_TP" in undone["unregistered"]
    logs = lambda files: {name: data for name, data in files.items() if name.startswith("logs/")}
    assert logs(project_files(demo)) == logs(before)
    # What the command line leaves after the same runs and undos (the type list it made stays).
    for arguments in (["twopoint", by_cli, "--curve", "GR", "--grade", "1", "--layer", "标准层", "--key", "W1", "--low", "5",
                       "--high", "95", "--result", "GR_TP"],
                      ["histogram", by_cli, "--curve", "GR", "--grade", "1", "--layer", "标准层", "--key", "W2",
                       "--result", "GR_H"], ["undo", by_cli], ["undo", by_cli]):
        assert run_cli(*arguments).returncode == 0
    assert project_files(demo) == project_files(by_cli)
    # The store reads the files as they are now.
    assert "GR_TP" not in project.curve_types
    with pytest.raises(curvestd.Error):
        project.undo(run_id=first.run_id)
    with pytest.raises(curvestd.Error):
        project.undo(run_id="no-such-run")


def test_undo_leaves_a_changed_file_alone_unless_forced(demo):
    project = curvestd.Project(demo)
    result = project.histogram(curve="GR", grade=1, layer="标准层", key=["W1"], result="GR_H")
    changed = demo / "logs" / "W2.las"
    changed.write_bytes(changed.read_bytes() + b"\n")
    with pytest.raises(curvestd.Error, match="logs/W2.las"):
        project.undo(run_id=result.run_id)
    forced = project.undo(run_id=result.run_id, force=True)
    assert "logs/W2.las" in forced["forced"]
