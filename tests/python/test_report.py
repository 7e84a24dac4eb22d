# The QC report through Python is the page the command line's --report writes for the same
# options, but for the time it was made.
import re

import html5lib
import pytest

import curvestd
from conftest import DEMO, REAL_FIELD, copy_project, run_cli

CREATED = re.compile(r"<tr><th>生成时间</th><td>[^<]*</td></tr>")

# (test id, method, keyword arguments, the command line's options for the same but the curve
# and grade); a case named real-field-... runs on the real field, the others on the demo field.
CASES = [
    ("histogram-analysed", "histogram", dict(layer="标准层", key=["W1"], analyse_only=True),
     ["--layer", "标准层", "--key", "W1", "--analyse-only"]),
    ("histogram-written-step-fixed-bars", "histogram",
     dict(layer="标准层", key="W1,W2", step="5", min="20", max="200.50", bars=True),
     ["--layer", "标准层", "--key", "W1,W2", "--step", "5", "--min", "20", "--max", "200.50", "--bars"]),
    ("meanvar-written-range", "meanvar", dict(range=("馆陶组", "标准层"), key=["W1", "塔1"]),
     ["--range", "馆陶组", "标准层", "--key", "W1,塔1"]),
    ("twopoint-thick-depth-some", "twopoint",
     dict(thick=("标准层", "12"), key=["W1"], correct=["W2", "W3", "W4"], low="10", high="90.0",
          depth=["W2=1610:1640.0"], analyse_only=True),
     ["--thick", "标准层", "12", "--key", "W1", "--correct", "W2,W3,W4", "--low", "10", "--high", "90.0",
      "--depth", "W2=1610:1640.0", "--analyse-only"]),
    ("twopoint-written-defaults", "twopoint", dict(layer="标准层", key=["W1"]), ["--layer", "标准层", "--key", "W1"]),
    ("trend-written-steps-residual", "trend",
     dict(layer="标准层", feature="mean", degree=2, grid_step=("8", "12"), residual=True),
     ["--layer", "标准层", "--feature", "mean", "--degree", "2", "--grid-step", "8", "12", "--residual"]),
    ("real-field-twopoint-written", "twopoint", dict(curve="GR", grade=1, layer="McMurray", key=["00-06-07-079-01W5-0"]),
     ["--layer", "McMurray", "--key", "00-06-07-079-01W5-0"]),
    ("real-field-trend-analysed", "trend", dict(curve="NPHI", grade=1, layer="Wabiskaw", analyse_only=True),
     ["--layer", "Wabiskaw", "--analyse-only"]),
    ("trend-window-analysed", "trend",
     dict(window="1600:1650", depth=["W2=1610:1640"], wells=["W1", "W2", "W3", "W4", "W5", "W6", "塔1"],
          bins=12, grid_cells=("20", "25"), analyse_only=True),
     ["--window", "1600:1650", "--depth", "W2=1610:1640", "--wells", "W1,W2,W3,W4,W5,W6,塔1", "--bins", "12",
      "--grid-cells", "20", "25", "--analyse-only"]),
]


def timeless(page):
    return CREATED.sub("", page)


@pytest.mark.parametrize("case_id, method, keywords, options", CASES, ids=[c[0] for c in CASES])
def test_the_report_is_the_command_lines(tmp_path, case_id, method, keywords, options):
    source = REAL_FIELD if case_id.startswith("real-field") else DEMO
    by_cli, by_python = copy_project(source, tmp_path / "by-cli"), copy_project(source, tmp_path / "by-python")
    cli_page, python_page = tmp_path / "cli.html", tmp_path / "python.html"
    keywords = dict(dict(curve="GR", grade=1, result="GR_R"), **keywords)
    common = ["--curve", keywords["curve"], "--grade", keywords["grade"], "--result", "GR_R"]
    cli = run_cli(method, by_cli, *common, *options, "--report", cli_page)
    assert cli.returncode == 0, cli.stderr
    result = getattr(curvestd.Project(by_python), method)(**keywords)
    result.report(python_page)
    expected = timeless(cli_page.read_text(encoding="utf-8").replace(str(by_cli), str(by_python)))
    page = python_page.read_text(encoding="utf-8")
    assert CREATED.search(page)
    assert timeless(page) == expected
    html5lib.HTMLParser(strict=True).parse(page)


@pytest.mark.parametrize("target", ["folder.html", "no-such-folder/report.html"], ids=["a-folder", "no-folder"])
def test_a_report_that_cannot_be_written_raises_with_the_command_lines_words(demo, tmp_path, target):
    (tmp_path / "folder.html").mkdir()
    options = ["--curve", "GR", "--grade", "1", "--layer", "标准层", "--key", "W1", "--analyse-only"]
    cli = run_cli("twopoint", demo, *options, "--report", tmp_path / target)
    assert cli.returncode == 1
    result = curvestd.Project(demo).twopoint(curve="GR", grade=1, layer="标准层", key="W1", analyse_only=True)
    with pytest.raises(curvestd.Error) as refused:
        result.report(tmp_path / target)
    assert str(refused.value) in cli.stderr


def test_a_report_is_made_from_the_run_after_its_project_was_read_again(demo, tmp_path):
    """Undo reads the project again; the report still shows the run, and a name gets .html as the CLI gives it."""
    project = curvestd.Project(demo)
    result = project.twopoint(curve="GR", grade=1, layer="标准层", key="W1", result="GR_R")
    result.report(tmp_path / "before.html")
    project.undo(result.run_id)
    result.report(tmp_path / "after")
    after = (tmp_path / "after.html").read_text(encoding="utf-8")
    assert timeless(after) == timeless((tmp_path / "before.html").read_text(encoding="utf-8"))
    assert "<tr><th>标准化</th><td>已执行</td></tr>" in after
