#!/usr/bin/env python3
"""Stage 4's content: the waves of fox-fires and masks over the pampas and the
vermilion gates (assets/Barrages/St04/), the stage data for the four
difficulties (assets/_StageDatas/StageData04_{E,N,H,L}), and Fennix the
mirror-mimic: her animator, body templates, life holders, life profiles and
one barrage per attack and difficulty; her three copied cards have one for
each character besides.

    python3 stages/st04/content/stage_content.py [--out ASSETS]

tools/make_content.py (and so tools/make_art.sh) runs it with every other stage."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

from tools.content.bosses import CHARACTERS, BossFights, boss_animator, stage_boss_body  # noqa: E402
from tools.content.patterns import (aimed, curve, force_field, halt_and_leave,  # noqa: E402
                                    pause_and_aim, rain, ring_spin)
from tools.content.records import (RANK_ID, RANKS, boss_profile, bullet, cond,  # noqa: E402
                                   enemy_record, event, group, profile)
from tools.content.stage_data import boss, stage_data, stage_data_path, write_waves  # noqa: E402
from tools.content.writer import run  # noqa: E402

WAVES = "Barrages/St04"
FOXFIRE = "Prefabs/Enemy/enemy_foxfire"
MASK = "Prefabs/Enemy/enemy_mask"
FIELDS = "Prefabs/Bullets/Custom"

# Bullet shapes and colours: deep, saturated ones that stand out on the
# bright noon shrine (no pale yellow or white alone).
DOT, RICE, SMALL_RICE, CAPSULE, TALISMAN, STAR, BIG_STAR, ORB, MID_ORB, BIG_ORB = 2, 3, 4, 5, 6, 8, 9, 10, 11, 12
ELLIPSE, BUTTERFLY, KUNAI, KNIFE, ARROW, DROP, LIGHTNING, FIRE = 15, 16, 17, 18, 19, 23, 24, 26
RED, ORANGE, YELLOW, GREEN, CYAN, BLUE, PURPLE, WHITE = 0, 1, 2, 3, 4, 5, 6, 7


def by_rank(rank, e, n, h, l):
    return {"E": e, "N": n, "H": h, "L": l}[rank]


def bind(src, sub):
    return {"srcIndex": src, "subIndex": sub, "isDeepBind": True}


def mask_stop(stay):
    """A mask floats down, hangs for `stay` steps to shoot, then drifts back up."""
    return halt_and_leave(60, 25, stay, "1.0", 50)


def foxfire_swarm(name, x, y, degree, start, count, every, hp, spread=12):
    """Fox-fires drifting in one after another from (x, y)."""
    return {"name": name, "posX": x, "posY": y, "layerIndex": 0, "start": start, "duration": count * every,
            "emitPosX": f"self+-{spread}", "emitPosY": "self", "emitDirCount": "1", "emitInterval": str(every),
            "emitRange": "0", "emitDegree": str(degree),
            "bullet": enemy_record(hp, 600, [{"type": 1, "count": "1"}], 1.8, None, FOXFIRE)}


def foxfire_shot(rank, name, start=6, n=1, width=0, duration=300):
    """A fox-fire's aimed shot: one flame, or a narrow fan on the harder ranks."""
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": duration,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n),
            "emitInterval": str(by_rank(rank, 90, 70, 55, 45)), "emitRange": str(width), "emitDegree": "player",
            "playShootSound": True, "bullet": bullet(DOT, BLUE, by_rank(rank, 2.0, 2.5, 3.0, 3.4))}


def foxfire_stream(rank, name, start=20):
    """A short stream: a few flames in a line at the player, then a rest."""
    burst = by_rank(rank, 3, 4, 5, 6)
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": burst * 6,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "6", "emitRange": "0",
            "emitDegree": "player", "playShootSound": True,
            "bullet": bullet(RICE, CYAN, by_rank(rank, 2.4, 2.8, 3.2, 3.6))}


