#!/usr/bin/env python3
"""Stage 1's content: nine wave profiles (assets/Barrages/St01/) and the
stage data for the four difficulties (assets/_StageDatas/StageData01_{E,N,H,L}),
and Oyla: her animator, body templates, life holders, life profiles and one
barrage per attack and difficulty.

    python3 stages/st01/content/stage_content.py [--out ASSETS]

tools/make_content.py (and so tools/make_art.sh) runs it with every other stage."""
import copy
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

from tools.content.bosses import BossFights, boss_animator, stage_boss_body  # noqa: E402
from tools.content.patterns import aimed, pause_and_aim, ring_spin  # noqa: E402
from tools.content.records import (RANK_ID, RANKS, boss_profile, bullet, cond,  # noqa: E402
                                   enemy_record, event, group, profile)
from tools.content.stage_data import boss, stage_data, stage_data_path, write_waves  # noqa: E402
from tools.content.writer import run  # noqa: E402

WAVES = "Barrages/St01"


def wave_fans(rank, start):
    n = {"E": 3, "N": 5, "H": 7, "L": 9}[rank]
    interval = {"E": 70, "N": 55, "H": 45, "L": 35}[rank]
    left = {"name": "fairies_left", "posX": -150, "posY": 240, "layerIndex": 0, "start": start, "duration": 200,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "40", "emitRange": "0",
            "emitDegree": "60",
            "bullet": enemy_record(12, 900, [{"type": 0, "count": "2"}, {"type": 1, "count": "1"}], 1.6)}
    right = copy.deepcopy(left)
    right.update({"name": "fairies_right", "posX": 150, "start": start + 20, "emitDegree": "120"})
    fan = {"name": "aimed_fan", "posX": 0, "posY": 0, "layerIndex": 0, "start": 20, "duration": 900,
           "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
           "emitRange": "40", "emitDegree": "player", "playShootSound": True,
           "bullet": bullet(2, 0, 2.4)}
    return profile("Stage 1 wave 1: fairies crossing from both sides, aiming fans at the player",
                   [left, right, fan],
                   [{"srcIndex": 0, "subIndex": 2, "isDeepBind": True}, {"srcIndex": 1, "subIndex": 2, "isDeepBind": True}])


def wave_rings(rank, start):
    n = {"E": 10, "N": 14, "H": 18, "L": 24}[rank]
    clear = [{"type": 0, "DestroyBullet_StartRadius": 4, "DestroyBullet_RadiusSpeed": 14,
              "DestroyBullet_LifeTime": 8, "DestroyBullet_DropScore": True}]
    ringers = {"name": "ring_fairies", "posX": 0, "posY": 240, "layerIndex": 0, "start": start, "duration": 160,
               "emitPosX": "self", "emitPosY": "self", "emitDirCount": "3", "emitInterval": "80",
               "emitRange": "90", "emitDegree": "90",
               "bullet": enemy_record(20, 900, [{"type": 0, "count": "3"}], 1.2, {"deadEvents": clear})}
    ring = {"name": "ring", "posX": 0, "posY": 0, "layerIndex": 0, "start": 40, "duration": 900,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": "50",
            "emitRange": "360", "emitDegree": "0", "playShootSound": True,
            "bullet": bullet(10, 4, 1.8)}
    # Immune until its own emitter fires its first volley.
    guard = {"name": "shielded_fairy", "posX": 120, "posY": 240, "layerIndex": 0, "start": start + 60,
             "duration": 1, "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1",
             "emitRange": "0", "emitDegree": "100",
             "bullet": enemy_record(30, 900, [{"type": 2, "count": "1"}], 0.9, {"unableGetDamageBeforeShoot": True})}
    burst = {"name": "late_burst", "posX": 0, "posY": 0, "layerIndex": 0, "start": 90, "duration": 900,
             "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n // 2), "emitInterval": "70",
             "emitRange": "120", "emitDegree": "player", "playShootSound": True,
             "bullet": bullet(5, 6, 2.2)}
    return profile("Stage 1 wave 2: ring fairies whose death clears nearby bullets, and one shielded until it shoots",
                   [ringers, ring, guard, burst],
                   [{"srcIndex": 0, "subIndex": 1, "isDeepBind": True}, {"srcIndex": 2, "subIndex": 3, "isDeepBind": True}])


