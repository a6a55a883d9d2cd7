#!/usr/bin/env python3
"""Stage 5's content: the waves of lanterns and wardens on the fortress stair
(assets/Barrages/St05/), the stage data for the four difficulties
(assets/_StageDatas/StageData05_{E,N,H,L}), Mivo's second form as the
mid-boss and Zelpa the warden as the boss: Zelpa's animator, the body
templates, life holders, life profiles and one barrage per attack and
difficulty.

    python3 stages/st05/content/stage_content.py [--out ASSETS]

tools/make_content.py (and so tools/make_art.sh) runs it with every other stage."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

from tools.content.bosses import BossFights, boss_animator, stage_boss_body  # noqa: E402
from tools.content.patterns import aimed, curve, hovering_enemy, pause_and_aim, rain, ring_spin, wall  # noqa: E402
from tools.content.records import (RANK_ID, RANKS, boss_profile, bullet, cond,  # noqa: E402
                                   enemy_record, event, group, profile)
from tools.content.stage_data import boss, stage_data, stage_data_path, write_waves  # noqa: E402
from tools.content.writer import run  # noqa: E402

WAVES = "Barrages/St05"
LANTERN = "Prefabs/Enemy/enemy_lantern"
WARDEN = "Prefabs/Enemy/enemy_warden"

# Bullet shapes and colours: lantern light and steel that read over dusk
# turning to night (warm on the blue, pale on the dark).
SCALE, DOT, RICE, CAPSULE, CRYSTAL, STAR, BIG_STAR, ORB, MID_ORB, BIG_ORB, GLOW, RING, KNIFE, ARROW, HEART, COIN = (
    1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20, 25)
RED, ORANGE, YELLOW, GREEN, CYAN, BLUE, PURPLE, WHITE = range(8)


def bind(src, sub):
    return {"srcIndex": src, "subIndex": sub, "isDeepBind": True}


def shooter(name, start, duration, n, interval, width, degree, b):
    """The emitter an enemy carries: n bullets `width` degrees wide around `degree`."""
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": duration,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": str(width), "emitDegree": degree, "playShootSound": True, "bullet": b}


def lantern_stream(name, x, y, degree, start, count, every, k):
    """Lanterns bobbing in one after another from (x, y), each firing a pair at the player."""
    swarm = {"name": name, "posX": x, "posY": y, "layerIndex": 0, "start": start, "duration": count * every,
             "emitPosX": "self+-10", "emitPosY": "self", "emitDirCount": "1", "emitInterval": str(every),
             "emitRange": "0", "emitDegree": degree,
             "bullet": enemy_record(14, 600, [{"type": 1, "count": "1"}], 1.7, None, LANTERN)}
    shot = shooter(f"{name}_shot", 10, 300, 2, 80 - 10 * k, 8, "player", bullet(DOT, ORANGE, 2.2 + 0.35 * k))
    return swarm, shot


def wave_lantern_pairs(rank, start):
    """Lantern swarms coming down from each upper corner in turn, each lantern shooting at the player."""
    k = RANK_ID[rank]
    count = 8 + 2 * k
    left = lantern_stream("lanterns_left", -170, 215, "60", start, count, 15, k)
    right = lantern_stream("lanterns_right", 170, 215, "120", start + 210, count, 15, k)
    return profile("Stage 5: lantern swarms from each upper corner, each lantern shooting at the player",
                   [*left, *right], [bind(0, 1), bind(2, 3)])


def warden_hold(x, y_stop, start, hp, name, stay=320):
    """A warden that holds the rampart for `stay` steps, then rises away."""
    return hovering_enemy(name, x, y_stop, start, hp, stay, WARDEN, 1000,
                          [{"type": 0, "count": "4"}, {"type": 1, "count": "4"}], "1.0", "240")


def wave_warden_walls(rank, start):
    """Two wardens take the rampart and push walls of scales down at the player, with a ring now and then."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, x in enumerate((-100, 100)):
        emitters.append(warden_hold(x, 150, start + 40 * i, 110, f"warden_{i}"))
        w = shooter(f"warden_wall_{i}", 70, 320, 9 + 2 * k, 70 - 8 * k, 50, "player", bullet(SCALE, RED, 1.6 + 0.25 * k))
        r = shooter(f"warden_ring_{i}", 100 + 30 * i, 300, 12 + 4 * k, 110 - 15 * k, 360, "90+-15",
                    bullet(MID_ORB, WHITE, 1.2 + 0.2 * k))
        binds += [bind(len(emitters) - 1, len(emitters)), bind(len(emitters) - 1, len(emitters) + 1)]
        emitters += [w, r]
    return profile("Stage 5: two wardens holding the rampart, pushing walls of scales and rings", emitters, binds)


