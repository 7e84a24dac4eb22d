# Each method through Python prints and writes what the command line does with the same
# options; its refusals raise with the command line's words.
import pytest

import curvestd
from conftest import project_files, run_cli

# (test id, method, keyword arguments, the command line's options for the same)
CASES = [
    ("histogram-bins", "histogram", dict(key=["W1"], bins=20), ["--key", "W1", "--bins", "20"]),
    ("histogram-step-min", "histogram", dict(key="W1,W2", step=5, min=20), ["--key", "W1,W2", "--step", "5", "--min", "20"]),
    ("twopoint", "twopoint", dict(key=["W1"], low=5, high=95), ["--key", "W1", "--low", "5", "--high", "95"]),
    ("twopoint-some-corrected", "twopoint", dict(key=["W1"], correct=["W2", "W3"], low=10, high=90),
     ["--key", "W1", "--correct", "W2,W3", "--low", "10", "--high", "90"]),
    ("meanvar-pooled", "meanvar", dict(key=["W1", "塔1"]), ["--key", "W1,塔1"]),
    ("trend-mean-plane", "trend", dict(wells="all", feature="mean", degree=1),
     ["--wells", "all", "--feature", "mean", "--degree", "1"]),
    ("trend-peak-quadric-some", "trend", dict(wells=["W1", "W2", "W3", "W4", "W5", "W6", "塔1"], feature="peak", bins=10, degree=2),
     ["--wells", "W1,W2,W3,W4,W5,W6,塔1", "--feature", "peak", "--bins", "10", "--degree", "2"]),
]

LAYERS = [
    ("layer", dict(layer="标准层"), ["--layer", "标准层"]),
    ("range", dict(range=("馆陶组", "标准层")), ["--range", "馆陶组", "标准层"]),
    ("thick", dict(thick=("标准层", 12)), ["--thick", "标准层", "12"]),
    ("window", dict(window="1600:1650", depth=["W2=1610:1640"]), ["--window", "1600:1650", "--depth", "W2=1610:1640"]),
    ("window-all", dict(window="all"), ["--window", "all"]),
]


def method_call(project, method, keywords):
    return getattr(curvestd.Project(project), method)(**keywords)


@pytest.mark.parametrize("case_id, method, keywords, options", CASES, ids=[c[0] for c in CASES])
def test_writes_what_the_command_line_writes(demo_pair, case_id, method, keywords, options):
    by_cli, by_python = demo_pair
    common = ["--curve", "GR", "--grade", "1", "--layer", "标准层", "--result", "GR_PY", "--json"]
    cli = run_cli(method, by_cli, *common, *options)
    assert cli.returncode == 0, cli.stderr
    result = method_call(by_python, method, dict(curve="GR", grade=1, layer="标准层", result="GR_PY", **keywords))
    assert result.to_json() == cli.stdout
    assert project_files(by_python) == project_files(by_cli)
    assert result.run_id and result.run_id in [run["id"] for run in curvestd.Project(by_python).runs()]
    assert sorted(result.written) == sorted(row["well"] for row in result.rows if row["written"])
    assert result.summary.startswith(f"{len(result.written)}口井已写入 GR_PY")


@pytest.mark.parametrize("layer_id, layer, options", LAYERS, ids=[c[0] for c in LAYERS])
@pytest.mark.parametrize("method, keywords, method_options",
                         [("twopoint", dict(key=["W1"]), ["--key", "W1"]), ("trend", {}, [])], ids=["twopoint", "trend"])
def test_analyses_every_standard_layer_as_the_command_line(demo, layer_id, layer, options, method, keywords, method_options):
    cli = run_cli(method, demo, "--curve", "GR", "--grade", "1", "--analyse-only", "--json", *options, *method_options)
    assert cli.returncode == 0, cli.stderr
    result = method_call(demo, method, dict(curve="GR", grade=1, analyse_only=True, **layer, **keywords))
    assert result.to_json() == cli.stdout
    assert result.run_id is None and result.written == [] and result.not_written == {}


