# The package under test is the build's: CURVESTD_BUILD names the build folder (default
# build/release); its python/ holds the module and bin/ the command line it is held to.
import os
import pathlib
import shutil
import subprocess
import sys

import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("CURVESTD_BUILD", SOURCE / "build" / "release"))
sys.path.insert(0, str(BUILD / "python"))
CLI = BUILD / "bin" / "curvestd"
DEMO = SOURCE / "demo" / "field"
REAL_FIELD = SOURCE / "tests" / "data" / "projects" / "real-field"  # the repository's copy of the real field


def copy_project(source, target):
    shutil.copytree(source, target)
    return target


@pytest.fixture
def demo(tmp_path):
    """A fresh copy of the demo field."""
    return copy_project(DEMO, tmp_path / "field")


@pytest.fixture
def demo_pair(tmp_path):
    """Two fresh copies of the demo field: one for the command line, one for Python."""
    return copy_project(DEMO, tmp_path / "by-cli"), copy_project(DEMO, tmp_path / "by-python")


def run_cli(*arguments):
    """The command line in Chinese, as the package speaks by default."""
    environment = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG")}
    return subprocess.run([str(CLI), *map(str, arguments)], capture_output=True, text=True, env=environment)


def project_files(project):
    """Every file of a project but the run records and backups, by its relative name."""
    files = {}
    for path in sorted(pathlib.Path(project).rglob("*")):
        relative = path.relative_to(project).as_posix()
        if path.is_file() and not relative.startswith(".") and relative != "runs.jsonl":
            files[relative] = path.read_bytes()
    return files