def mask(name, x, start, hp, stay, drops):
    return {"name": name, "posX": x, "posY": 250, "layerIndex": 0, "start": start, "duration": 1,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1", "emitRange": "0",
            "emitDegree": "90",
            "bullet": enemy_record(hp, 1000, drops, 1.3,
                                   {"eventGroups": [mask_stop(stay)], "destroyOnOutsideProtectTime": "220"}, MASK)}


def wave_foxfire_sweep(rank, start):
    """Fox-fires sweeping down from each upper corner, one flame each at the player."""
    count = by_rank(rank, 8, 10, 12, 14)
    emitters, binds = [], []
    for i, (x, deg) in enumerate(((-170, 55), (170, 125))):
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [foxfire_swarm(f"foxfires_{i}", x, 215, deg, start + 200 * i, count, 14, 18),
                     foxfire_shot(rank, f"foxfire_shot_{i}", 6, by_rank(rank, 1, 1, 2, 3), 12)]
    return profile("Stage 4 wave 1: fox-fire swarms sweeping down from each upper corner, shooting at the player",
                   emitters, binds)


def wave_mask_rings(rank, start):
    """Two masks hang high on either side and fire rings of talismans that slow as they spread."""
    n = by_rank(rank, 12, 16, 20, 26)
    interval = by_rank(rank, 60, 48, 40, 32)
    emitters, binds = [], []
    for i, x in enumerate((-90, 90)):
        slow = group([event([cond(1, 0, 20)], {"type": 1, "targetValue": "1.1", "changeTime": 40})])
        ring = {"name": f"talisman_ring_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 40, "duration": 320,
                "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
                "emitRange": "360", "emitDegree": "90+-12", "playShootSound": True,
                "bullet": bullet(TALISMAN, RED, by_rank(rank, 2.4, 2.8, 3.2, 3.6), {"eventGroups": [slow]})}
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [mask(f"mask_{i}", x, start + 30 * i, 120, 300, [{"type": 0, "count": "4"},
                                                                      {"type": 1, "count": "3"}]), ring]
    return profile("Stage 4 wave 2: two masks hanging high, their talisman rings slowing as they spread",
                   emitters, binds)


def wave_foxfire_cross(rank, start):
    """Fox-fires crossing level from both edges at two heights, each loosing short streams."""
    count = by_rank(rank, 6, 8, 10, 12)
    emitters, binds = [], []
    for i, (x, y, deg) in enumerate(((-185, 170, 10), (185, 120, 170))):
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [foxfire_swarm(f"cross_foxfires_{i}", x, y, deg, start + 120 * i, count, 18, 18, 0),
                     foxfire_stream(rank, f"cross_stream_{i}")]
    return profile("Stage 4 wave 3: fox-fires crossing level from both edges, each loosing a short stream",
                   emitters, binds)


def wave_mask_fans(rank, start):
    """Three masks in a row fire wide fans of talismans straight down, swaying each volley."""
    n = by_rank(rank, 4, 6, 8, 10)
    interval = by_rank(rank, 70, 55, 45, 36)
    emitters, binds = [], []
    for i, x in enumerate((-110, 0, 110)):
        sway = group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(8 - 8 * i),
                                              "changeTime": 1})], loop=interval, inc=interval, desc="sway the fan")
        fan = {"name": f"mask_fan_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 40, "duration": 300,
               "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
               "emitRange": "100", "emitDegree": "90", "playShootSound": True, "eventGroups": [sway],
               "bullet": bullet(ARROW, PURPLE, by_rank(rank, 1.8, 2.2, 2.6, 3.0))}
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [mask(f"fan_mask_{i}", x, start + 40 * i, 110, 280, [{"type": 0, "count": "3"},
                                                                          {"type": 1, "count": "3"}]), fan]
    return profile("Stage 4 wave 4: three masks in a row with swaying fans of arrows", emitters, binds)


