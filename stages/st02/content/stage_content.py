#!/usr/bin/env python3
"""Stage 2's content: the waves of moths and owls in the birch wood
(assets/Barrages/St02/), the stage data for the four difficulties
(assets/_StageDatas/StageData02_{E,N,H,L}), and Mivo the huntress: her animator,
body templates, life holders, life profiles and one barrage per attack and
difficulty.

    python3 stages/st02/content/stage_content.py [--out ASSETS]

tools/make_content.py (and so tools/make_art.sh) runs it with every other stage."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

from tools.content.bosses import BossFights, boss_animator, stage_boss_body  # noqa: E402
from tools.content.patterns import aimed, curve, halt_and_leave, rain, ring_spin  # noqa: E402
from tools.content.records import (RANK_ID, RANKS, boss_profile, bullet, cond,  # noqa: E402
                                   enemy_record, event, group, profile)
from tools.content.stage_data import boss, stage_data, stage_data_path, write_waves  # noqa: E402
from tools.content.writer import run  # noqa: E402

WAVES = "Barrages/St02"
MOTH = "Prefabs/Enemy/enemy_moth"
OWL = "Prefabs/Enemy/enemy_owl"

# Bullet shapes and colours the stage uses: bright on the night wood.
ARROW, KNIFE, KUNAI, RICE, ORB, STAR, DOT = 19, 18, 17, 3, 10, 8, 2
RED, ORANGE, YELLOW, GREEN, CYAN, PURPLE, WHITE = 0, 1, 2, 3, 4, 6, 7


def by_rank(rank, e, n, h, l):
    return {"E": e, "N": n, "H": h, "L": l}[rank]


def bind(src, sub):
    return {"srcIndex": src, "subIndex": sub, "isDeepBind": True}


def owl_stop(stay):
    """An owl glides down, stops for `stay` steps to shoot, then climbs away."""
    return halt_and_leave(60, 20, stay, "1.2", 40)


def moth_stream(name, x, degree, start, count, every, hp, shot):
    """A swarm of moths flying in one after another from (x, 215), each with its aimed shot."""
    swarm = {"name": name, "posX": x, "posY": 215, "layerIndex": 0, "start": start, "duration": count * every,
             "emitPosX": "self+-12", "emitPosY": "self", "emitDirCount": "1", "emitInterval": str(every),
             "emitRange": "0", "emitDegree": str(degree),
             "bullet": enemy_record(hp, 600, [{"type": 1, "count": "1"}], 1.9, None, MOTH)}
    return swarm, shot


def moth_shot(rank, name, start=4, n=2, width=10):
    """A moth's shot: an even fan, so its bullets pass either side of where the player is."""
    speed = by_rank(rank, 2.0, 2.5, 3.0, 3.4)
    interval = by_rank(rank, 90, 70, 55, 45)
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": 300,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": str(width), "emitDegree": "player", "playShootSound": True,
            "bullet": bullet(DOT, RED, speed)}


def wave_moth_sweep(rank, start):
    """Moths sweeping down from the upper left, then from the upper right, each shooting at the player."""
    count = by_rank(rank, 8, 10, 12, 14)
    left = moth_stream("moths_left", -170, 55, start, count, 14, 20, moth_shot(rank, "moth_shot_left"))
    right = moth_stream("moths_right", 170, 125, start + 200, count, 14, 20, moth_shot(rank, "moth_shot_right"))
    return profile("Stage 2 wave 1: moth swarms sweeping down from each upper corner, shooting at the player",
                   [*left, *right], [bind(0, 1), bind(2, 3)])


def wave_owl_rings(rank, start):
    """Two owls stop high on either side and fire rings of feathers that slow as they spread."""
    n = by_rank(rank, 12, 16, 20, 26)
    interval = by_rank(rank, 60, 48, 40, 32)
    emitters, binds = [], []
    for i, x in enumerate((-90, 90)):
        owl = {"name": f"owl_{i}", "posX": x, "posY": 250, "layerIndex": 0, "start": start + 30 * i,
               "duration": 1, "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1",
               "emitRange": "0", "emitDegree": "90",
               "bullet": enemy_record(120, 900, [{"type": 0, "count": "4"}, {"type": 1, "count": "3"}], 1.4,
                                      {"eventGroups": [owl_stop(300)], "destroyOnOutsideProtectTime": "200"}, OWL)}
        slow = group([event([cond(1, 0, 20)], {"type": 1, "targetValue": "1.1", "changeTime": 40})])
        ring = {"name": f"feather_ring_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 40, "duration": 320,
                "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
                "emitRange": "360", "emitDegree": "90+-12", "playShootSound": True,
                "bullet": bullet(KUNAI, YELLOW, by_rank(rank, 2.4, 2.8, 3.2, 3.6), {"eventGroups": [slow]})}
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [owl, ring]
    return profile("Stage 2 wave 2: two owls stopping high, their feather rings slowing as they spread",
                   emitters, binds)


