#!/usr/bin/env python3
"""Stage 3's content: the waves over the drowned lake (assets/Barrages/St03/),
the stage data for the four difficulties (assets/_StageDatas/StageData03_{E,N,H,L}),
the mid-boss Drusa and the boss Talvin: animators, body templates, life
holders, life profiles and one barrage per attack and difficulty.

    python3 stages/st03/content/stage_content.py [--out ASSETS]

tools/make_content.py (and so tools/make_art.sh) runs it with every other stage."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

from tools.content.bosses import BossFights, boss_animator, stage_boss_body  # noqa: E402
from tools.content.patterns import aimed, ring_spin  # noqa: E402
from tools.content.records import (RANK_ID, RANKS, boss_profile, bullet, cond,  # noqa: E402
                                   enemy_record, event, group, profile)
from tools.content.stage_data import boss, stage_data, stage_data_path, write_waves  # noqa: E402
from tools.content.writer import run  # noqa: E402

WAVES = "Barrages/St03"
JELLY = "Prefabs/Enemy/enemy_jelly"
LILY = "Prefabs/Enemy/enemy_lily"

# Bullet colours that read over the dark lake: pale cyan, white, gold, rose.
CYAN, WHITE, GOLD, ROSE, BLUE, VIOLET = 4, 7, 2, 0, 5, 6


def shooter(name, start, duration, n, interval, width, degree, b):
    """The emitter an enemy carries: n bullets `width` degrees wide around `degree`."""
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": duration,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": str(width), "emitDegree": degree, "playShootSound": True, "bullet": b}


def wave_jelly_column(rank, start, xs=(-110, 110)):
    """Lantern jellies sinking in columns, each letting out slow rings."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, x in enumerate(xs):
        jellies = {"name": f"jellies_{i}", "posX": x, "posY": 240, "layerIndex": 0, "start": start + 30 * i,
                   "duration": 181, "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1",
                   "emitInterval": "45", "emitRange": "0", "emitDegree": "90+-8",
                   "bullet": enemy_record(10, 900, [{"type": 0, "count": "2"}, {"type": 1, "count": "1"}], 0.9,
                                          template=JELLY)}
        ring = shooter(f"jelly_ring_{i}", 40, 300, 8 + 3 * k, 90 - 12 * k, 360, "player",
                       bullet(14, CYAN, 1.2 + 0.2 * k))
        binds.append({"srcIndex": len(emitters), "subIndex": len(emitters) + 1, "isDeepBind": True})
        emitters += [jellies, ring]
    return profile("Stage 3: lantern jellies sinking in columns, letting out slow rings", emitters, binds)


def wave_jelly_drift(rank, start, from_left=True):
    """A swarm of jellies drifting across the lake on a slant, each ringing once or twice."""
    k = RANK_ID[rank]
    x, degree = (-200, "30+-10") if from_left else (200, "150+-10")
    swarm = {"name": "jelly_swarm", "posX": x, "posY": 200, "layerIndex": 0, "start": start, "duration": 240,
             "emitPosX": "self", "emitPosY": "190+-40", "emitDirCount": "1", "emitInterval": str(24 - 3 * k),
             "emitRange": "0", "emitDegree": degree,
             "bullet": enemy_record(6, 700, [{"type": 1, "count": "1"}], 1.3, template=JELLY)}
    ring = shooter("swarm_ring", 50, 110, 6 + 2 * k, 60, 360, "0+-30", bullet(2, WHITE, 1.4 + 0.25 * k))
    return profile("Stage 3: a swarm of jellies drifting across, each ringing as it goes", [swarm, ring],
                   [{"srcIndex": 0, "subIndex": 1, "isDeepBind": True}])


def lily_float(x, rest_at, start, hp, rank, name):
    """A water lily that floats in, rests on the water as a turret, then drifts on down."""
    rest = group([event([cond(1, 0, rest_at)], {"type": 1, "targetValue": "0", "changeTime": 30}),
                  event([cond(1, 0, 460)], {"type": 1, "targetValue": "1.2", "changeTime": 60})])
    return {"name": name, "posX": x, "posY": 240, "layerIndex": 0, "start": start, "duration": 1,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1", "emitRange": "0",
            "emitDegree": "90",
            "bullet": enemy_record(hp, 1400, [{"type": 0, "count": "4"}, {"type": 1, "count": "3"}], 0.8,
                                   {"eventGroups": [rest], "destroyOnOutsideProtectTime": "300"}, LILY)}