def wave_foxfire_fall(rank, start):
    """Fox-fires dropping from all along the top, each bursting once at the player."""
    count = by_rank(rank, 14, 18, 22, 26)
    swarm = foxfire_swarm("falling_foxfires", 0, 215, "90+-25", start, count, 16, 16, 170)
    swarm["bullet"]["moveSpeed"] = "1.6"
    burst = foxfire_shot(rank, "foxfire_burst", 10, by_rank(rank, 2, 2, 4, 4), by_rank(rank, 10, 12, 24, 28), 1)
    return profile("Stage 4 wave 5: fox-fires falling from all along the top, each bursting once at the player",
                   [swarm, burst], [bind(0, 1)])


def wave_gate_path(rank, start):
    """Two files of fox-fires fly down the path of gates; masks between them turn rings."""
    count = by_rank(rank, 8, 10, 12, 14)
    emitters, binds = [], []
    for i, x in enumerate((-120, 120)):
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [foxfire_swarm(f"gate_file_{i}", x, 215, 90, start + 60 * i, count, 20, 18, 0),
                     foxfire_shot(rank, f"gate_shot_{i}", 12)]
    ring = ring_spin(by_rank(rank, 8, 10, 12, 16), by_rank(rank, 1.6, 1.9, 2.2, 2.5), by_rank(rank, 50, 40, 34, 28),
                     11, MID_ORB, RED, "gate_ring")
    ring.update({"start": 50, "duration": 300})
    binds.append(bind(len(emitters), len(emitters) + 1))
    emitters += [mask("gate_mask", 0, start + 120, 150, 320, [{"type": 0, "count": "4"}, {"type": 1, "count": "4"}]),
                 ring]
    return profile("Stage 4 wave 6: fox-fires flying down the path of gates, a mask turning a ring between them",
                   emitters, binds)


def wave_great_mask(rank, start):
    """A great mask holds the middle: fire rings that stop and dart at the player, under aimed arrows."""
    n = by_rank(rank, 10, 14, 18, 24)
    great = mask("great_mask", 0, start, 320, 480, [{"type": 0, "count": "8"}, {"type": 1, "count": "6"},
                                                   {"type": 2, "count": "1"}])
    great["bullet"]["destroyOnOutsideProtectTime"] = "260"
    ring = ring_spin(n, 1.8, by_rank(rank, 70, 60, 50, 42), 9, FIRE, ORANGE, "darting_fire")
    ring.update({"start": 50, "duration": 500})
    ring["bullet"]["eventGroups"] = [pause_and_aim(by_rank(rank, 2.2, 2.6, 3.0, 3.4), 35, 15, 60, 20)]
    arrows = aimed(by_rank(rank, 2, 2, 4, 4), by_rank(rank, 2.6, 3.0, 3.4, 3.8), by_rank(rank, 90, 70, 60, 50),
                   12, ARROW, PURPLE, "great_mask_arrows", 120)
    arrows["duration"] = 420
    return profile("Stage 4 wave 7: a great mask whose fire rings stop and dart at the player, under aimed arrows",
                   [great, ring, arrows], [bind(0, 1), bind(0, 2)])


# Every fight is the main boss's: there is no mid-boss. The last card hides
# her, so it comes last; on Hard and Lunatic the final card is the last spell.
_MAIN = [["Boss_Fennix_NSC01", "Boss_Fennix_SC01"], ["Boss_Fennix_NSC02", "Boss_Fennix_SC02"],
         ["Boss_Fennix_SC03"], ["Boss_Fennix_SC04"]]
BOSS_ATTACKS = {"E": _MAIN + [["Boss_Fennix_SC05"]], "N": _MAIN + [["Boss_Fennix_FSC"], ["Boss_Fennix_SC05"]],
                "H": _MAIN + [["Boss_Fennix_SC05"]], "L": _MAIN + [["Boss_Fennix_SC05"]]}
LSC_ATTACKS = {"H": [["Boss_Fennix_FSC"]], "L": [["Boss_Fennix_FSC"]]}
MIRROR_CARDS = ("Boss_Fennix_SC02", "Boss_Fennix_SC03", "Boss_Fennix_SC04")