def test_defaults_are_the_command_lines(demo):
    """Without curve, grade or result name: the first curve type, the last grade, the proposed name."""
    cli = run_cli("histogram", demo, "--layer", "标准层上段", "--key", "W1", "--analyse-only", "--json")
    assert cli.returncode == 0, cli.stderr
    result = curvestd.Project(demo).histogram(layer="标准层上段", key="W1", analyse_only=True)
    assert result.to_json() == cli.stdout
    assert result.result == "AC_标准化"


def test_result_holds_the_table_fit_and_qc(demo):
    result = curvestd.Project(demo).trend(curve="GR", grade=1, layer="标准层", degree=2, analyse_only=True)
    assert result.fit is not None and 0 <= result.r2 <= 1
    assert {row["well"] for row in result.rows} == {well["name"] for well in curvestd.Project(demo).wells}
    assert all(row["role"] in ("selected", None) for row in result.rows)
    qc = result.qc
    assert qc["spread"]["before"] is not None and len(qc["wells"]) > 0
    assert result.advice["recommended_degree"] in [d["degree"] for d in result.advice["degrees"]]
    assert [w["name"] for w in result.advice["wells"]] == [w["name"] for w in qc["wells"]]
    assert set(qc["wells"][0]) == {"name", "before", "after"}
    pandas = pytest.importorskip("pandas")
    assert isinstance(result.table, pandas.DataFrame)
    assert list(result.table["well"]) == [row["well"] for row in result.rows]


def test_not_written_names_each_well_with_its_reason(demo):
    result = curvestd.Project(demo).histogram(curve="GR", grade=1, layer="标准层", key=["W1"], result="GR_WHY",
                                              depth=["W4=1700:1600"])
    assert result.not_written["W4"] == "起始深度大于终止深度"
    assert "W4" not in result.written and "W1" in result.written
    assert all(reason for reason in result.not_written.values())


def test_an_existing_result_name_is_written_over_only_with_yes(demo):
    project = curvestd.Project(demo)
    first = project.histogram(curve="GR", grade=1, layer="标准层", key=["W1"], result="GR_TWICE")
    files = project_files(demo)
    with pytest.raises(curvestd.Error) as refused:
        project.histogram(curve="GR", grade=1, layer="标准层", key=["W2"], result="GR_TWICE")
    assert project_files(demo) == files
    second = project.histogram(curve="GR", grade=1, layer="标准层", key=["W2"], result="GR_TWICE", yes=True)
    assert second.run_id != first.run_id and second.written
    cli = run_cli("histogram", demo, "--curve", "GR", "--grade", "1", "--layer", "标准层", "--key", "W2",
                  "--result", "GR_TWICE")
    assert str(refused.value) in cli.stderr