def wave_lilies(rank, start, xs=(-120, 0, 120)):
    """Lilies settle across the water and open spreads toward the player, in turns."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, x in enumerate(xs):
        emitters.append(lily_float(x, 100 + 15 * (i % 2), start + 40 * i, 40, rank, f"lily_{i}"))
        spread = shooter(f"lily_spread_{i}", 90 + 25 * i, 360, 5 + 2 * k, 75 - 10 * k, 70 + 10 * k, "player",
                         bullet(3, GOLD if i % 2 else ROSE, 1.5 + 0.25 * k))
        binds.append({"srcIndex": len(emitters) - 1, "subIndex": len(emitters), "isDeepBind": True})
        emitters.append(spread)
    return profile("Stage 3: water lilies that settle as turrets and open spreads in turn", emitters, binds)


def wave_lily_ripples(rank, start):
    """Two big lilies at the sides; between their spreads, jellies rise through the middle."""
    k = RANK_ID[rank]
    emitters = [lily_float(-130, 90, start, 70, rank, "lily_left"), lily_float(130, 90, start + 20, 70, rank,
                                                                             "lily_right")]
    # Each lily's spread sweeps: it turns a few degrees every volley.
    sweeps = []
    for i, turn in enumerate((6, -6)):
        s = shooter(f"sweep_{i}", 80, 380, 3 + k, 20 - 2 * k, 24, "90", bullet(4, ROSE, 2.0 + 0.3 * k))
        s["emitDegree"] = "60" if i == 0 else "120"
        s["eventGroups"] = [group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(turn),
                                                            "changeTime": 1})],
                                  loop=20 - 2 * k, inc=20 - 2 * k, desc="sweep the spread")]
        sweeps.append(s)
    jellies = {"name": "rising_jellies", "posX": 0, "posY": -240, "layerIndex": 0, "start": start + 200,
               "duration": 200, "emitPosX": "0+-60", "emitPosY": "self", "emitDirCount": "1",
               "emitInterval": "50", "emitRange": "0", "emitDegree": "270",
               "bullet": enemy_record(8, 700, [{"type": 1, "count": "2"}], 1.0, template=JELLY)}
    ring = shooter("rising_ring", 60, 200, 6 + 2 * k, 80, 360, "90", bullet(14, WHITE, 1.1 + 0.2 * k))
    return profile("Stage 3: two lilies sweeping spreads while jellies rise through the middle",
                   [emitters[0], emitters[1], sweeps[0], sweeps[1], jellies, ring],
                   [{"srcIndex": 0, "subIndex": 2, "isDeepBind": True}, {"srcIndex": 1, "subIndex": 3, "isDeepBind": True},
                    {"srcIndex": 4, "subIndex": 5, "isDeepBind": True}])


# The mid-boss's cards by difficulty, one a life, and the boss's lives.
MID_ATTACKS = {r: [["Boss_Drusa_M_SC01"], ["Boss_Drusa_M_SC02"]] for r in RANKS}
MAIN_LIVES = [["Boss_Talvin_NSC01", "Boss_Talvin_SC01"], ["Boss_Talvin_NSC02", "Boss_Talvin_SC02"],
              ["Boss_Talvin_NSC03", "Boss_Talvin_SC03"]]
BOSS_ATTACKS = {"E": MAIN_LIVES, "N": MAIN_LIVES + [["Boss_Talvin_FSC"]], "H": MAIN_LIVES, "L": MAIN_LIVES}
LSC_ATTACKS = {"H": [["Boss_Talvin_FSC"]], "L": [["Boss_Talvin_FSC"]]}

# Time limit in steps and the step its barrage comes, per attack class.
TIMING = {
    "Boss_Drusa_M_SC01": (1500, 120), "Boss_Drusa_M_SC02": (1500, 120),
    "Boss_Talvin_NSC01": (1500, 1), "Boss_Talvin_SC01": (2400, 120), "Boss_Talvin_NSC02": (1500, 1),
    "Boss_Talvin_SC02": (2400, 120), "Boss_Talvin_NSC03": (1500, 1), "Boss_Talvin_SC03": (2400, 120),
    "Boss_Talvin_FSC": (3000, 120),
}
HP_SCALE = {"E": 0.8, "N": 1.0, "H": 1.15, "L": 1.3}
# Velda's damage a step at power 4 from under the boss (the balance test's
# pilot): the hit points bring each Normal attack down at about 55 % of its
# limit, so the slowest pilot still brings it down by about 85 %.
PILOT_RATE = 20.4
SHARE = 0.55

DRUSA = BossFights(timing=TIMING, pilot_rate=PILOT_RATE, hp_scale=HP_SCALE, share=SHARE,
                   drops=[[(1, 8), (0, 8)], [(1, 10), (0, 10), (3, 1)]],
                   barrage_folder=f"{WAVES}/Boss", sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
                   sc_start="Prefabs/Effect/SpellCard/eff_sc_start_drusa")
TALVIN = BossFights(timing=TIMING, pilot_rate=PILOT_RATE, hp_scale=HP_SCALE, share=SHARE,
                    drops=[[(1, 8), (0, 8)], [(1, 8), (0, 10), (3, 1)], [(1, 10), (0, 12), (3, 1)], [(0, 16), (3, 1)]],
                    barrage_folder=f"{WAVES}/Boss", sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
                    sc_start="Prefabs/Effect/SpellCard/eff_sc_start_talvin")


def turning(desc, degrees, every):
    """An emitter group: the emit angle turns `degrees` every `every` steps."""
    return group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(degrees), "changeTime": 1})],
                 loop=every, inc=every, desc=desc)


def attack_barrage(cls, rank):
    k = RANK_ID[rank]
    if cls == "Boss_Drusa_M_SC01":
        # Three rings in one volley at three speeds: the ripples spread apart.
        n = 12 + 4 * k
        rings = []
        for i, (speed, colour) in enumerate(((1.0, BLUE), (1.4, CYAN), (1.8, WHITE))):
            r = ring_spin(n, speed + 0.2 * k, 80 - 10 * k, 180.0 / n, 14, colour, f"ripple_{i}")
            r["emitDegree"] = str(round(i * 120.0 / n, 2))
            rings.append(r)
        return boss_profile("Drusa card 3-m-1: ripples, three rings a volley spreading at three speeds", rings)
    if cls == "Boss_Drusa_M_SC02":
        # Mist drifting down from across the top, slow and wavering, and aimed drops to keep the player moving.
        mist = {"name": "mist", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 100000,
                "emitPosX": "0+-180", "emitPosY": "220", "emitDirCount": str(1 + k // 2),
                "emitInterval": str(9 - 2 * k), "emitRange": "30", "emitDegree": "90+-20", "playShootSound": False,
                "bullet": bullet(11, WHITE, 0.9 + 0.2 * k, {"colorAlpha": "0.8"})}
        drops = aimed(3 + k, 2.2 + 0.3 * k, 70 - 10 * k, 24 + 6 * k, 23, CYAN, "aimed_drops", 40)
        return boss_profile("Drusa card 3-m-2: a veil of mist falling across the lake, and aimed drops",
                            [mist, drops])
    if cls == "Boss_Talvin_NSC01":
        # Rings that slow to a hush and swell out again, like a ripple's pulse.
        n = 14 + 4 * k
        pulse = group([event([cond(1, 0, 30)], {"type": 1, "targetValue": "0.5", "changeTime": 20}),
                       event([cond(1, 0, 70)], {"type": 1, "targetValue": str(2.2 + 0.3 * k), "changeTime": 30})])
        ring = ring_spin(n, 2.0, 50 - 6 * k, 180.0 / n, 23, CYAN, "pulse_ring")
        ring["bullet"]["eventGroups"] = [pulse]
        drops = aimed(1 + k, 2.6 + 0.3 * k, 40 - 5 * k, 10 * k, 10, WHITE, "aimed_orbs", 25)
        return boss_profile("Talvin: non-spell 1, pulsing rings and aimed orbs", [ring, drops])
    if cls == "Boss_Talvin_NSC02":
        # Two fans whose rice curls away to either side: currents under the surface.
        fans = []
        for i, curl in enumerate((70, -70)):
            curve = group([event([cond(1, 0, 20)], {"type": 2, "actionType": 1, "targetValue": str(curl),
                                                   "changeTime": 90})])
            f = aimed(5 + 2 * k, 1.8 + 0.25 * k, 44 - 5 * k, 100, 3, BLUE if i == 0 else VIOLET, f"curl_{i}", 1 + 22 * i)
            f["bullet"]["eventGroups"] = [curve]
            fans.append(f)
        return boss_profile("Talvin: non-spell 2, fans that curl left and right", fans)
    if cls == "Boss_Talvin_NSC03":
        # Three arms of capsules turning slowly, with a ring of scales between.
        arms = {"name": "tide_arms", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 100000,
                "emitPosX": "self", "emitPosY": "self", "emitDirCount": "3", "emitInterval": str(8 - k),
                "emitRange": "240", "emitDegree": "90", "playShootSound": True,
                "eventGroups": [turning("turn the arms", 5 + k, 8 - k)], "bullet": bullet(5, CYAN, 2.0 + 0.3 * k)}
        # The ring is aimed: one scale of each volley comes straight at the player.
        scales = aimed(10 + 4 * k, 1.3 + 0.2 * k, 70 - 8 * k, 360, 1, GOLD, "scales")
        return boss_profile("Talvin: non-spell 3, three turning arms and an aimed ring of scales", [arms, scales])
    if cls == "Boss_Talvin_SC01":
        # From the middle of the field: rings fly out, turn back through the boss and
        # go on past her, each volley answered by its mirror turned the other way.
        n = 12 + 3 * k
        mirrors = []
        for i, (turn, colour) in enumerate(((7, CYAN), (-7, WHITE))):
            back = group([event([cond(1, 0, 40 + 10 * i)], {"type": 2, "actionType": 1, "targetValue": "180",
                                                            "changeTime": 1}),
                          event([cond(1, 0, 40 + 10 * i)], {"type": 1, "targetValue": str(1.3 + 0.2 * k),
                                                            "changeTime": 1})])
            m = ring_spin(n, 2.2 + 0.2 * k, 60 - 8 * k, turn, 15, colour, f"mirror_{i}")
            m["bullet"]["eventGroups"] = [back]
            mirrors.append(m)
        title = "Mirror「Reflection in the Abyss」" if rank in "HL" else "Mirror「Reflection in the Shallows」"
        return boss_profile(f"Talvin card 3-1, {title}: rings that turn back through the boss, and their mirror",
                            mirrors)
    if cls == "Boss_Talvin_SC02":
        # Slow rings caught by a current: each volley drifts right, the next left.
        rings = []
        for i, (acc_dir, colour) in enumerate(((0, CYAN), (180, BLUE))):
            r = ring_spin(14 + 4 * k, 1.0 + 0.15 * k, 90 - 10 * k, 11, 11, colour, f"current_{i}")
            r["start"] = 1 + i * (45 - 5 * k)
            r["bullet"].update({"acceleration": str(0.012 + 0.004 * k), "accDir": str(acc_dir)})
            rings.append(r)
        knives = aimed(1, 3.0 + 0.4 * k, 60 - 8 * k, 0, 18, WHITE, "undertow_knives", 60)
        return boss_profile("Talvin card 3-2: rings carried off by a current left and right, and aimed knives",
                            rings + [knives])
    if cls == "Boss_Talvin_SC03":
        # The flood pours down from the whole top edge in waves, over rings from the boss.
        surge = group([event([cond(1, 0, 1)], {"type": 6, "targetValue": str(3 + k), "changeTime": 1}),
                       event([cond(1, 0, 120)], {"type": 6, "targetValue": str(14 - 2 * k), "changeTime": 1})],
                      loop=240, inc=240, desc="the flood comes in surges")
        flood = {"name": "flood", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 100000,
                 "emitPosX": "0+-185", "emitPosY": "225", "emitDirCount": "1", "emitInterval": "6",
                 "emitRange": "0", "emitDegree": "90+-6", "playShootSound": False, "eventGroups": [surge],
                 "bullet": bullet(23, CYAN, 1.8 + 0.25 * k)}
        ring = ring_spin(12 + 3 * k, 1.4 + 0.2 * k, 75 - 10 * k, 13, 12, BLUE, "flood_ring")
        title = "Tide「Flood of the Hundred Rivers」" if rank in "HL" else "Tide「Spring Flood」"
        return boss_profile(f"Talvin card 3-3, {title}: surges of water from the top edge, and rings", [flood, ring])
    if cls == "Boss_Talvin_FSC":
        # Columns of the drowned palace rise from the lake bed with lanes between
        # them; bubbles fall slowly from the boss.
        columns = []
        for i, x in enumerate(range(-165, 166, 66)):
            c = {"name": f"column_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1 + 15 * (i % 2),
                 "duration": 100000, "emitPosX": str(x), "emitPosY": "-215", "emitDirCount": "1",
                 "emitInterval": str(14 - 2 * k), "emitRange": "0", "emitDegree": "270", "playShootSound": False,
                 "bullet": bullet(7, WHITE if i % 2 else GOLD, 1.6 + 0.2 * k)}
            columns.append(c)
        bubbles = ring_spin(10 + 3 * k, 1.1 + 0.2 * k, 60 - 8 * k, -9, 14, CYAN, "bubbles")
        aimed_tide = aimed(3 + k, 2.4 + 0.3 * k, 100 - 15 * k, 18, 23, BLUE, "aimed_tide", 80)
        return boss_profile("Talvin card 3-fsc: columns rising from the palace below, falling bubbles, an aimed tide",
                            columns + [bubbles, aimed_tide])
    raise KeyError(cls)


def mid_boss_latest_end(rank):
    """Steps from the mid-boss's spawn to its vanishing when every card runs out of time."""
    attacks = [c for life in MID_ATTACKS[rank] for c in life]
    total = 105 + sum(TIMING[c][0] for c in attacks) + 100 * (len(attacks) - 1)
    total += 30 if "Boss_Drusa_M_SC01" in attacks else 0
    return total + 60