def wave_pause(rank, start):
    n = {"E": 12, "N": 16, "H": 20, "L": 28}[rank]
    # The carrier stops near the top, fires, then leaves upwards.
    stop = group([event([cond(1, 0, 70)], {"type": 1, "targetValue": "0", "changeTime": 20}),
                  event([cond(1, 0, 420)], {"type": 2, "targetValue": "270", "changeTime": 1}),
                  event([cond(1, 0, 420)], {"type": 1, "targetValue": "1.5", "changeTime": 30})])
    carrier = {"name": "big_fairy", "posX": 0, "posY": 250, "layerIndex": 0, "start": start, "duration": 1,
               "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1",
               "emitRange": "0", "emitDegree": "90",
               "bullet": enemy_record(80, 900, [{"type": 0, "count": "6"}, {"type": 1, "count": "4"}], 1.6,
                                      {"eventGroups": [stop], "destroyOnOutsideProtectTime": "200"})}
    # Bullets fly out, pause, and set off again aimed at the player.
    pause = pause_and_aim(2.6, stop_at=25, stop_time=15, aim_at=60, speed_up_time=20)
    # A looping group turns the ring 12 degrees every 30 frames.
    spin = group([event([cond(1, 0, 10)], {"type": 7, "actionType": 1, "targetValue": "12", "changeTime": 1})],
                 loop=30, inc=30, desc="turn the ring every volley")
    ring = {"name": "pause_ring", "posX": 0, "posY": 0, "layerIndex": 0, "start": 90, "duration": 320,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": "30",
            "emitRange": "360", "emitDegree": "0", "playShootSound": True, "eventGroups": [spin],
            "bullet": bullet(3, 5, 2.0, {"eventGroups": [pause]})}
    return profile("Stage 1 wave 3: a big fairy whose rings pause and re-aim, turning with a looping group",
                   [carrier, ring], [{"srcIndex": 0, "subIndex": 1, "isDeepBind": True}])


def wave_streams(rank, start):
    """Fairies dropping in pairs down both edges, each firing aimed streams."""
    n = {"E": 2, "N": 3, "H": 4, "L": 5}[rank]
    speed = {"E": 2.0, "N": 2.5, "H": 3.0, "L": 3.4}[rank]
    interval = {"E": 30, "N": 24, "H": 18, "L": 14}[rank]
    emitters, binds = [], []
    for i, x in enumerate((-120, 120, -60, 60)):
        e = {"name": f"stream_fairy_{i}", "posX": x, "posY": 240, "layerIndex": 0, "start": start + 40 * i,
             "duration": 160, "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "80",
             "emitRange": "0", "emitDegree": "90",
             "bullet": enemy_record(14, 900, [{"type": 0, "count": "2"}, {"type": 1, "count": "1"}], 1.4)}
        shot = {"name": f"stream_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 30, "duration": 240,
                "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
                "emitRange": "12", "emitDegree": "player", "playShootSound": True, "bullet": bullet(1, 1, speed)}
        binds.append({"srcIndex": len(emitters), "subIndex": len(emitters) + 1, "isDeepBind": True})
        emitters += [e, shot]
    return profile("Stage 1: fairies down both edges with aimed streams", emitters, binds)


