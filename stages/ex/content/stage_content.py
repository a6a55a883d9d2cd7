#!/usr/bin/env python3
"""The Extra stage's content: the waves of paper cranes and haze moths in the
hermit's garden (assets/Barrages/StEx/), the stage data of its one difficulty
(assets/_StageDatas/StageDataEx), Talvin drawn into the haze as the mid-boss
(her body, life holder, life profile and a barrage for each of her three
cards) and, through odra_content, Odra's fight.

    python3 stages/ex/content/stage_content.py [--out ASSETS]

tools/make_content.py (and so tools/make_art.sh) runs it with every other stage."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)

import odra_content  # noqa: E402
from tools.content.bosses import BossFights, stage_boss_body  # noqa: E402
from tools.content.patterns import aimed, hovering_enemy, pause_and_aim, rain, ring_spin  # noqa: E402
from tools.content.records import (EXTRA, boss_profile, bullet, cond, enemy_record, event, group,  # noqa: E402
                                   profile)
from tools.content.stage_data import boss, stage_data, stage_data_path, write_waves  # noqa: E402
from tools.content.writer import run  # noqa: E402

WAVES = "Barrages/StEx"
# Paper cranes and the haze moths of the garden (stage 2's moth is another).
CRANE = "Prefabs/Enemy/enemy_crane"
MOTH = "Prefabs/Enemy/enemy_hazemoth"

# Bullet shapes, and colours that read over the violet dusk: pale and warm,
# never the violet and deep blue of the haze itself.
SCALE, DOT, RICE, SMALL_RICE, TALISMAN, CRYSTAL, STAR, ORB, MID_ORB, BIG_ORB, GLOW, RING, BUTTERFLY, KNIFE = (
    1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 16, 18)
RED, ORANGE, YELLOW, GREEN, CYAN, WHITE = 0, 1, 2, 3, 4, 7


def bind(src, sub):
    return {"srcIndex": src, "subIndex": sub, "isDeepBind": True}


def shooter(name, start, duration, n, interval, width, degree, b):
    """The emitter an enemy carries: n bullets `width` degrees wide around `degree`."""
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": duration,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": str(width), "emitDegree": degree, "playShootSound": True, "bullet": b}


def turning(desc, degrees, every):
    """An emitter group: the emit angle turns `degrees` every `every` steps."""
    return group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(degrees), "changeTime": 1})],
                 loop=every, inc=every, desc=desc)


def flock(name, x, y, degree, start, count, every, speed, hp=24, template=CRANE):
    """Cranes (or moths) coming one after another from (x, y) toward `degree`."""
    return {"name": name, "posX": x, "posY": y, "layerIndex": 0, "start": start, "duration": count * every,
            "emitPosX": "self+-8", "emitPosY": "self", "emitDirCount": "1", "emitInterval": str(every),
            "emitRange": "0", "emitDegree": degree,
            "bullet": enemy_record(hp, 700, [{"type": 1, "count": "1"}], speed, None, template)}


def wave_crane_lines(rank, start):
    """Paper cranes gliding down from each upper corner in a line, each loosing three-way needles at the
    player and a second pair a beat later."""
    emitters, binds = [], []
    for i, (x, degree) in enumerate(((-175, "58"), (175, "122"))):
        emitters.append(flock(f"cranes_{i}", x, 215, degree, start + 90 * i, 12, 14, 2.0))
        emitters.append(shooter(f"crane_needles_{i}", 16, 200, 3, 34, 18, "player", bullet(RICE, WHITE, 3.2)))
        emitters.append(shooter(f"crane_pair_{i}", 30, 200, 2, 34, 40, "player", bullet(SMALL_RICE, YELLOW, 2.4)))
        binds += [bind(3 * i, 3 * i + 1), bind(3 * i, 3 * i + 2)]
    return profile("Extra: paper cranes gliding down from each upper corner, loosing needles at the player",
                   emitters, binds)


def haze_ring(name, start, n, interval, colour):
    """A ring from a moth whose dots sink into a hush in the haze and then come on again."""
    hush = group([event([cond(1, 0, 24)], {"type": 1, "targetValue": "0.3", "changeTime": 20}),
                  event([cond(1, 0, 70)], {"type": 1, "targetValue": "2.2", "changeTime": 40})])
    return shooter(name, start, 260, n, interval, 360, "0+-180",
                   bullet(DOT, colour, 2.4, {"eventGroups": [hush]}))


def wave_haze_moths(rank, start, count=18):
    """Haze moths drifting down all across the top, each letting out rings that hush and come on again."""
    swarm = {"name": "haze_moths", "posX": 0, "posY": 220, "layerIndex": 0, "start": start, "duration": count * 20,
             "emitPosX": "self+-175", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "20",
             "emitRange": "0", "emitDegree": "90+-15",
             "bullet": enemy_record(30, 700, [{"type": 1, "count": "1"}], 1.2, None, MOTH)}
    return profile("Extra: haze moths drifting down across the top, letting out rings that hush and come on",
                   [swarm, haze_ring("moth_rings", 20, 14, 90, YELLOW)], [bind(0, 1)])


def wave_crane_cross(rank, start):
    """Cranes crossing level from both sides at two heights, each loosing a stream of knives at the player,
    while a third flock dives through the middle."""
    emitters, binds = [], []
    for i, (x, y, degree) in enumerate(((-200, 170, "4"), (200, 110, "176"))):
        emitters.append(flock(f"cross_cranes_{i}", x, y, degree, start + 70 * i, 10, 22, 2.2))
        emitters.append(shooter(f"cross_knives_{i}", 20, 80, 2, 10, 16, "player", bullet(KNIFE, CYAN, 3.4)))
        binds.append(bind(2 * i, 2 * i + 1))
    dive = flock("diving_cranes", 0, 225, "90+-25", start + 260, 8, 26, 2.6)
    emitters += [dive, shooter("dive_burst", 12, 1, 10, 1, 360, "player", bullet(SCALE, RED, 2.0))]
    binds.append(bind(4, 5))
    return profile("Extra: cranes crossing level from both sides with streams of knives, and a diving flock",
                   emitters, binds)


def great_moth(x, y_stop, start, hp, name, stay):
    """A great moth that hovers at about `y_stop` for `stay` steps, then rises away."""
    return hovering_enemy(name, x, y_stop, start, hp, stay, MOTH, 1200,
                          [{"type": 0, "count": "6"}, {"type": 1, "count": "6"}], "1.0", "300")


def wave_great_moths(rank, start):
    """Two great moths hold the garden path, each beating out two spirals of butterflies turned against each
    other, with aimed glows between."""
    emitters, binds = [], []
    for i, x in enumerate((-95, 95)):
        emitters.append(great_moth(x, 140, start + 30 * i, 600, f"great_moth_{i}", 420))
        owner = len(emitters) - 1
        for j, (turn, colour) in enumerate(((17, WHITE), (-17, YELLOW))):
            wing = shooter(f"wings_{i}_{j}", 80 + 7 * j, 400, 4, 14, 360, str(45 * j), bullet(BUTTERFLY, colour, 1.6))
            wing["playShootSound"] = j == 0
            wing["eventGroups"] = [turning("beat the wings", turn, 14)]
            binds.append(bind(owner, len(emitters)))
            emitters.append(wing)
        binds.append(bind(owner, len(emitters)))
        emitters.append(shooter(f"moth_eye_{i}", 120 + 40 * i, 360, 3, 80, 30, "player", bullet(GLOW, RED, 2.2)))
    return profile("Extra: two great moths on the path, spirals of butterflies turned against each other and "
                   "aimed glows", emitters, binds)


def wave_crane_swoop(rank, start):
    """Cranes swooping down from the top in a wide spread; their needles stop in the air, turn to the player
    and dart off together."""
    swoop = flock("swooping_cranes", 0, 225, "90+-50", start, 16, 16, 2.3)
    swoop["emitPosX"] = "self+-150"
    darts = shooter("crane_darts", 20, 160, 8, 45, 360, "0+-180",
                    bullet(RICE, GREEN, 2.6, {"eventGroups": [pause_and_aim(3.3, 20, 15, 60, 20)]}))
    return profile("Extra: cranes swooping down in a wide spread, their needles stopping and darting at the player",
                   [swoop, darts], [bind(0, 1)])


def wave_thousand_cranes(rank, start):
    """A great crane unfolds in the middle: rings of talismans turning each volley and aimed fans of knives,
    while small cranes come down the edges."""
    great = {"name": "great_crane", "posX": 0, "posY": 250, "layerIndex": 0, "start": start, "duration": 1,
             "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1", "emitRange": "0",
             "emitDegree": "90",
             "bullet": enemy_record(900, 1100, [{"type": 0, "count": "8"}, {"type": 1, "count": "6"},
                                                {"type": 2, "count": "1"}], 1.6,
                                    {"eventGroups": [group([
                                        event([cond(1, 0, 50)], {"type": 1, "targetValue": "0", "changeTime": 25}),
                                        event([cond(1, 0, 560)], {"type": 2, "targetValue": "270", "changeTime": 1}),
                                        event([cond(1, 0, 560)], {"type": 1, "targetValue": "1.0",
                                                                  "changeTime": 40})])],
                                     "destroyOnOutsideProtectTime": "300"}, CRANE)}
    ring = ring_spin(20, 1.7, 34, 9, TALISMAN, WHITE, "folded_ring")
    ring.update({"start": 70, "duration": 480})
    knives = aimed(5, 3.0, 60, 44, KNIFE, RED, "crane_knives", 110)
    knives["duration"] = 440
    edges = [flock(f"edge_cranes_{i}", x, 225, "90", start + 120, 9, 40, 2.4) for i, x in enumerate((-170, 170))]
    edge_shots = [shooter(f"edge_needles_{i}", 20, 120, 2, 30, 12, "player", bullet(SMALL_RICE, YELLOW, 3.0))
                  for i in range(2)]
    return profile("Extra: a great crane's turning rings of talismans and aimed knives, small cranes down the "
                   "edges", [great, ring, knives, edges[0], edge_shots[0], edges[1], edge_shots[1]],
                   [bind(0, 1), bind(0, 2), bind(3, 4), bind(5, 6)])


# Talvin's cards: one a life, in order.
MID_ATTACKS = {EXTRA: [["Boss_Talvin_M_SC01"], ["Boss_Talvin_M_SC02"], ["Boss_Talvin_M_SC03"]]}
# Time limit in steps and the step its barrage comes.
TIMING = {"Boss_Talvin_M_SC01": (1800, 120), "Boss_Talvin_M_SC02": (1800, 120), "Boss_Talvin_M_SC03": (2100, 120)}
# Velda's damage a step at power 4 from under the boss (the balance test's
# pilot), as on the main stages; the hit points bring each card down at
# about 60 % of its limit, so the slowest pilot still brings it down in time.
PILOT_RATE = 20.4
TALVIN = BossFights(timing=TIMING, pilot_rate=PILOT_RATE, hp_scale={EXTRA: 1.0}, share=0.6,
                    drops=[[(1, 10), (0, 10)], [(1, 10), (0, 12), (3, 1)], [(0, 16), (3, 1)]],
                    barrage_folder=f"{WAVES}/Boss", sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
                    sc_start="Prefabs/Effect/SpellCard/eff_sc_start_talvin")


def stepping(step_every, stop_at, go_at, speed):
    """A bullet's events: every `step_every` steps it halts at `stop_at` and sets off again at `go_at`, so a
    ring climbs out in terraces."""
    return group([event([cond(1, 0, stop_at)], {"type": 1, "targetValue": "0", "changeTime": 6}),
                  event([cond(1, 0, go_at)], {"type": 1, "targetValue": str(speed), "changeTime": 8})],
                 loop=step_every, inc=step_every, desc="halt and go on again")


def talvin_barrage(cls):
    if cls == "Boss_Talvin_M_SC01":
        # The shrine steps: rings of scales that halt and go on together, so each ring climbs out in terraces,
        # two rings a beat apart turned against each other; dusk light falls slowly through them from the top,
        # and an aimed fan keeps the player moving between the terraces.
        steps = []
        for i, (turn, colour) in enumerate(((7, WHITE), (-7, CYAN))):
            r = ring_spin(30, 2.4, 46, turn, SCALE, colour, f"shrine_steps_{i}")
            r["start"] = 1 + 23 * i
            r["bullet"]["eventGroups"] = [stepping(44, 20, 32, 2.4)]
            steps.append(r)
        dusk = rain(3, 1.1, 10, 190, 100, DOT, YELLOW, "dusk_light", start=40, fall=90, sway=12, from_above=True)
        fan = aimed(5, 3.0, 100, 50, RICE, RED, "dusk_fan", 70)
        return boss_profile("Talvin card ex-m-1, Haze「Violet Dusk on the Shrine Steps」: rings that climb out "
                               "in terraces, dusk light falling through them and an aimed fan", steps + [dusk, fan])
    if cls == "Boss_Talvin_M_SC02":
        # Lanterns drifting in the fog: great glows cast out below her slow to a drift and each sheds small
        # aimed lights as it floats; rings of fog roll out from her between them.
        drift = group([event([cond(1, 0, 15)], {"type": 1, "targetValue": "0.35", "changeTime": 45}),
                       event([cond(1, 0, 60)], {"type": 2, "actionType": 1, "targetValue": "0+-40",
                                                "changeTime": 120})])
        lanterns = {"name": "drifting_lanterns", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1,
                    "duration": 100000, "emitPosX": "self", "emitPosY": "self", "emitDirCount": "2",
                    "emitInterval": "40", "emitRange": "150", "emitDegree": "90+-20", "playShootSound": True,
                    "bullet": bullet(GLOW, ORANGE, 2.6, {"lifeTime": "420", "eventGroups": [drift]})}
        light = {"name": "lantern_light", "posX": 0, "posY": 0, "layerIndex": 0, "start": 40, "duration": 100000,
                 "emitPosX": "self", "emitPosY": "self", "emitDirCount": "3", "emitInterval": "44",
                 "emitRange": "24", "emitDegree": "player", "playShootSound": False,
                 "bullet": bullet(DOT, YELLOW, 1.9)}
        fog = ring_spin(32, 1.3, 72, 6, ORB, WHITE, "rolling_fog")
        fog["start"] = 30
        return {"$type": "BarrageProfile",
                "description": "Talvin card ex-m-2, Haze「Lanterns Drifting in the Fog」: great lanterns that drift "
                               "and shed aimed lights, and rolling rings of fog",
                "emitters": [lanterns, light, fog], "emitterBinds": [bind(0, 1)],
                "layers": [{"duration": 100000, "loopCount": 1}]}
    if cls == "Boss_Talvin_M_SC03":
        # The path folds upon itself: two arms of rice sweep round against each other, and every needle turns
        # back on its way, so the path they lay folds over into a lattice; slow orbs aimed at the player are the
        # one thing in it not an illusion.
        arms = []
        for i, (turn, fold, colour) in enumerate(((11, 150, WHITE), (-11, -150, YELLOW))):
            folding = group([event([cond(1, 0, 40)], {"type": 2, "actionType": 1, "targetValue": str(fold),
                                                      "changeTime": 40})])
            arm = {"name": f"folding_path_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1 + 2 * i,
                   "duration": 100000, "emitPosX": "self", "emitPosY": "self", "emitDirCount": "4",
                   "emitInterval": "5", "emitRange": "270", "emitDegree": str(90 * i), "playShootSound": i == 0,
                   "eventGroups": [turning("sweep the arm", turn, 5)],
                   "bullet": bullet(RICE, colour, 2.5, {"eventGroups": [folding]})}
            arms.append(arm)
        truth = aimed(12, 1.4, 110, 360, BIG_ORB, RED, "true_orbs", 60)
        return boss_profile("Talvin card ex-m-3, Illusion「The Path That Folds upon Itself」: two sweeping arms "
                               "whose needles fold back into a lattice, and slow aimed orbs", arms + [truth])
    raise KeyError(cls)


def mid_boss_latest_end():
    """Steps from Talvin's arrival to her vanishing when every card runs out of time: her first card on her
    105th step, each next one 100 steps after the one before ends, the big end effect at once."""
    attacks = [c for life in MID_ATTACKS[EXTRA] for c in life]
    return 105 + sum(TIMING[c][0] for c in attacks) + 100 * (len(attacks) - 1) + 60


def write_talvin(out):
    # Drawn into the haze she wears her stage 3 sheet and animator, and fights without fire or music of her own.
    out.dump("Prefabs/Boss/Boss_Talvin_M", stage_boss_body(out, "talvin", "Boss_Talvin_M", "", "mid",
                                                           {"startDestPosition": [0, 112], "startMoveFrameTime": 100}))
    for cls in sorted(TALVIN.write_lives(out, (("Talvin_M", MID_ATTACKS),), EXTRA)):
        out.dump(TALVIN.barrage_path(cls, EXTRA), talvin_barrage(cls))


MID_BOSS_FRAME = 3000


def write(out):
    write_talvin(out)
    odra_content.write_odra(out)
    after_mid = MID_BOSS_FRAME + mid_boss_latest_end()
    waves = [("wave1", wave_crane_lines, 60), ("wave2", wave_haze_moths, 560), ("wave3", wave_crane_cross, 1100),
             ("wave4", wave_great_moths, 1700), ("wave5", wave_crane_swoop, 2380),
             ("wave6", wave_thousand_cranes, after_mid), ("wave7", wave_haze_moths, after_mid + 640),
             ("wave8", wave_crane_swoop, after_mid + 960)]
    out.dump(stage_data_path("Ex", EXTRA), stage_data(
        write_waves(out, WAVES, EXTRA, waves),
        boss("Prefabs/Boss/Boss_Talvin_M", f"Prefabs/Boss/Talvin_M_Lifes_{EXTRA}", MID_BOSS_FRAME),
        boss(odra_content.BODY, odra_content.LIFES, after_mid + 1350),
        odra_content.LSC_BODY, odra_content.LSC_LIFES,
        "Prefabs/Effect/eff_stage_title_StEx", 30, "bgm_StEx", "BG_StEx"))


if __name__ == "__main__":
    run(write, "Writes the Extra stage's waves, stage data, Talvin's fight and Odra's.")