def write_boss_content(out):
    for who in ("drusa", "talvin"):
        out.dump(f"Anim/Boss/{who}", boss_animator(who))

    def body(name, who, bgm, kind, fields, lsc=False):
        return stage_boss_body(out, who, name, bgm, kind, fields, lsc)
    out.dump("Prefabs/Boss/Boss_Drusa_M", body("Boss_Drusa_M", "drusa", "", "mid",
                                               {"startDestPosition": [0, 112], "startMoveFrameTime": 100}))
    # Talvin rises at her home point through the spawn effect and waits there through the dialog.
    out.dump("Prefabs/Boss/Boss_Talvin", body("Boss_Talvin", "talvin", "bgm_boss_talvin", "main",
                                              {"m_StartPosition": [0, 112]}, lsc=True))
    out.dump("Prefabs/Boss/BossLSC_Talvin", body("BossLSC_Talvin", "talvin", "bgm_boss_talvin", "lsc",
                                                 {"m_StartPosition": [0, 112],
                                                  "spawnEffBarrage": f"{TALVIN.barrage_folder}/talvin_lsc_entry"}))
    out.dump(f"{TALVIN.barrage_folder}/talvin_lsc_entry", boss_profile("Talvin's last-spell entry: a splash ring", [
        {"name": "splash", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 60,
         "emitPosX": "self", "emitPosY": "self", "emitDirCount": "30", "emitInterval": "30", "emitRange": "360",
         "emitDegree": "0", "playShootSound": True, "bullet": bullet(23, CYAN, 1.4)}]))
    for r in RANKS:
        used = DRUSA.write_lives(out, (("Drusa_M", MID_ATTACKS),), r)
        used |= TALVIN.write_lives(out, (("Talvin", BOSS_ATTACKS), ("TalvinLSC", LSC_ATTACKS)), r)
        for cls in sorted(used):
            out.dump(TALVIN.barrage_path(cls, r), attack_barrage(cls, r))