def wave_moth_cross(rank, start):
    """Moths crossing the field level from both edges at two heights, dropping fans."""
    count = by_rank(rank, 6, 8, 10, 12)
    n = by_rank(rank, 2, 4, 4, 6)
    emitters, binds = [], []
    for i, (x, y, deg) in enumerate(((-185, 170, 10), (185, 120, 170))):
        swarm, shot = moth_stream(f"cross_moths_{i}", x, deg, start + 120 * i, count, 18, 20,
                                  moth_shot(rank, f"cross_fan_{i}", 6, n, 30))
        swarm["posY"] = y
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [swarm, shot]
    return profile("Stage 2 wave 3: moths crossing level from both edges, dropping narrow fans", emitters, binds)


def wave_owl_fans(rank, start):
    """Three owls in a row fire wide fans of arrows straight down, turning a little each volley."""
    n = by_rank(rank, 4, 6, 8, 10)
    interval = by_rank(rank, 70, 55, 45, 36)
    emitters, binds = [], []
    for i, x in enumerate((-110, 0, 110)):
        owl = {"name": f"fan_owl_{i}", "posX": x, "posY": 250, "layerIndex": 0, "start": start + 40 * i,
               "duration": 1, "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1",
               "emitRange": "0", "emitDegree": "90",
               "bullet": enemy_record(110, 900, [{"type": 0, "count": "3"}, {"type": 1, "count": "3"}], 1.3,
                                      {"eventGroups": [owl_stop(280)], "destroyOnOutsideProtectTime": "200"}, OWL)}
        sway = group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(8 - 8 * i),
                                              "changeTime": 1})], loop=interval, inc=interval, desc="sway the fan")
        fan = {"name": f"owl_fan_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 40, "duration": 300,
               "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
               "emitRange": "100", "emitDegree": "90", "playShootSound": True, "eventGroups": [sway],
               "bullet": bullet(ARROW, GREEN, by_rank(rank, 1.8, 2.2, 2.6, 3.0))}
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [owl, fan]
    return profile("Stage 2 wave 4: three owls in a row with swaying fans of arrows", emitters, binds)


def wave_moth_fall(rank, start):
    """Moths dropping from all along the top, each firing one burst at the player as it passes."""
    count = by_rank(rank, 14, 18, 22, 26)
    swarm = {"name": "falling_moths", "posX": 0, "posY": 215, "layerIndex": 0, "start": start,
             "duration": count * 16, "emitPosX": "self+-170", "emitPosY": "self", "emitDirCount": "1",
             "emitInterval": "16", "emitRange": "0", "emitDegree": "90+-25",
             "bullet": enemy_record(16, 600, [{"type": 1, "count": "1"}], 1.6, None, MOTH)}
    burst = moth_shot(rank, "moth_burst", 10, by_rank(rank, 2, 2, 4, 4), by_rank(rank, 10, 12, 24, 28))
    burst["duration"] = 1
    return profile("Stage 2 wave 5: moths falling from all along the top, each bursting once at the player",
                   [swarm, burst], [bind(0, 1)])


def dart(speed):
    """A feather's events: it stops, then darts off near the player, give or take 20 degrees."""
    return group([event([cond(1, 0, 35)], {"type": 1, "targetValue": "0", "changeTime": 15}),
                  event([cond(1, 0, 60)], {"type": 2, "targetValue": "player+-20", "changeTime": 1}),
                  event([cond(1, 0, 60)], {"type": 1, "targetValue": str(speed), "changeTime": 20})])