def wave_lantern_cross(rank, start):
    """Lanterns crossing the field level from both sides at two heights, each loosing a short stream."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, (x, y, deg) in enumerate(((-190, 175, "5"), (190, 125, "175"))):
        swarm, shot = lantern_stream(f"cross_lanterns_{i}", x, y, deg, start + 100 * i, 7 + 2 * k, 20, k)
        shot.update({"emitDirCount": "1", "emitInterval": str(12 - 2 * k), "duration": 40 + 10 * k})
        shot["bullet"] = bullet(RICE, YELLOW, 2.6 + 0.3 * k)
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [swarm, shot]
    return profile("Stage 5: lanterns crossing level from both sides, each loosing a short stream", emitters, binds)


def wave_warden_line(rank, start):
    """Three wardens in a row on the stair: fire walls straight down with lanes, and aimed rings between."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, x in enumerate((-120, 0, 120)):
        emitters.append(warden_hold(x, 160 - 20 * (i % 2), start + 35 * i, 130, f"line_warden_{i}", 300))
        w = shooter(f"fire_wall_{i}", 80, 300, 5 + k, 55 - 7 * k, 60, "90", bullet(CAPSULE, ORANGE, 1.9 + 0.25 * k))
        r = shooter(f"line_ring_{i}", 110 + 20 * i, 280, 10 + 3 * k, 100 - 12 * k, 360, "player",
                    bullet(ORB, CYAN, 1.4 + 0.2 * k))
        binds += [bind(len(emitters) - 1, len(emitters)), bind(len(emitters) - 1, len(emitters) + 1)]
        emitters += [w, r]
    return profile("Stage 5: three wardens in a row, fire walls straight down and aimed rings", emitters, binds)


def wave_lantern_fall(rank, start):
    """Lanterns drifting down all across the top through the fog, each bursting once at the player."""
    k = RANK_ID[rank]
    count = 14 + 4 * k
    swarm = {"name": "falling_lanterns", "posX": 0, "posY": 215, "layerIndex": 0, "start": start,
             "duration": count * 16, "emitPosX": "self+-170", "emitPosY": "self", "emitDirCount": "1",
             "emitInterval": "16", "emitRange": "0", "emitDegree": "90+-20",
             "bullet": enemy_record(16, 600, [{"type": 1, "count": "1"}], 1.5, None, LANTERN)}
    burst = shooter("lantern_burst", 15, 1, 3 + k, 1, 16 + 6 * k, "player", bullet(DOT, YELLOW, 2.3 + 0.3 * k))
    return profile("Stage 5: lanterns drifting down across the top, each bursting once at the player",
                   [swarm, burst], [bind(0, 1)])


def wave_gate_warden(rank, start):
    """A great warden guards the middle: turning rings of orbs and walls of scales at the player."""
    k = RANK_ID[rank]
    great = warden_hold(0, 140, start, 360, "great_warden", 460)
    great["bullet"]["dropItems"] = [{"type": 0, "count": "8"}, {"type": 1, "count": "6"}, {"type": 2, "count": "1"}]
    ring = ring_spin(12 + 4 * k, 1.5 + 0.2 * k, 60 - 8 * k, 9, MID_ORB, BLUE, "great_ring")
    ring.update({"start": 60, "duration": 460})
    walls = shooter("great_walls", 120, 400, 11 + 2 * k, 90 - 10 * k, 60, "player", bullet(SCALE, RED, 1.8 + 0.3 * k))
    return profile("Stage 5: a great warden at the gate, turning rings and walls of scales at the player",
                   [great, ring, walls], [bind(0, 1), bind(0, 2)])


# The mid-boss's attacks by difficulty: one life of two attacks.
MID_ATTACKS = {r: [["Boss_Mivo_M2_NSC01", "Boss_Mivo_M2_SC01"]] for r in RANKS}
_MAIN = [["Boss_Zelpa_NSC01", "Boss_Zelpa_SC01"], ["Boss_Zelpa_NSC02", "Boss_Zelpa_SC02"],
         ["Boss_Zelpa_NSC03", "Boss_Zelpa_SC03"], ["Boss_Zelpa_SC04"], ["Boss_Zelpa_SC05"]]