def write(out):
    write_boss_content(out)
    for r in RANKS:
        mid_start = 3300
        after_mid = mid_start + mid_boss_latest_end(r)
        waves = [("wave1", wave_jelly_column, 60), ("wave2", wave_lilies, 480),
                 ("wave3", lambda rank, s: wave_jelly_drift(rank, s, True), 1020),
                 ("wave4", lambda rank, s: wave_jelly_drift(rank, s, False), 1380),
                 ("wave5", wave_lily_ripples, 1800),
                 ("wave6", lambda rank, s: wave_jelly_column(rank, s, (-150, -50, 50, 150)), 2500),
                 ("wave7", wave_lilies, after_mid), ("wave8", lambda rank, s: wave_jelly_drift(rank, s, True),
                                                   after_mid + 450),
                 ("wave9", wave_lily_ripples, after_mid + 600)]
        paths = write_waves(out, WAVES, r, waves)
        lsc = r in LSC_ATTACKS
        out.dump(stage_data_path("03", r), stage_data(
            paths,
            boss("Prefabs/Boss/Boss_Drusa_M", f"Prefabs/Boss/Drusa_M_Lifes_{r}", mid_start),
            boss("Prefabs/Boss/Boss_Talvin", f"Prefabs/Boss/Talvin_Lifes_{r}", after_mid + 1400),
            "Prefabs/Boss/BossLSC_Talvin" if lsc else "", f"Prefabs/Boss/TalvinLSC_Lifes_{r}" if lsc else "",
            "Prefabs/Effect/eff_stage_title_St03", 30, "bgm_St03", "BG_St03"))


if __name__ == "__main__":
    run(write, "Writes stage 3's waves, stage data and boss content.")