def wave_great_owl(rank, start):
    """A great owl holds the middle: rings of feathers that stop and dart at the player, under aimed arrows."""
    n = by_rank(rank, 10, 14, 18, 24)
    great = {"name": "great_owl", "posX": 0, "posY": 250, "layerIndex": 0, "start": start, "duration": 1,
             "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1", "emitRange": "0",
             "emitDegree": "90",
             "bullet": enemy_record(320, 1200, [{"type": 0, "count": "8"}, {"type": 1, "count": "6"},
                                                {"type": 2, "count": "1"}], 1.2,
                                    {"eventGroups": [owl_stop(480)], "destroyOnOutsideProtectTime": "240"}, OWL)}
    ring = ring_spin(n, 1.8, by_rank(rank, 70, 60, 50, 42), 9, KUNAI, ORANGE, "darting_feathers")
    ring.update({"start": 50, "duration": 500})
    ring["bullet"]["eventGroups"] = [dart(by_rank(rank, 2.2, 2.6, 3.0, 3.4))]
    arrows = aimed(by_rank(rank, 2, 2, 4, 4), by_rank(rank, 2.6, 3.0, 3.4, 3.8), by_rank(rank, 90, 70, 60, 50),
                   12, ARROW, GREEN, "great_owl_arrows", 120)
    arrows["duration"] = 420
    return profile("Stage 2 wave 6: a great owl whose feathers stop and dart at the player, under aimed arrows",
                   [great, ring, arrows], [bind(0, 1), bind(0, 2)])


# The mid-boss's attacks by difficulty, in fight order: one life of two attacks.
MID_ATTACKS = {r: [["Boss_Mivo_M_NSC01", "Boss_Mivo_M_SC01"]] for r in RANKS}
_MAIN = [["Boss_Mivo_NSC01", "Boss_Mivo_SC01"], ["Boss_Mivo_NSC02", "Boss_Mivo_SC02"], ["Boss_Mivo_SC03"]]
BOSS_ATTACKS = {"E": _MAIN, "N": _MAIN + [["Boss_Mivo_FSC"]], "H": _MAIN, "L": _MAIN}
LSC_ATTACKS = {"H": [["Boss_Mivo_FSC"]], "L": [["Boss_Mivo_FSC"]]}

MIVO = BossFights(
    # Time limit in steps and the step its barrage comes, per attack class.
    timing={
        "Boss_Mivo_M_NSC01": (900, 1), "Boss_Mivo_M_SC01": (1500, 120),
        "Boss_Mivo_NSC01": (1500, 1), "Boss_Mivo_SC01": (2400, 120), "Boss_Mivo_NSC02": (1500, 1),
        "Boss_Mivo_SC02": (2400, 120), "Boss_Mivo_SC03": (2400, 120), "Boss_Mivo_FSC": (3000, 120),
    },
    # Damage per step of Velda's real shots and options at power 4 held under
    # the boss (the balance test's pilot). She brings each attack down at
    # 55 % of its limit on Normal, so Wenla, the slowest, is still within 90 %.
    pilot_rate=20.4,
    share=0.55,
    hp_scale={"E": 0.8, "N": 1.0, "H": 1.15, "L": 1.3},
    drops=[[(1, 8), (0, 8)], [(1, 8), (0, 10), (3, 1)], [(1, 10), (0, 10)], [(0, 16), (3, 1)]],
    barrage_folder=f"{WAVES}/Boss",
    sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
    sc_start="Prefabs/Effect/SpellCard/eff_sc_start_mivo",
)


def arrow(color, speed, extra=None):
    return bullet(ARROW, color, speed, extra)