# (test id, method, keyword arguments, the command line's options for the same)
ERRORS = [
    ("no-such-well", "histogram", dict(layer="标准层", key=["W99"]), ["--layer", "标准层", "--key", "W99"]),
    ("no-such-corrected-well", "twopoint", dict(layer="标准层", key=["W1"], correct=["X"]),
     ["--layer", "标准层", "--key", "W1", "--correct", "X"]),
    ("no-key-well", "histogram", dict(layer="标准层", key=" , "), ["--layer", "标准层", "--key", " , "]),
    ("no-such-curve", "histogram", dict(curve="NOPE", layer="标准层", key="W1"), ["--curve", "NOPE", "--layer", "标准层", "--key", "W1"]),
    ("bad-grade", "histogram", dict(grade="六级", layer="标准层", key="W1"), ["--grade", "六级", "--layer", "标准层", "--key", "W1"]),
    ("grade-without-strata", "histogram", dict(grade=4, layer="标准层", key="W1"), ["--grade", "4", "--layer", "标准层", "--key", "W1"]),
    ("layer-not-in-grade", "histogram", dict(grade=1, layer="东一段", key="W1"), ["--grade", "1", "--layer", "东一段", "--key", "W1"]),
    ("range-upside-down", "histogram", dict(grade=1, range=("标准层", "馆陶组"), key="W1"),
     ["--grade", "1", "--range", "标准层", "馆陶组", "--key", "W1"]),
    ("range-no-stratum", "histogram", dict(grade=1, range=("无", "标准层"), key="W1"),
     ["--grade", "1", "--range", "无", "标准层", "--key", "W1"]),
    ("thick-not-number", "histogram", dict(grade=1, thick=("标准层", "x"), key="W1"),
     ["--grade", "1", "--thick", "标准层", "x", "--key", "W1"]),
    ("thick-zero", "histogram", dict(grade=1, thick=("标准层", 0), key="W1"),
     ["--grade", "1", "--thick", "标准层", "0", "--key", "W1"]),
    ("window-form", "histogram", dict(window="1600-1650", key="W1"), ["--window", "1600-1650", "--key", "W1"]),
    ("depth-form", "histogram", dict(layer="标准层", depth=["W1:1600"], key="W1"), ["--layer", "标准层", "--depth", "W1:1600", "--key", "W1"]),
    ("depth-no-depths", "histogram", dict(layer="标准层", depth=["W1=a:b"], key="W1"), ["--layer", "标准层", "--depth", "W1=a:b", "--key", "W1"]),
    ("depth-no-layer", "histogram", dict(layer="标准层", depth=["Fang-2=1600:1650"], key="W1"),
     ["--layer", "标准层", "--depth", "Fang-2=1600:1650", "--key", "W1"]),
    ("trend-no-wells", "trend", dict(layer="标准层", wells=""), ["--layer", "标准层", "--wells", ""]),
    ("trend-degree", "trend", dict(layer="标准层", degree=11), None),
    ("bins-out-of-range", "histogram", dict(grade=1, layer="标准层", key="W1", bins=1), ["--grade", "1", "--layer", "标准层", "--key", "W1", "--bins", "1"]),
    ("low-above-high", "twopoint", dict(grade=1, layer="标准层", key="W1", low=95, high=5),
     ["--grade", "1", "--layer", "标准层", "--key", "W1", "--low", "95", "--high", "5"]),
    ("bad-result-name", "histogram", dict(grade=1, layer="标准层", key="W1", result="DEPT"),
     ["--grade", "1", "--layer", "标准层", "--key", "W1", "--result", "DEPT"]),
    ("key-wells-cannot-serve", "histogram", dict(grade=1, layer="标准层", key="W1", depth=["W1=9000:9100"]),
     ["--grade", "1", "--layer", "标准层", "--key", "W1", "--depth", "W1=9000:9100"]),
    ("thick-too-long", "histogram", dict(grade=1, thick=("标准层", "12.345"), key="W1"),
     ["--grade", "1", "--thick", "标准层", "12.345", "--key", "W1"]),
]


@pytest.mark.parametrize("case_id, method, keywords, options", ERRORS, ids=[c[0] for c in ERRORS])
def test_refusals_raise_with_the_command_lines_words(demo, case_id, method, keywords, options):
    files = project_files(demo)
    with pytest.raises(curvestd.Error) as raised:
        method_call(demo, method, keywords)
    assert project_files(demo) == files
    if options is None:
        return  # the command line's own parser refuses this one before the run
    cli = run_cli(method, demo, *options)
    assert cli.returncode != 0
    assert str(raised.value), "a refusal says why"
    assert str(raised.value) in cli.stderr, cli.stderr
    # A usage error for what the command line calls one (exit 2), an error otherwise.
    assert isinstance(raised.value, curvestd.UsageError) == (cli.returncode == 2)


def test_keyword_rules(demo):
    project = curvestd.Project(demo)
    for keywords in (dict(layer="标准层", key="W1", colour=1), dict(layer="标准层", window="all", key="W1"),
                     dict(layer="标准层", key="W1", bins=10, step=2), dict(range="标准层", key="W1")):
        with pytest.raises(curvestd.UsageError):
            project.histogram(**keywords)
    with pytest.raises(curvestd.UsageError):
        project.trend(layer="标准层", feature="median")
    for bins in ("10", 2.5, True, 2**40):
        with pytest.raises(curvestd.UsageError, match="bins"):
            project.histogram(layer="标准层", key="W1", bins=bins)
    with pytest.raises(curvestd.UsageError):
        project.histogram(layer="标准层", key="W1", low=5)  # the two-point method's