FENNIX = BossFights(
    timing={
        "Boss_Fennix_NSC01": (1500, 1), "Boss_Fennix_SC01": (2400, 120), "Boss_Fennix_NSC02": (1500, 1),
        "Boss_Fennix_SC02": (2400, 120), "Boss_Fennix_SC03": (2400, 120), "Boss_Fennix_SC04": (2280, 120),
        "Boss_Fennix_SC05": (1800, 120), "Boss_Fennix_FSC": (3000, 120),
    },
    # Velda's real shots at power 4 under the boss, as Mivo's fights.
    pilot_rate=20.4,
    share=0.55,
    hp_scale={"E": 0.8, "N": 1.0, "H": 1.15, "L": 1.3},
    drops=[[(1, 8), (0, 8)], [(1, 8), (0, 10), (3, 1)], [(1, 10), (0, 10)], [(0, 12), (3, 1)], [(1, 12), (0, 12)],
           [(0, 16), (3, 1)]],
    barrage_folder=f"{WAVES}/Boss",
    sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
    sc_start="Prefabs/Effect/SpellCard/eff_sc_start_fennix",
    per_character=MIRROR_CARDS,
)


def needle(color, speed, extra=None):
    return bullet(KUNAI, color, speed, extra)


def line_of(emitter, n, step_speed, name):
    """The emitter repeated n times a little faster each, so its volleys fly as lines."""
    out = []
    for i in range(n):
        e = dict(emitter, name=f"{name}_{i}")
        e["bullet"] = dict(emitter["bullet"], moveSpeed=str(round(float(emitter["bullet"]["moveSpeed"]) +
                                                                   step_speed * i, 3)))
        out.append(e)
    return out


def nsc01(k):
    # Borrowed footsteps: paired streams of talismans sweeping to and fro, a slow ring under them.
    sweeps = []
    for turn, color, name in ((6, RED, "footsteps_left"), (-6, PURPLE, "footsteps_right")):
        s = ring_spin(3 + k, 2.4 + 0.3 * k, 8 - k, turn, TALISMAN, color, name)
        sweeps.append(s)
    ring = ring_spin(12 + 4 * k, 1.3 + 0.2 * k, 70 - 8 * k, 5, MID_ORB, BLUE, "slow_ring")
    ring["start"] = 30
    return boss_profile("Fennix: non-spell 1, spiralling talisman streams both ways over a slow ring",
                        sweeps + [ring])


def nsc02(k):
    # Fans at the player thrown from either side of her, and a ring of stars.
    fans = []
    for i, (off, color) in enumerate(((-40, BLUE), (40, RED))):
        fan = aimed(5 + k, 2.4 + 0.3 * k, 50 - 5 * k, 50 + 6 * k, RICE, color, f"side_fan_{i}", 1 + 25 * i)
        fan["emitPosX"] = f"self+{off}" if off > 0 else f"self{off}"
        fans.append(fan)
    stars = ring_spin(14 + 4 * k, 1.6 + 0.2 * k, 60 - 6 * k, -13, STAR, PURPLE, "star_ring")
    stars["start"] = 40
    return boss_profile("Fennix: non-spell 2, fans from either side of her and a turning ring of stars",
                        fans + [stars])


def sc01(k):
    # Echo: a ring leaves her and its echo follows a moment later, turned half a gap.
    n = 16 + 4 * k
    first = ring_spin(n, 1.8 + 0.2 * k, 60 - 6 * k, 7, MID_ORB, RED, "footstep")
    echo = ring_spin(n, 1.8 + 0.2 * k, 60 - 6 * k, 7, MID_ORB, BLUE, "echo")
    echo.update({"start": 16, "emitDegree": str(180.0 / n)})
    aim = aimed(3 + k, 2.8 + 0.3 * k, 90 - 10 * k, 18 + 3 * k, KUNAI, PURPLE, "borrowed_step", 50)
    return boss_profile("Fennix card 4-1: rings and their echoes a step behind, and needles at the player",
                        [first, echo, aim])