def attack_barrage(cls, rank):
    k = RANK_ID[rank]
    if cls == "Boss_Mivo_M_NSC01":
        fan = aimed(3 + k, 2.6 + 0.3 * k, 48 - 6 * k, 24 + 4 * k, ARROW, GREEN, "arrow_fan")
        loose = ring_spin(10 + 3 * k, 1.4 + 0.2 * k, 80 - 10 * k, 17, ORB, YELLOW, "loose_ring")
        loose["start"] = 40
        return boss_profile("Mivo (mid-boss): fans of arrows at the player over a loose turning ring", [fan, loose])
    if cls == "Boss_Mivo_M_SC01":
        # Arrows leave almost still and speed up, so each ring opens into a
        # wide, fast one; the rings turn against each other.
        quick = group([event([cond(1, 0, 15)], {"type": 1, "targetValue": str(2.6 + 0.4 * k), "changeTime": 60})])
        rings = []
        for turn, color, name in ((7, GREEN, "endless_arrows"), (-11, WHITE, "endless_arrows_back")):
            r = ring_spin(14 + 4 * k, 0.4, 36 - 4 * k, turn, ARROW, color, name)
            r["bullet"]["eventGroups"] = [quick]
            rings.append(r)
        rings[1]["start"] = 18
        return boss_profile("Mivo (mid-boss) card 2-m-1: rings of arrows that leave slow and gather speed",
                            rings)
    if cls == "Boss_Mivo_NSC01":
        volley = [aimed(5 + 2 * k, s, 60 - 6 * k, 40 + 5 * k, ARROW, GREEN, f"volley_{i}", 1)
                  for i, s in enumerate((2.2 + 0.3 * k, 2.8 + 0.3 * k))]
        feathers = ring_spin(12 + 4 * k, 1.5 + 0.2 * k, 50 - 5 * k, 13, KUNAI, YELLOW, "feather_ring")
        feathers["start"] = 30
        return boss_profile("Mivo: non-spell 1, doubled volleys of arrows and a turning feather ring",
                            volley + [feathers])
    if cls == "Boss_Mivo_NSC02":
        knives = ring_spin(8 + 2 * k, 2.0 + 0.3 * k, 24 - 2 * k, 23, KNIFE, WHITE, "knife_spiral")
        counter = ring_spin(8 + 2 * k, 1.6 + 0.2 * k, 24 - 2 * k, -31, KNIFE, PURPLE, "knife_counter")
        counter["start"] = 12
        # Pairs of knives thrown either side of the player: stand still and they graze.
        pair = aimed(2, 2.8 + 0.3 * k, 45 - 5 * k, 10, KNIFE, RED, "knife_pair", 20)
        return boss_profile("Mivo: non-spell 2, two spirals of knives turning against each other, and knife pairs",
                            [knives, counter, pair])
    if cls == "Boss_Mivo_SC01":
        # Feathers drift down from the top of the wood while she looses arrows at the player.
        fall = rain(2 + k, 1.1 + 0.15 * k, 10 - k, 190, 110, KUNAI, YELLOW, "falling_feathers", from_above=True)
        shots = aimed(3 + k, 3.0 + 0.3 * k, 90 - 10 * k, 20 + 4 * k, ARROW, GREEN, "bow_shots", 30)
        return boss_profile("Mivo card 2-1: a rain of feathers from the treetops and arrows at the player",
                            [fall, shots])
    if cls == "Boss_Mivo_SC02":
        # A volley: the same fan at four speeds, so the arrows fly in ranks.
        n = 7 + 2 * k
        ranks = [aimed(n, 1.8 + 0.5 * i + 0.2 * k, 70 - 8 * k, 70 + 10 * k, ARROW, GREEN if i % 2 else WHITE,
                       f"volley_rank_{i}", 1) for i in range(4)]
        return boss_profile("Mivo card 2-2: volleys of arrows in four ranks, loosed from either side", ranks)
    if cls == "Boss_Mivo_SC03":
        # Birch trunks of bullets fall in columns; a stream of arrows chases the player between them.
        trunks = []
        for i, x in enumerate((-160, -96, -32, 32, 96, 160)):
            trunks.append({"name": f"trunk_{i}", "posX": x, "posY": 110, "layerIndex": 0,
                           "start": 1 + 40 * (i % 2), "duration": 100000, "emitPosX": "self+-6",
                           "emitPosY": "self", "emitDirCount": "1", "emitInterval": str(10 - k),
                           "emitRange": "0", "emitDegree": "90", "playShootSound": False,
                           "bullet": bullet(RICE, WHITE, 1.6 + 0.2 * k)})
        chase = aimed(1, 2.4 + 0.3 * k, 8 - k, 0, ARROW, RED, "chasing_arrows", 60)
        return boss_profile("Mivo card 2-3: falling birch trunks and a stream of arrows chasing the player",
                            trunks + [chase])
    if cls == "Boss_Mivo_FSC":
        # Arrows loosed outward bend round the boss like a drawn bowstring;
        # stars at the pole point fall toward the player.
        bows = []
        for turn, color, name in ((80, GREEN, "bowstring_left"), (-80, WHITE, "bowstring_right")):
            r = ring_spin(8 + 2 * k, 2.0 + 0.2 * k, 30 - 3 * k, 11 if turn > 0 else -11, ARROW, color, name)
            r["bullet"]["eventGroups"] = [curve(turn, 25, 45)]
            bows.append(r)
        pole = aimed(3 + k, 2.4 + 0.3 * k, 80 - 10 * k, 30, STAR, YELLOW, "pole_star", 60)
        return boss_profile("Mivo card 2-fsc: bent arrows curling both ways and falling pole stars",
                            bows + [pole])
    raise KeyError(cls)


