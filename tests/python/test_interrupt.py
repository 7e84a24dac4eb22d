# Ctrl+C while a method writes: the pass stops between wells, every log is whole, and the
# KeyboardInterrupt carries what was written.
import json
import os
import signal
import subprocess
import sys
import time

from conftest import BUILD, run_cli

WELLS = 200
CHILD = """
import json, sys
sys.path.insert(0, sys.argv[2])
import curvestd
project = curvestd.Project(sys.argv[1], jobs=1)
print("ready", flush=True)
try:
    project.histogram(curve="GR", key="W1", grade=1, layer="明化镇组")
    print(json.dumps({"interrupted": False}))
except KeyboardInterrupt as stop:
    print(json.dumps({"interrupted": True, "written": stop.result.written, "summary": str(stop),
                      "run_id": stop.result.run_id}))
"""


def snapshot(folder):
    return {name: (folder / name).read_bytes() for name in os.listdir(folder)}


def test_ctrl_c_stops_between_wells(tmp_path):
    project = tmp_path / "project"
    made = run_cli("make-demo", project, "--wells", WELLS, "--samples", 400, "--seed", 5)
    assert made.returncode == 0, made.stderr
    logs = project / "logs"
    before = snapshot(logs)
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(project), str(BUILD / "python")],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert child.stdout.readline().strip() == "ready"
    times = {name: (logs / name).stat().st_mtime_ns for name in before}
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and all(
            (logs / name).stat().st_mtime_ns == times[name] for name in before if (logs / name).exists()):
        pass
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=120)
    assert child.returncode == 0, err
    shown = json.loads(out)
    assert shown["interrupted"], "the run was not stopped"
    after = snapshot(logs)
    assert set(after) == set(before), "a temporary file was left behind"
    written = [name for name in after if after[name] != before[name]]
    assert all(b"GR_\xe6\xa0\x87\xe5\x87\x86\xe5\x8c\x96" in after[name] for name in written)  # GR_标准化
    assert 1 <= len(written) < WELLS - 1
    assert len(shown["written"]) == len(written)
    assert shown["run_id"]