# The copied cards, by character: each echoes that character's own shot or bomb.

def sc02_velda(k):
    # Crimson needles: a rain of red needles and fast needle fans at the player.
    fall = rain(2 + k, 2.4 + 0.3 * k, 8 - k, 190, 120, KUNAI, RED, "needle_rain", fall=90, sway=6, from_above=True)
    fans = aimed(5 + 2 * k, 3.6 + 0.3 * k, 60 - 6 * k, 20 + 3 * k, KUNAI, RED, "needle_fan", 30)
    return boss_profile("Fennix card 4-2-0: Velda's crimson needles, rained from above and fanned at the player",
                        [fall, fans])


def sc02_taskel(k):
    # Silver blades: knives thrown in spinning rings that stop, then set off at the player.
    n = 10 + 3 * k
    rings = []
    for i, (turn, color) in enumerate(((17, BLUE), (-17, PURPLE))):
        r = ring_spin(n, 3.0, 40 - 4 * k, turn, KNIFE, color, f"blade_ring_{i}")
        r["start"] = 1 + 20 * i
        r["bullet"]["eventGroups"] = [pause_and_aim(2.6 + 0.3 * k, 20, 20, 55, 30)]
        rings.append(r)
    return boss_profile("Fennix card 4-2-1: Taskel's silver blades, thrown in rings that halt and turn on the player",
                        rings)


def sc02_pirell(k):
    # Emerald wind: crescents swept out in wide arcs that bend back in, both ways.
    arcs = []
    for turn, color, name in ((70, GREEN, "wind_left"), (-70, GREEN, "wind_right")):
        r = ring_spin(8 + 3 * k, 2.4 + 0.2 * k, 30 - 3 * k, 13 if turn > 0 else -13, ELLIPSE, color, name)
        r["bullet"]["eventGroups"] = [curve(turn, 15, 50)]
        arcs.append(r)
    leaves = aimed(3 + k, 2.0 + 0.2 * k, 80 - 8 * k, 30, BUTTERFLY, CYAN, "wind_leaves", 60)
    return boss_profile("Fennix card 4-2-2: Pirell's emerald wind, crescents bending round both ways",
                        arcs + [leaves])


def sc02_wenla(k):
    # Azure thunder lances: lines of lightning at the player, fired from the sky above her.
    lances = []
    for i, x in enumerate((-120, 0, 120)):
        lance = aimed(1, 3.0 + 0.3 * k, 54 - 6 * k, 0, LIGHTNING, BLUE, f"lance_{i}", 1 + 18 * i)
        lance.update({"posX": x, "posY": 60 if x else 20})
        lances += line_of(lance, 5 + k, 0.3, f"thunder_lance_{i}")
    sparks = ring_spin(10 + 3 * k, 1.5 + 0.2 * k, 70 - 8 * k, 9, DOT, CYAN, "sparks")
    sparks["start"] = 40
    return boss_profile("Fennix card 4-2-3: Wenla's azure thunder lances in lines at the player, sparks about",
                        lances + [sparks])


def sc03_velda(k):
    # Ember of a forgotten victory: flames curling out of her; a bright mirror drifting down
    # flares the ones it touches white. (A field that turned them black would lose them on the
    # card's dark background.)
    embers = []
    for turn, name in ((60, "ember_left"), (-60, "ember_right")):
        r = ring_spin(8 + 2 * k, 1.8 + 0.2 * k, 36 - 4 * k, 11 if turn > 0 else -11, FIRE, RED, name)
        r["bullet"]["eventGroups"] = [curve(turn, 20, 60)]
        r["bullet"]["useForceField"] = True
        embers.append(r)
    field = force_field(f"{FIELDS}/CustomBullet_Stage04_3Spell_1_FF2", 0.8, 300 - 40 * k, 240, "mirror_flare")
    return boss_profile("Fennix card 4-3-0: curling embers that a drifting mirror flares white",
                        embers + [field])


