#!/usr/bin/env python3
"""Writes every stage's generated content: runs each stages/<stage>/content/stage_content.py,
in stage folder order, into one assets folder.

    python3 tools/make_content.py [--out ASSETS]   (default: the repository's assets/)

tools/make_art.sh runs it after the art tools, so --check compares its files too."""
import glob
import runpy
import os
import sys

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, ROOT)

from tools.content.writer import run  # noqa: E402


def stage_scripts():
    return sorted(glob.glob(os.path.join(ROOT, "stages", "*", "content", "stage_content.py")))


def write(out):
    for script in stage_scripts():
        stage = os.path.basename(os.path.dirname(os.path.dirname(script)))
        runpy.run_path(script, run_name=f"stage_content_{stage}")["write"](out)


if __name__ == "__main__":
    run(write, "Writes every stage's waves, stage data and boss content.")