BOSS_ATTACKS = {"E": _MAIN, "N": _MAIN + [["Boss_Zelpa_FSC"]], "H": _MAIN, "L": _MAIN}
LSC_ATTACKS = {"H": [["Boss_Zelpa_FSC"]], "L": [["Boss_Zelpa_FSC"]]}

# Time limit in steps and the step its barrage comes, per attack class.
TIMING = {
    "Boss_Mivo_M2_NSC01": (1200, 1), "Boss_Mivo_M2_SC01": (1800, 120),
    "Boss_Zelpa_NSC01": (1500, 1), "Boss_Zelpa_SC01": (2400, 120),
    "Boss_Zelpa_NSC02": (1500, 1), "Boss_Zelpa_SC02": (2400, 120),
    "Boss_Zelpa_NSC03": (1500, 1), "Boss_Zelpa_SC03": (2400, 120),
    "Boss_Zelpa_SC04": (2400, 120), "Boss_Zelpa_SC05": (2400, 120), "Boss_Zelpa_FSC": (3000, 120),
}
HP_SCALE = {"E": 0.8, "N": 1.0, "H": 1.15, "L": 1.3}
# Velda's damage a step at power 4 from under the boss (the balance test's
# pilot): the hit points bring each Normal attack down at about 55 % of its
# limit, so the slowest pilot still brings it down within 90 %.
PILOT_RATE = 20.4
SHARE = 0.55

MIVO = BossFights(timing=TIMING, pilot_rate=PILOT_RATE, hp_scale=HP_SCALE, share=SHARE,
                  drops=[[(1, 10), (0, 10), (3, 1)]], barrage_folder=f"{WAVES}/Boss",
                  sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg", sc_start="Prefabs/Effect/SpellCard/eff_sc_start_mivo")
ZELPA = BossFights(timing=TIMING, pilot_rate=PILOT_RATE, hp_scale=HP_SCALE, share=SHARE,
                   drops=[[(1, 8), (0, 8)], [(1, 8), (0, 10), (3, 1)], [(1, 10), (0, 10)], [(1, 10), (0, 12), (3, 1)],
                          [(0, 16), (3, 1)]],
                   barrage_folder=f"{WAVES}/Boss", sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
                   sc_start="Prefabs/Effect/SpellCard/eff_sc_start_zelpa")


def turning(desc, degrees, every):
    """An emitter group: the emit angle turns `degrees` every `every` steps."""
    return group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(degrees), "changeTime": 1})],
                 loop=every, inc=every, desc=desc)


def shields(n_shields, width, speed, interval, turn, style, colour, name, start=1):
    """A ring of `n_shields` arcs, each `width` bullets shoulder to shoulder, turning `turn` degrees a volley."""
    arcs = []
    for j in range(width):
        r = ring_spin(n_shields, speed, interval, turn, style, colour, f"{name}_{j}")
        r.update({"start": start, "emitDegree": str(round(3.2 * j, 2))})
        r["playShootSound"] = j == 0
        arcs.append(r)
    return arcs


def mivo_barrage(cls, k, rank):
    if cls == "Boss_Mivo_M2_NSC01":
        # From her post: two fans of arrows at the player a beat apart, and a slow turning ring of lantern orbs.
        pairs = [aimed(2 + k, 2.6 + 0.3 * k, 50 - 6 * k, 36 + 6 * k, ARROW, colour, f"watch_fan_{i}", 1 + 25 * i)
                 for i, colour in enumerate((YELLOW, WHITE))]
        lamp = ring_spin(8 + 3 * k, 1.1 + 0.15 * k, 90 - 12 * k, -13, MID_ORB, ORANGE, "lantern_orbs")
        lamp["start"] = 45
        return boss_profile("Mivo at the gate: non-spell, paired fans of arrows and drifting lantern orbs",
                            pairs + [lamp])
    if cls == "Boss_Mivo_M2_SC01":
        # The lantern swings: glows that stop where they are hung and later leave at the player,
        # while arrows fly out in rings that turn against each other.
        hang = pause_and_aim(1.6 + 0.3 * k, 25, 20, 110, 40)
        lanterns = ring_spin(6 + 2 * k, 2.2, 80 - 10 * k, 23, GLOW, ORANGE, "hung_lanterns")
        lanterns["bullet"]["eventGroups"] = [hang]
        arrows = ring_spin(14 + 4 * k, 1.8 + 0.25 * k, 40 - 5 * k, -7, ARROW, YELLOW, "watch_arrows")
        arrows["start"] = 40
        return boss_profile("Mivo card 5-m-1, Sentinel「Lantern at the Gate」: hung lanterns that come at the player, "
                            "and turning rings of arrows", [lanterns, arrows])
    raise KeyError(cls)