def sc03_taskel(k):
    # The blade that cut the dusk: walls of knives falling, cut into bright stars where a mirror passes.
    walls = []
    for i, x in enumerate((-150, -50, 50, 150)):
        w = {"name": f"dusk_wall_{i}", "posX": x, "posY": 110, "layerIndex": 0, "start": 1 + 30 * (i % 2),
             "duration": 100000, "emitPosX": "self+-30", "emitPosY": "self", "emitDirCount": "1",
             "emitInterval": str(12 - 2 * k), "emitRange": "0", "emitDegree": "90+-4", "playShootSound": False,
             "bullet": bullet(KNIFE, PURPLE, 1.8 + 0.2 * k, {"useForceField": True, "ignoreErase": True})}
        walls.append(w)
    field = force_field(f"{FIELDS}/CustomBullet_Stage04_3Spell_1_FF3", 1.0, 240 - 30 * k, 260, "dusk_mirror",
                        "player")
    cut = aimed(2 + k, 3.0 + 0.3 * k, 80 - 8 * k, 16, KNIFE, BLUE, "dusk_cut", 60)
    return boss_profile("Fennix card 4-3-1: falling walls of knives that a passing mirror turns to stars",
                        walls + [field, cut])


def sc03_pirell(k):
    # Gale beyond the far hill: leaves blown in from the side on a slanting gale, gusts from her.
    gale = rain(2 + k, 1.6 + 0.2 * k, 9 - k, 100, 100, BUTTERFLY, GREEN, "gale_leaves", fall=70, sway=10)
    gale["posX"] = -120
    back = rain(1 + k, 1.4 + 0.2 * k, 12 - k, 100, 100, BUTTERFLY, CYAN, "gale_back", start=40, fall=110, sway=10)
    back["posX"] = 120
    gust = ring_spin(12 + 4 * k, 2.0 + 0.2 * k, 75 - 8 * k, 0, ELLIPSE, GREEN, "gust")
    gust["emitDegree"] = "0+-15"
    return boss_profile("Fennix card 4-3-2: leaves on a crossing gale and gusts of wind from her",
                        [gale, back, gust])


def sc03_wenla(k):
    # Lightning in an old dream: a storm field hangs in the middle; the short-lived sparks that pass
    # through it live on, and lightning falls at the player.
    drizzle = rain(2 + k, 1.6 + 0.2 * k, 10 - k, 190, 110, DROP, BLUE, "dream_rain", fall=90, sway=5, from_above=True)
    bolts = aimed(3 + k, 3.4 + 0.3 * k, 90 - 10 * k, 24, LIGHTNING, BLUE, "dream_bolts", 60)
    field = force_field(f"{FIELDS}/CustomBullet_Stage04_3Spell_2_FF", 0.0, 100000, 100000, "dream_eye")
    field["posY"] = -120
    echo = aimed(1, 3.0 + 0.3 * k, 90 - 10 * k, 0, LIGHTNING, PURPLE, "dream_echo", 105)
    # Emitter 4: sparks that fade quickly unless the storm's eye keeps them.
    sparks = ring_spin(14 + 4 * k, 1.5 + 0.2 * k, 50 - 5 * k, 7, STAR, CYAN, "dream_sparks")
    sparks["bullet"].update({"lifeTime": "150", "useForceField": True})
    return boss_profile("Fennix card 4-3-3: rain and lightning, and sparks that live on through the storm's eye",
                        [drizzle, bolts, field, echo, sparks])


def sc04_velda(k):
    # Phoenix of borrowed flame: two wings of fire sweep down from her and close in, then burst.
    wings = []
    for i, (side, turn) in enumerate(((-1, -38), (1, 38))):
        w = ring_spin(5 + k, 2.2 + 0.2 * k, 14 - k, 0, FIRE, RED if i else ORANGE, f"wing_{i}")
        w.update({"emitRange": "60", "emitDegree": str(90 + 50 * side)})
        w["bullet"]["eventGroups"] = [curve(turn, 25, 50)]
        wings.append(w)
    burst = ring_spin(16 + 4 * k, 1.6 + 0.2 * k, 120 - 10 * k, 7, BIG_ORB, RED, "phoenix_heart")
    burst["start"] = 60
    return boss_profile("Fennix card 4-4-0: Velda's flame as a phoenix, two wings closing and its burning heart",
                        wings + [burst])