def wave_spread(rank, start):
    """A row of fairies across the top, each opening a slow wide spread."""
    n = {"E": 5, "N": 7, "H": 9, "L": 11}[rank]
    speed = {"E": 1.4, "N": 1.7, "H": 2.0, "L": 2.3}[rank]
    interval = {"E": 90, "N": 70, "H": 55, "L": 45}[rank]
    row = {"name": "row_fairies", "posX": 0, "posY": 240, "layerIndex": 0, "start": start, "duration": 240,
           "emitPosX": "self", "emitPosY": "self", "emitDirCount": "5", "emitInterval": "60", "emitRange": "100",
           "emitDegree": "90",
           "bullet": enemy_record(18, 900, [{"type": 0, "count": "2"}, {"type": 1, "count": "2"}], 1.0)}
    spread = {"name": "spread", "posX": 0, "posY": 0, "layerIndex": 0, "start": 50, "duration": 400,
              "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
              "emitRange": "150", "emitDegree": "90", "playShootSound": True, "bullet": bullet(4, 2, speed)}
    return profile("Stage 1: a row of fairies opening wide spreads", [row, spread],
                   [{"srcIndex": 0, "subIndex": 1, "isDeepBind": True}])


def wave_orbs(rank, start):
    """Two orbs sink in from the top, spinning, each shedding rings of rice."""
    n = {"E": 10, "N": 14, "H": 18, "L": 22}[rank]
    speed = {"E": 1.5, "N": 1.8, "H": 2.1, "L": 2.4}[rank]
    interval = {"E": 50, "N": 40, "H": 32, "L": 26}[rank]
    orbs = {"name": "orbs", "posX": 0, "posY": 240, "layerIndex": 0, "start": start, "duration": 61,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": "2", "emitInterval": "60", "emitRange": "60",
            "emitDegree": "90",
            "bullet": enemy_record(60, 900, [{"type": 0, "count": "4"}, {"type": 1, "count": "3"}], 0.8,
                                   {"destroyOnOutsideProtectTime": "240"}, "Prefabs/Enemy/enemy_orb")}
    ring = {"name": "orb_ring", "posX": 0, "posY": 0, "layerIndex": 0, "start": 60, "duration": 480,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": "360", "emitDegree": "player", "playShootSound": True, "bullet": bullet(6, 3, speed)}
    return profile("Stage 1: two spinning orbs shedding rings", [orbs, ring],
                   [{"srcIndex": 0, "subIndex": 1, "isDeepBind": True}])


# The mid-boss's attacks by difficulty, in fight order, with their time limits.
MID_ATTACKS = {
    "E": [["Boss_Oyla_M_NSC01"], ["Boss_Oyla_M_NSC02"]],
    "N": [["Boss_Oyla_M_NSC01"], ["Boss_Oyla_M_NSC02"]],
    "H": [["Boss_Oyla_M_NSC01"], ["Boss_Oyla_M_NSC02", "Boss_Oyla_M_SC01"]],
    "L": [["Boss_Oyla_M_NSC01"], ["Boss_Oyla_M_NSC02", "Boss_Oyla_M_SC01"]],
}
BOSS_ATTACKS = {
    "E": [["Boss_Oyla_NSC01", "Boss_Oyla_SC01"], ["Boss_Oyla_NSC02", "Boss_Oyla_SC02"]],
    "N": [["Boss_Oyla_NSC01", "Boss_Oyla_SC01"], ["Boss_Oyla_NSC02", "Boss_Oyla_SC02"], ["Boss_Oyla_FSC"]],
    "H": [["Boss_Oyla_NSC01", "Boss_Oyla_SC01"], ["Boss_Oyla_NSC02", "Boss_Oyla_SC02"]],
    "L": [["Boss_Oyla_NSC01", "Boss_Oyla_SC01"], ["Boss_Oyla_NSC02", "Boss_Oyla_SC02"]],
}
LSC_ATTACKS = {"H": [["Boss_Oyla_FSC"]], "L": [["Boss_Oyla_FSC"]]}

OYLA = BossFights(
    # Time limit in steps and the step its barrage comes, per attack class.
    timing={
        "Boss_Oyla_M_NSC01": (900, 1), "Boss_Oyla_M_NSC02": (900, 1), "Boss_Oyla_M_SC01": (1500, 110),
        "Boss_Oyla_NSC01": (1500, 1), "Boss_Oyla_SC01": (2400, 90), "Boss_Oyla_NSC02": (1500, 1),
        "Boss_Oyla_SC02": (2400, 110), "Boss_Oyla_FSC": (3000, 110),
    },
    # Damage per step that Velda's real shots and options deal at power 4 with
    # the shot held from under the boss (the balance test's pilot): the hit points
    # bring each attack down at about 60 % of its limit on Normal.
    pilot_rate=20.4,
    hp_scale={"E": 0.8, "N": 1.0, "H": 1.15, "L": 1.3},
    # Items each life drops when it is shot down (type, count).
    drops=[[(1, 8), (0, 8)], [(1, 8), (0, 10), (3, 1)], [(0, 16), (3, 1)]],
    barrage_folder=f"{WAVES}/Boss",
    sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
    sc_start="Prefabs/Effect/SpellCard/eff_sc_start_oyla",
    # Her raised hand, where the evening stars start.
    anchors={"Boss_Oyla_SC01": ("hand", [14, 30, 0])},
)


def attack_barrage(cls, rank):
    k = RANK_ID[rank]
    if cls == "Boss_Oyla_M_NSC01":
        return boss_profile("Oyla (mid-boss): a turning ring", [ring_spin(12 + 4 * k, 1.6 + 0.3 * k, 40 - 5 * k, 9)])
    if cls == "Boss_Oyla_M_NSC02":
        return boss_profile("Oyla (mid-boss): aimed fans under a slow ring",
                            [aimed(3 + 2 * k, 2.2 + 0.3 * k, 50 - 6 * k, 30 + 6 * k),
                             ring_spin(8 + 3 * k, 1.3 + 0.2 * k, 90 - 10 * k, -7, 5, 6, "slow_ring")])
    if cls == "Boss_Oyla_M_SC01":
        ring = ring_spin(16 + 4 * k, 2.0, 60 - 6 * k, 6, 3, 5, "stars")
        ring["bullet"]["eventGroups"] = [pause_and_aim(2.4 + 0.3 * k)]
        return boss_profile("Oyla (mid-boss) card 1-m-1: rings that stop and fall on the player", [ring])
    if cls in ("Boss_Oyla_NSC01", "Boss_Oyla_NSC02"):
        first = cls.endswith("1")
        ring = ring_spin(14 + 4 * k, 1.8 + 0.3 * k, 36 - 4 * k, 7 if first else -11, 10, 4 if first else 2)
        fan = aimed(3 + k, 2.6 + 0.3 * k, 60 - 8 * k, 20 + 5 * k, 1, 1 if first else 3, start=30)
        return boss_profile(f"Oyla: non-spell {'1' if first else '2'}, a ring and aimed fans", [ring, fan])
    if cls == "Boss_Oyla_SC01":
        # Emitter 0 sits at the boss's hand; the others at the attack's origin.
        stars = ring_spin(20 + 5 * k, 1.5 + 0.25 * k, 50 - 6 * k, 5, 3, 4, "evening_stars")
        stars["bullet"]["eventGroups"] = [pause_and_aim(2.2 + 0.3 * k)]
        drift = {"name": "night_drift", "posX": 0, "posY": 0, "layerIndex": 0, "start": 20, "duration": 100000,
                 "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(2 + k), "emitInterval": str(24 - 3 * k),
                 "emitRange": "160", "emitDegree": "270", "playShootSound": False,
                 "bullet": bullet(0, 6, 1.2 + 0.2 * k)}
        return boss_profile("Oyla card 1-1: evening stars that stop and fall, and a night drift", [stars, drift])
    if cls == "Boss_Oyla_SC02":
        arms = [ring_spin(4 + k, 2.0 + 0.3 * k, 6, 13, 4, c, f"spiral_{c}") for c in (2, 5)]
        arms[1]["emitDegree"] = str(45)
        return boss_profile("Oyla card 1-2: two spiral arms", arms)
    if cls == "Boss_Oyla_FSC":
        arms = [ring_spin(5 + k, 2.2 + 0.3 * k, 5, 11, 3, 4, "final_arms"),
                ring_spin(5 + k, 1.6 + 0.2 * k, 7, -17, 10, 2, "counter_arms"),
                aimed(5 + 2 * k, 3.0 + 0.3 * k, 80 - 10 * k, 40, 1, 0, "aimed_burst", 60)]
        return boss_profile("Oyla card 1-fsc: two counter-turning spirals and aimed bursts", arms)
    raise KeyError(cls)


def mid_boss_latest_end(rank):
    """Steps from the mid-boss's spawn to its exit when every attack runs out of time."""
    attacks = [c for life in MID_ATTACKS[rank] for c in life]
    total = 105 + sum(OYLA.timing[c][0] for c in attacks) + 100 * (len(attacks) - 1)
    total += 30 if "Boss_Oyla_M_NSC02" in attacks else 0
    total += 60  # the finish delay of the last card, and the exit
    return total + 60


def write_boss_content(out):
    out.dump("Anim/Boss/oyla", boss_animator("oyla"))

    def body(name, bgm, kind, fields, lsc=False):
        return stage_boss_body(out, "oyla", name, bgm, kind, fields, lsc)
    out.dump("Prefabs/Boss/Boss_Oyla_M", body("Boss_Oyla_M", "", "mid",
                                              {"startDestPosition": [0, 112], "startMoveFrameTime": 100}))
    # The main boss has no entry move: she appears through the spawn effect at
    # her home point and stays there through the dialog.
    out.dump("Prefabs/Boss/Boss_Oyla", body("Boss_Oyla", "bgm_boss_oyla", "main", {"m_StartPosition": [0, 112]},
                                            lsc=True))
    out.dump("Prefabs/Boss/BossLSC_Oyla", body("BossLSC_Oyla", "bgm_boss_oyla", "lsc",
                                               {"m_StartPosition": [0, 112],
                                                "spawnEffBarrage": f"{OYLA.barrage_folder}/oyla_lsc_entry"}))
    out.dump(f"{OYLA.barrage_folder}/oyla_lsc_entry", boss_profile("Oyla's last-spell entry: a burst of petals", [
        {"name": "petals", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 60,
         "emitPosX": "self", "emitPosY": "self", "emitDirCount": "24", "emitInterval": "20", "emitRange": "360",
         "emitDegree": "0", "playShootSound": True, "bullet": bullet(3, 5, 1.5)}]))
    for r in RANKS:
        used = OYLA.write_lives(out, (("Oyla_M", MID_ATTACKS), ("Oyla", BOSS_ATTACKS), ("OylaLSC", LSC_ATTACKS)), r)
        for cls in sorted(used):
            out.dump(OYLA.barrage_path(cls, r), attack_barrage(cls, r))


def write(out):
    write_boss_content(out)
    for r in RANKS:
        mid_start = 3400
        after_mid = mid_start + mid_boss_latest_end(r)
        waves = [("wave1", wave_fans, 60), ("wave2", wave_rings, 420), ("wave3", wave_pause, 760 if r == "E" else 820),
                 ("wave4", wave_streams, 1500), ("wave5", wave_spread, 2100), ("wave4b", wave_fans, 2700),
                 ("wave6", wave_streams, after_mid), ("wave7", wave_orbs, after_mid + 700),
                 ("wave8", wave_spread, after_mid + 1400)]
        paths = write_waves(out, WAVES, r, waves)
        lsc = r in LSC_ATTACKS
        out.dump(stage_data_path("01", r), stage_data(
            paths,
            boss("Prefabs/Boss/Boss_Oyla_M", f"Prefabs/Boss/Oyla_M_Lifes_{r}", mid_start),
            boss("Prefabs/Boss/Boss_Oyla", f"Prefabs/Boss/Oyla_Lifes_{r}", after_mid + 2300),
            "Prefabs/Boss/BossLSC_Oyla" if lsc else "", f"Prefabs/Boss/OylaLSC_Lifes_{r}" if lsc else "",
            "Prefabs/Effect/eff_stage_title_St01", 30, "bgm_St01", "BG_St01"))


if __name__ == "__main__":
    run(write, "Writes stage 1's waves, stage data and boss content.")