def zelpa_barrage(cls, k, rank):
    hard = rank in "HL"
    if cls == "Boss_Zelpa_NSC01":
        # Sweeps of the halberd: two spirals of rice turning against each other, and aimed knives.
        sweep = ring_spin(6 + 2 * k, 2.0 + 0.3 * k, 10 - k, 17, RICE, RED, "halberd_sweep")
        back = ring_spin(6 + 2 * k, 1.6 + 0.25 * k, 10 - k, -23, RICE, WHITE, "halberd_back")
        back["start"] = 5
        knives = aimed(3, 3.0 + 0.3 * k, 70 - 10 * k, 20, KNIFE, CYAN, "halberd_knives", 40)
        return boss_profile("Zelpa: non-spell 1, two sweeping spirals of rice and aimed knives", [sweep, back, knives])
    if cls == "Boss_Zelpa_SC01":
        # Seven shields: seven arcs of scales pushed out shoulder to shoulder, turning each volley; the lanes
        # between them swing round, and orbs come at the player through them.
        wall_ = shields(7, 4 + k, 1.5 + 0.2 * k, 50 - 6 * k, 9, SCALE, WHITE, "shield")
        orbs = aimed(1 + k, 2.6 + 0.3 * k, 60 - 8 * k, 12 * k, MID_ORB, RED, "shield_bash", 30)
        return boss_profile("Zelpa card 5-1, Bulwark「Wall of Seven Shields」: seven turning shields of scales, and "
                            "orbs aimed through their gaps", wall_ + [orbs])
    if cls == "Boss_Zelpa_NSC02":
        # Fire walls: rows of capsules pressed down from across the top, with rings of orbs from her.
        walls = wall(8 + 2 * k, 1.5 + 0.2 * k, 70 - 8 * k, 170, 200, CAPSULE, ORANGE, "fire_wall")
        ring = ring_spin(14 + 4 * k, 1.6 + 0.2 * k, 45 - 5 * k, 11, ORB, CYAN, "warden_ring")
        ring["start"] = 30
        return boss_profile("Zelpa: non-spell 2, fire walls pressed down from above and turning rings",
                            walls + [ring])
    if cls == "Boss_Zelpa_SC02":
        # A promise kept: rings stop at dusk, wait, and every bullet turns to the player at once; a second
        # ring turning the other way answers each.
        speed = 2.0 + 0.3 * k
        rings = []
        for i, (turn, colour) in enumerate(((7, YELLOW), (-7, PURPLE))):
            r = ring_spin(16 + 4 * k, 2.4, 90 - 10 * k, turn, STAR, colour, f"oath_{i}")
            r["start"] = 1 + 45 * i
            r["bullet"]["eventGroups"] = [pause_and_aim(speed, 25, 20, 75, 30)]
            rings.append(r)
        return boss_profile("Zelpa card 5-2, Oath: rings that stop, wait, and all turn to the player, two by two",
                            rings + [aimed(2 + k, 2.2 + 0.3 * k, 100 - 15 * k, 14, DOT, WHITE, "oath_word", 60)])
    if cls == "Boss_Zelpa_NSC03":
        # Lanterns and steel: coins spilled in a wide swaying fan, and a slow aimed ring.
        fan = {"name": "coin_fan", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 100000,
               "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(5 + k), "emitInterval": str(14 - 2 * k),
               "emitRange": "150", "emitDegree": "270", "playShootSound": True,
               "eventGroups": [group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": "9",
                                                              "changeTime": 1})], loop=14 - 2 * k, inc=14 - 2 * k,
                                     desc="sway the fan")],
               "bullet": bullet(COIN, YELLOW, 1.8 + 0.25 * k)}
        slow = aimed(12 + 4 * k, 1.3 + 0.2 * k, 80 - 10 * k, 360, MID_ORB, BLUE, "aimed_ring", 20)
        return boss_profile("Zelpa: non-spell 3, a swaying fan of coins and a slow aimed ring", [fan, slow])
    if cls == "Boss_Zelpa_SC03":
        # The guardian's heart: hearts burst out in every direction at random speeds, then bend as one,
        # and a beat of aimed rings keeps time.
        burst = {"name": "guardian_hearts", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 100000,
                 "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(3 + k), "emitInterval": str(5 - k // 2),
                 "emitRange": "360", "emitDegree": "0+-180", "playShootSound": True,
                 "bullet": bullet(HEART, RED, 1.3 + 0.25 * k, {"eventGroups": [curve(60 if hard else 40, 30, 60)]})}
        beat = aimed(16 + 4 * k, 1.8 + 0.2 * k, 100 - 15 * k, 360, ORB, WHITE, "heartbeat", 50)
        return boss_profile("Zelpa card 5-3, Chaos of the guarding heart: hearts scattered at random that bend as "
                            "one, and a beating aimed ring", [burst, beat])
    if cls == "Boss_Zelpa_SC04":
        # Scattered stars: stars thrown out in every direction that slow to a halt, then fall like a shattered
        # sky; big stars turn in a ring between them.
        fall = group([event([cond(1, 0, 30)], {"type": 1, "targetValue": "0", "changeTime": 25}),
                      event([cond(1, 0, 70)], {"type": 2, "targetValue": "90+-25", "changeTime": 1}),
                      event([cond(1, 0, 70)], {"type": 1, "targetValue": str(1.4 + 0.25 * k), "changeTime": 40})])
        scatter = {"name": "scattered_stars", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 100000,
                   "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(4 + k), "emitInterval": "6",
                   "emitRange": "360", "emitDegree": "0+-180", "playShootSound": False,
                   "bullet": bullet(STAR, YELLOW, 3.0, {"eventGroups": [fall]})}
        big = ring_spin(6 + 2 * k, 1.2 + 0.2 * k, 70 - 10 * k, 19, BIG_STAR, WHITE, "guardian_stars")
        return boss_profile("Zelpa card 5-4, Chaos of the guardian's stars: stars scattered out that stop and fall, "
                            "and a ring of great stars", [scatter, big])
    if cls == "Boss_Zelpa_SC05":
        # The vigil: night falls as a slow rain of dots from the top, while her lantern turns its beam.
        night = rain(2 + k, 1.0 + 0.15 * k, 7 - k, 190, 120, DOT, BLUE, "night_rain", fall=90, sway=20, from_above=True)
        beams = {"name": "lantern_beam", "posX": 0, "posY": 0, "layerIndex": 0, "start": 60, "duration": 100000,
                 "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(4 + k), "emitInterval": "4",
                 "emitRange": "270" if hard else "240", "emitDegree": "90", "playShootSound": False,
                 "eventGroups": [turning("turn the beam", 3, 4)], "bullet": bullet(CRYSTAL, ORANGE, 2.2 + 0.3 * k)}
        watch = aimed(1, 2.8 + 0.3 * k, 90 - 10 * k, 0, BIG_ORB, YELLOW, "watchful_eye", 120)
        return boss_profile("Zelpa card 5-5, Vigil「Ten Thousand Sleepless Nights」: night falling as rain, her "
                            "lantern's turning beam and a watchful orb", [night, beams, watch])
    if cls == "Boss_Zelpa_FSC":
        # The fortress: battlements of crystals rise from the lower edge in columns with lanes between, walls of
        # scales fall from above, and shields turn round her.
        columns = []
        for i, x in enumerate(range(-160, 161, 64)):
            columns.append({"name": f"rampart_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1 + 20 * (i % 2),
                            "duration": 100000, "emitPosX": str(x), "emitPosY": "-215", "emitDirCount": "1",
                            "emitInterval": str(16 - 2 * k), "emitRange": "0", "emitDegree": "270",
                            "playShootSound": False, "bullet": bullet(CRYSTAL, WHITE, 1.5 + 0.2 * k)})
        falling = wall(6 + 2 * k, 1.3 + 0.2 * k, 110 - 15 * k, 170, 200, SCALE, RED, "falling_wall", 60)
        ring = shields(5, 3, 1.3 + 0.2 * k, 70 - 8 * k, -11, ORB, PURPLE, "fortress_shield", 90)
        return boss_profile("Zelpa card 5-fsc, Chaos「Fortress at the End of the World」: ramparts rising in columns, "
                            "walls falling from above and shields turning round her", columns + falling + ring)
    raise KeyError(cls)