def sc04_taskel(k):
    # Moon of borrowed steel: great steel moons roll down at the player, shedding rings of blades.
    moon = aimed(1, 1.2 + 0.1 * k, 150 - 15 * k, 0, BIG_ORB, BLUE, "steel_moon", 1)
    blades = ring_spin(14 + 4 * k, 1.8 + 0.2 * k, 24 - 2 * k, 13, KNIFE, PURPLE, "moon_blades")
    return boss_profile("Fennix card 4-4-1: Taskel's steel moon rolling at the player in a storm of blades",
                        [moon, blades])


def sc04_pirell(k):
    # Leaves of borrowed wind: leaves whirled out in a double spiral that the wind turns back.
    spirals = []
    for i, (turn, color) in enumerate(((9, GREEN), (-9, CYAN))):
        s = ring_spin(3 + k, 1.7 + 0.2 * k, 9 - k // 2, turn * 2, BUTTERFLY, color, f"leaf_spiral_{i}")
        s["bullet"]["eventGroups"] = [curve(40 if turn > 0 else -40, 40, 60)]
        spirals.append(s)
    return boss_profile("Fennix card 4-4-2: Pirell's leaves whirled out in two spirals the wind bends back",
                        spirals)


def sc04_wenla(k):
    # Storm of a borrowed sky: a slanting downpour and thunder rings bursting from her.
    pour = rain(3 + k, 2.2 + 0.2 * k, 7 - k // 2, 230, 130, DROP, BLUE, "downpour", fall=100, sway=4, from_above=True)
    thunder = ring_spin(18 + 4 * k, 1.7 + 0.2 * k, 90 - 10 * k, 11, LIGHTNING, PURPLE, "thunder_ring")
    thunder["start"] = 40
    return boss_profile("Fennix card 4-4-3: Wenla's storm, a slanting downpour and bursting rings of thunder",
                        [pour, thunder])


def sc05(k):
    # The mirror that knows your name: she is gone; bullets fall from the mirror's rim in a turning
    # flower and stop to look at the player before they come.
    petals = []
    for i, (turn, color) in enumerate(((5, RED), (-5, BLUE))):
        p = ring_spin(6 + 2 * k, 2.4, 20 - 2 * k, turn, MID_ORB, color, f"mirror_petal_{i}")
        p["bullet"]["eventGroups"] = [pause_and_aim(1.8 + 0.3 * k, 30, 20, 80, 40)]
        petals.append(p)
    return boss_profile("Fennix card 4-5: unseen, a turning flower of orbs that stop and look for the player",
                        petals)


def fsc(k):
    # Two shadows at noon: her ring, and the rings of her two shadows at either side, turning the
    # other way.
    n = 14 + 4 * k
    sun = ring_spin(n, 2.0 + 0.2 * k, 40 - 4 * k, 9, MID_ORB, RED, "noon_ring")
    shadows = []
    for i, x in enumerate((-150, 150)):
        shadow = ring_spin(n // 2, 1.5 + 0.2 * k, 50 - 5 * k, -9, MID_ORB, PURPLE, f"shadow_ring_{i}")
        shadow.update({"posX": x, "posY": -50, "start": 20 + 25 * i})
        shadow["bullet"]["lifeTime"] = "260"
        shadows.append(shadow)
    aim = aimed(3 + k, 3.0 + 0.3 * k, 80 - 8 * k, 20, KUNAI, BLUE, "noon_needles", 40)
    return boss_profile("Fennix card 4-fsc: her ring and the rings of her two shadows turning the other way",
                        [sun, *shadows, aim])


BARRAGES = {"Boss_Fennix_NSC01": nsc01, "Boss_Fennix_NSC02": nsc02, "Boss_Fennix_SC01": sc01,
            "Boss_Fennix_SC05": sc05, "Boss_Fennix_FSC": fsc}
MIRROR_BARRAGES = {
    "Boss_Fennix_SC02": (sc02_velda, sc02_taskel, sc02_pirell, sc02_wenla),
    "Boss_Fennix_SC03": (sc03_velda, sc03_taskel, sc03_pirell, sc03_wenla),
    "Boss_Fennix_SC04": (sc04_velda, sc04_taskel, sc04_pirell, sc04_wenla),
}


def write_boss_content(out):
    out.dump("Anim/Boss/fennix", boss_animator("fennix"))

    def body(name, kind, fields, lsc=False):
        return stage_boss_body(out, "fennix", name, "bgm_boss_fennix", kind, fields, lsc)
    # She appears through the spawn effect at her home point and stays there through the dialog.
    out.dump("Prefabs/Boss/Boss_Fennix", body("Boss_Fennix", "main", {"m_StartPosition": [0, 112]}, lsc=True))
    out.dump("Prefabs/Boss/BossLSC_Fennix", body("BossLSC_Fennix", "lsc",
                                                 {"m_StartPosition": [0, 112],
                                                  "spawnEffBarrage": f"{FENNIX.barrage_folder}/fennix_lsc_entry"}))
    out.dump(f"{FENNIX.barrage_folder}/fennix_lsc_entry", boss_profile("Fennix's last-spell entry: a burst of flames", [
        {"name": "foxfires", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 60,
         "emitPosX": "self", "emitPosY": "self", "emitDirCount": "20", "emitInterval": "20", "emitRange": "360",
         "emitDegree": "0", "playShootSound": True, "bullet": bullet(DOT, BLUE, 1.5)}]))
    for r in RANKS:
        used = FENNIX.write_lives(out, (("Fennix", BOSS_ATTACKS), ("FennixLSC", LSC_ATTACKS)), r)
        k = RANK_ID[r]
        for cls in sorted(used):
            if cls in MIRROR_BARRAGES:
                for who, make in zip(CHARACTERS, MIRROR_BARRAGES[cls]):
                    out.dump(FENNIX.barrage_path(cls, r, who), make(k))
            else:
                out.dump(FENNIX.barrage_path(cls, r), BARRAGES[cls](k))


BOSS_FRAME = 8100  # about 2:15 of waves


def write(out):
    write_boss_content(out)
    for r in RANKS:
        waves = [("wave1", wave_foxfire_sweep, 60), ("wave2", wave_mask_rings, 560), ("wave3", wave_foxfire_cross, 1100),
                 ("wave4", wave_mask_fans, 1600), ("wave5", wave_foxfire_fall, 2200), ("wave6", wave_gate_path, 2800),
                 ("wave7", wave_great_mask, 3500), ("wave8", wave_foxfire_sweep, 4500),
                 ("wave9", wave_mask_rings, 5000), ("wave10", wave_foxfire_cross, 5600),
                 ("wave11", wave_mask_fans, 6100), ("wave12", wave_gate_path, 6700),
                 ("wave13", wave_foxfire_fall, 7300)]
        paths = write_waves(out, WAVES, r, waves)
        lsc = r in LSC_ATTACKS
        out.dump(stage_data_path("04", r), stage_data(
            paths, boss("", "", 0),
            boss("Prefabs/Boss/Boss_Fennix", f"Prefabs/Boss/Fennix_Lifes_{r}", BOSS_FRAME),
            "Prefabs/Boss/BossLSC_Fennix" if lsc else "", f"Prefabs/Boss/FennixLSC_Lifes_{r}" if lsc else "",
            "Prefabs/Effect/eff_stage_title_St04", 30, "bgm_St04", "BG_St04"))


if __name__ == "__main__":
    run(write, "Writes stage 4's waves, stage data and boss content.")