def mid_boss_latest_end(rank):
    """Steps from the mid-boss's spawn to its exit when every attack runs out of time."""
    attacks = [c for life in MID_ATTACKS[rank] for c in life]
    total = 105 + sum(MIVO.timing[c][0] for c in attacks) + 100 * (len(attacks) - 1)
    total += 30  # the finish delay of her card
    return total + 60  # and the exit


def write_boss_content(out):
    out.dump("Anim/Boss/mivo", boss_animator("mivo"))

    def body(name, bgm, kind, fields, lsc=False):
        return stage_boss_body(out, "mivo", name, bgm, kind, fields, lsc)
    out.dump("Prefabs/Boss/Boss_Mivo_M", body("Boss_Mivo_M", "", "mid",
                                              {"startDestPosition": [0, 112], "startMoveFrameTime": 100}))
    # The main boss appears through the spawn effect at her home point and
    # stays there through the dialog.
    out.dump("Prefabs/Boss/Boss_Mivo", body("Boss_Mivo", "bgm_boss_mivo", "main", {"m_StartPosition": [0, 112]},
                                            lsc=True))
    out.dump("Prefabs/Boss/BossLSC_Mivo", body("BossLSC_Mivo", "bgm_boss_mivo", "lsc",
                                               {"m_StartPosition": [0, 112],
                                                "spawnEffBarrage": f"{MIVO.barrage_folder}/mivo_lsc_entry"}))
    out.dump(f"{MIVO.barrage_folder}/mivo_lsc_entry", boss_profile("Mivo's last-spell entry: a burst of feathers", [
        {"name": "feathers", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 60,
         "emitPosX": "self", "emitPosY": "self", "emitDirCount": "20", "emitInterval": "20", "emitRange": "360",
         "emitDegree": "0", "playShootSound": True, "bullet": bullet(KUNAI, YELLOW, 1.5)}]))
    for r in RANKS:
        used = MIVO.write_lives(out, (("Mivo_M", MID_ATTACKS), ("Mivo", BOSS_ATTACKS), ("MivoLSC", LSC_ATTACKS)), r)
        for cls in sorted(used):
            out.dump(MIVO.barrage_path(cls, r), attack_barrage(cls, r))


def write(out):
    write_boss_content(out)
    for r in RANKS:
        mid_start = 3000
        after_mid = mid_start + mid_boss_latest_end(r)
        waves = [("wave1", wave_moth_sweep, 60), ("wave2", wave_owl_rings, 480), ("wave3", wave_moth_cross, 960),
                 ("wave4", wave_owl_fans, 1400), ("wave5", wave_moth_fall, 1950), ("wave5b", wave_moth_sweep, 2450),
                 ("wave6", wave_great_owl, after_mid), ("wave7", wave_moth_fall, after_mid + 800),
                 ("wave8", wave_owl_rings, after_mid + 1300), ("wave9", wave_moth_cross, after_mid + 1800)]
        paths = write_waves(out, WAVES, r, waves)
        lsc = r in LSC_ATTACKS
        out.dump(stage_data_path("02", r), stage_data(
            paths,
            boss("Prefabs/Boss/Boss_Mivo_M", f"Prefabs/Boss/Mivo_M_Lifes_{r}", mid_start),
            boss("Prefabs/Boss/Boss_Mivo", f"Prefabs/Boss/Mivo_Lifes_{r}", after_mid + 2500),
            "Prefabs/Boss/BossLSC_Mivo" if lsc else "", f"Prefabs/Boss/MivoLSC_Lifes_{r}" if lsc else "",
            "Prefabs/Effect/eff_stage_title_St02", 30, "bgm_St02", "BG_St02"))


if __name__ == "__main__":
    run(write, "Writes stage 2's waves, stage data and boss content.")