def attack_barrage(cls, rank):
    k = RANK_ID[rank]
    return mivo_barrage(cls, k, rank) if cls.startswith("Boss_Mivo") else zelpa_barrage(cls, k, rank)


# Steps the mid-boss's dialog may take before her fight, read at leisure.
DIALOG_ALLOWANCE = 600


def mid_boss_latest_end(rank):
    """Steps from the mid-boss's spawn to her vanishing when the dialog is read slowly and every attack runs
    out of time: each attack starts on the step after the one before finishes."""
    attacks = [c for life in MID_ATTACKS[rank] for c in life]
    return 105 + DIALOG_ALLOWANCE + sum(TIMING[c][0] for c in attacks) + len(attacks) + 60


def write_boss_content(out):
    out.dump("Anim/Boss/zelpa", boss_animator("zelpa"))
    # Mivo wears her stage 2 sheet; her fight begins with the back fire, so she wears one.
    out.dump("Prefabs/Boss/Boss_Mivo_M2", stage_boss_body(out, "mivo", "Boss_Mivo_M2", "", "main",
                                                          {"startDestPosition": [0, 112], "startMoveFrameTime": 100}))
    # Zelpa rises at her home point through the spawn effect and waits there through the dialog.
    out.dump("Prefabs/Boss/Boss_Zelpa", stage_boss_body(out, "zelpa", "Boss_Zelpa", "bgm_boss_zelpa", "main",
                                                        {"m_StartPosition": [0, 112]}, lsc=True))
    out.dump("Prefabs/Boss/BossLSC_Zelpa", stage_boss_body(
        out, "zelpa", "BossLSC_Zelpa", "bgm_boss_zelpa", "lsc",
        {"m_StartPosition": [0, 112], "spawnEffBarrage": f"{ZELPA.barrage_folder}/zelpa_lsc_entry"}))
    out.dump(f"{ZELPA.barrage_folder}/zelpa_lsc_entry", boss_profile("Zelpa's last-spell entry: a ring of shields", [
        {"name": "shields", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 60,
         "emitPosX": "self", "emitPosY": "self", "emitDirCount": "28", "emitInterval": "30", "emitRange": "360",
         "emitDegree": "0", "playShootSound": True, "bullet": bullet(SCALE, WHITE, 1.4)}]))
    for r in RANKS:
        used = MIVO.write_lives(out, (("Mivo_M2", MID_ATTACKS),), r)
        used |= ZELPA.write_lives(out, (("Zelpa", BOSS_ATTACKS), ("ZelpaLSC", LSC_ATTACKS)), r)
        for cls in sorted(used):
            out.dump(ZELPA.barrage_path(cls, r), attack_barrage(cls, r))


