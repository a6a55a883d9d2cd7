"""Writes content JSON under an assets folder, and the command line every stage script shares."""

import argparse
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Out:
    """An assets folder to write into. Reads look there first, then in the
    repository's assets: the art tools write the boss parts a stage copies,
    so a fresh folder holds them only when the art was made into it first."""

    def __init__(self, folder=None):
        self.folder = folder or os.path.join(ROOT, "assets")

    def dump(self, path, doc):
        file = os.path.join(self.folder, f"{path}.json")
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=2, ensure_ascii=False)
            f.write("\n")

    def read(self, path):
        for base in (self.folder, os.path.join(ROOT, "assets")):
            file = os.path.join(base, f"{path}.json")
            if os.path.exists(file):
                with open(file, encoding="utf-8") as f:
                    return json.load(f)
        raise FileNotFoundError(f"{path}.json is in neither {self.folder} nor the repository's assets")


def run(write, description):
    """The command line of a stage script: write(Out) into --out (default: the repository's assets)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", help="assets folder to write into (default: the repository's assets/)")
    write(Out(parser.parse_args().out))
