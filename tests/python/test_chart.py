# The chart of a key-well method through Python: the picture the command line's --chart
# saves, and after correction the one its QC report shows.
import base64
import re

import struct

import pytest

import curvestd
from conftest import run_cli

CHARTS = [
    ("histogram", dict(key="W1"), ["--key", "W1"], "chart.png"),
    ("meanvar-bars", dict(key="W1,W2", bars=True), ["--key", "W1,W2", "--bars"], "chart.bmp"),
    ("twopoint", dict(key="W1", low=10, high=90), ["--key", "W1", "--low", "10", "--high", "90"], "chart.png"),
]


def png_without_resolution(data):
    """The PNG's chunks but its resolution (pHYs): the report's pictures carry a fixed one."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind != b"pHYs":
            chunks.append(data[at:at + 12 + length])
        at += 12 + length
    return b"".join(chunks)


@pytest.mark.parametrize("case_id, keywords, options, name", CHARTS, ids=[c[0] for c in CHARTS])
def test_the_chart_is_the_command_lines(tmp_path, demo, case_id, keywords, options, name):
    method = case_id.split("-")[0]
    by_cli = tmp_path / ("cli-" + name)
    cli = run_cli(method, demo, "--curve", "GR", "--grade", "1", "--layer", "标准层", "--analyse-only",
                  "--chart", by_cli, *options)
    assert cli.returncode == 0, cli.stderr
    result = getattr(curvestd.Project(demo), method)(curve="GR", grade=1, layer="标准层", analyse_only=True, **keywords)
    result.chart(tmp_path / name)
    assert (tmp_path / name).read_bytes() == by_cli.read_bytes()


def test_the_chart_after_correction_is_the_reports(tmp_path, demo):
    report = tmp_path / "report.html"
    cli = run_cli("histogram", demo, "--curve", "GR", "--grade", "1", "--layer", "标准层", "--key", "W1",
                  "--analyse-only", "--report", report)
    assert cli.returncode == 0, cli.stderr
    pictures = re.findall(r"data:image/png;base64,([A-Za-z0-9+/=]+)", report.read_text(encoding="utf-8"))
    result = curvestd.Project(demo).histogram(curve="GR", grade=1, layer="标准层", key="W1", analyse_only=True)
    result.chart(tmp_path / "after.png", after=True)
    assert png_without_resolution((tmp_path / "after.png").read_bytes()) == png_without_resolution(
        base64.b64decode(pictures[1]))


def test_chart_refusals(tmp_path, demo):
    project = curvestd.Project(demo)
    result = project.histogram(curve="GR", grade=1, layer="标准层", key="W1", analyse_only=True)
    with pytest.raises(curvestd.UsageError, match="chart.gif"):
        result.chart(tmp_path / "chart.gif")
    with pytest.raises(curvestd.Error):
        result.chart(tmp_path / "no-folder" / "chart.png")
    assert not list(tmp_path.glob("*.png"))
    with pytest.raises(curvestd.UsageError):
        project.trend(curve="GR", grade=1, layer="标准层", grid_cells=(20, 20), grid_step=(12, 12))


# (test id, keyword arguments, the command line's options for the same, picture, world file)
MAPS = [
    ("default-png", {}, [], "map.png", "map.pgw"),
    ("cells-residual-bmp", dict(grid_cells=(20, 15), residual=True), ["--grid-cells", "20", "15", "--residual"],
     "map.bmp", "map.bpw"),
    ("steps-png", dict(grid_step=(12, 14)), ["--grid-step", "12", "14"], "map.png", "map.pgw"),
]


@pytest.mark.parametrize("case_id, keywords, options, name, world", MAPS, ids=[c[0] for c in MAPS])
def test_the_trend_map_and_its_world_file_are_the_command_lines(tmp_path, demo, case_id, keywords, options, name, world):
    by_cli = tmp_path / "cli"
    by_cli.mkdir()
    cli = run_cli("trend", demo, "--curve", "GR", "--grade", "1", "--layer", "标准层", "--degree", "2", "--analyse-only",
                  "--chart", by_cli / name, *options)
    assert cli.returncode == 0, cli.stderr
    result = curvestd.Project(demo).trend(curve="GR", grade=1, layer="标准层", degree=2, analyse_only=True, **keywords)
    result.chart(tmp_path / name)
    assert (tmp_path / name).read_bytes() == (by_cli / name).read_bytes()
    assert (tmp_path / world).read_text() == (by_cli / world).read_text()
    result.chart(tmp_path / ("after-" + name), after=True)
    assert (tmp_path / ("after-" + name)).read_bytes() != (tmp_path / name).read_bytes()