def write(out):
    write_boss_content(out)
    for r in RANKS:
        mid_start = 3300
        after_mid = mid_start + mid_boss_latest_end(r)
        waves = [("wave1", wave_lantern_pairs, 60), ("wave2", wave_warden_walls, 500),
                 ("wave3", wave_lantern_cross, 1020), ("wave4", wave_warden_line, 1450),
                 ("wave5", wave_lantern_fall, 2050), ("wave6", wave_lantern_pairs, 2650),
                 ("wave7", wave_gate_warden, after_mid), ("wave8", wave_lantern_fall, after_mid + 520),
                 ("wave9", wave_lantern_cross, after_mid + 800)]
        paths = write_waves(out, WAVES, r, waves)
        lsc = r in LSC_ATTACKS
        out.dump(stage_data_path("05", r), stage_data(
            paths,
            boss("Prefabs/Boss/Boss_Mivo_M2", f"Prefabs/Boss/Mivo_M2_Lifes_{r}", mid_start),
            boss("Prefabs/Boss/Boss_Zelpa", f"Prefabs/Boss/Zelpa_Lifes_{r}", after_mid + 1100),
            "Prefabs/Boss/BossLSC_Zelpa" if lsc else "", f"Prefabs/Boss/ZelpaLSC_Lifes_{r}" if lsc else "",
            "Prefabs/Effect/eff_stage_title_St05", 30, "bgm_St05", "BG_St05"))


if __name__ == "__main__":
    run(write, "Writes stage 5's waves, stage data and boss content.")
