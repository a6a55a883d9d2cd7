#!/usr/bin/env python3
"""Content of Gorrim, the boss that no stage sends: its animator, body template, one life
holder on Normal with its card first and its non-spell after it, the card's barrage, and the
test stage data that names it (assets/_StageDatas/StageDataGorrimTest): no waves, Gorrim as
the final boss. It has no art of its own and wears Oyla's sheet.

    python3 stages/unused/content/stage_content.py [--out ASSETS]

tools/make_content.py (and so tools/make_art.sh) runs it with every stage."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

from tools.content.bosses import BossFights, boss_body, boss_sprite  # noqa: E402
from tools.content.patterns import ring_spin  # noqa: E402
from tools.content.records import boss_profile, clip_state  # noqa: E402
from tools.content.stage_data import boss, stage_data  # noqa: E402
from tools.content.writer import run  # noqa: E402

SHEET = "Sprites/Boss/oyla"
FOLDER = "Barrages/Unused"
TEST_STAGE = "_StageDatas/StageDataGorrimTest"
# The card has no time limit; the non-spell after it is never reached.
LIVES = {"N": [["Boss_Gorrim_SC01"], ["Boss_Gorrim_NSC01"]]}
TIMING = {"Boss_Gorrim_SC01": (3600, 110), "Boss_Gorrim_NSC01": (1800, 1)}
GORRIM = BossFights(timing=TIMING, pilot_rate=20.4, hp_scale={"N": 1.0}, drops=[[(1, 8), (0, 8)]],
                    barrage_folder=FOLDER, sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
                    sc_start="Prefabs/Effect/SpellCard/eff_sc_start_oyla")
WHITE, VIOLET = 7, 6


def animator():
    """Every pose its own state, as Gorrim's poses ask: a lean in, held, and back; a bow, held, and back."""
    f = [f"oyla_idle_{i}" for i in range(4)]
    return {"$type": "AnimatorController", "defaultState": "idle", "states": [
        clip_state("idle", SHEET, f, 6, True),
        clip_state("move_begin", SHEET, ["oyla_move_right_0", "oyla_move_right_1"], 10, False, 0.2, "move_stay"),
        clip_state("move_stay", SHEET, ["oyla_move_right_1"], 12, True),
        clip_state("move_end", SHEET, ["oyla_move_right_0", "oyla_idle_0"], 10, False, 0.2, "idle"),
        clip_state("attack_begin", SHEET, ["oyla_attack_0", "oyla_attack_1"], 8, False, 0.25, "attack_stay"),
        clip_state("attack_stay", SHEET, ["oyla_attack_1"], 8, True),
        clip_state("attack_end", SHEET, ["oyla_attack_1", "oyla_attack_0"], 8, False, 0.25, "idle")]}


def write(out):
    out.dump("Anim/Boss/gorrim", animator())
    sprite = boss_sprite(SHEET, "oyla_idle_0", "Anim/Boss/gorrim")
    out.dump("Prefabs/Boss/Boss_Gorrim", boss_body(out, "Boss_Gorrim", "Boss_Gorrim", "", ("boss_sc_circle",), sprite,
                                                   {"m_StartPosition": [0, 260], "startMoveSpeed": 6}))
    GORRIM.write_lives(out, (("Gorrim", LIVES),), "N")
    out.dump(GORRIM.barrage_path("Boss_Gorrim_SC01", "N"), boss_profile(
        "Gorrim card: two rings turning against each other",
        [ring_spin(12, 1.6, 20, 7, 4, WHITE, "ring_left"), ring_spin(12, 1.6, 20, -7, 4, VIOLET, "ring_right")]))
    out.dump(GORRIM.barrage_path("Boss_Gorrim_NSC01", "N"), boss_profile("Gorrim non-spell: nothing", []))
    out.dump(TEST_STAGE, stage_data([], boss("", "", 0), boss("Prefabs/Boss/Boss_Gorrim", "Prefabs/Boss/Gorrim_Lifes_N", 60),
                                    "", "", "", 0, "", ""))


if __name__ == "__main__":
    run(write, "Writes Gorrim's content and the test stage data that names it.")
