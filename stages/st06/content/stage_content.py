#!/usr/bin/env python3
"""Stage 6's content: the waves of seraphs and halos up the fortress walls and
through the clouds (assets/Barrages/St06/), the stage data for the four
difficulties (assets/_StageDatas/StageData06_{E,N,H,L}) and Havil, the lord of
the fortress: her animator and her wings', the body templates, life holders,
life profiles and one barrage per attack and difficulty (her four-phase card
one per phase).

    python3 stages/st06/content/stage_content.py [--out ASSETS]

tools/make_content.py (and so tools/make_art.sh) runs it with every other stage."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

from tools.content.bosses import BOSS_PARTS, BossFights, boss_animator, boss_body, boss_sprite  # noqa: E402
from tools.content.patterns import aimed, curve, hovering_enemy, pause_and_aim, rain, ring_spin  # noqa: E402
from tools.content.records import (RANK_ID, RANKS, boss_profile, bullet, clip_state, cond,  # noqa: E402
                                   enemy_record, event, group, profile)
from tools.content.stage_data import boss, stage_data, stage_data_path, write_waves  # noqa: E402
from tools.content.writer import run  # noqa: E402

WAVES = "Barrages/St06"
CUSTOM = "Prefabs/Bullets/Custom"
SERAPH = "Prefabs/Enemy/enemy_seraph"
HALO = "Prefabs/Enemy/enemy_halo"
BOSS_ART = "havil"
WINGS_SHEET, WINGS_FRAME = "Sprites/Boss/havil_wings", "havil_wings_{}"
CUT_IN = "Prefabs/Effect/SpellCard/eff_sc_start_havil"

# Bullet shapes and colours: the stage climbs from dark walls into a blazing
# dawn, so the colours are the deep, saturated ones that read on both (red,
# blue, purple, green); pale yellow and white only on large shapes.
SCALE, DOT, RICE, CAPSULE, CRYSTAL, STAR, BIG_STAR, ORB, MID_ORB, BIG_ORB, GLOW = 1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13
RING, ELLIPSE, BUTTERFLY, KNIFE, ARROW, FIRE, FOUR_STAR = 14, 15, 16, 18, 19, 26, 27
RED, ORANGE, YELLOW, GREEN, CYAN, BLUE, PURPLE, WHITE = range(8)
# Rain from above and light from the horizon start this far above and below
# her home point (0, 112), inside the field's edges (224) with her hover:
# a bullet made outside the field is gone at once.
SKY, HORIZON = 95, -320


def bind(src, sub):
    return {"srcIndex": src, "subIndex": sub, "isDeepBind": True}


def shooter(name, start, duration, n, interval, width, degree, b, sound=True):
    """The emitter an enemy carries: n bullets `width` degrees wide around `degree`."""
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": duration,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": str(width), "emitDegree": degree, "playShootSound": sound, "bullet": b}


def emitter(name, n, interval, width, degree, b, start=1, x=0, y=0, groups=None, sound=True):
    """A boss emitter at (x, y) from her: n bullets `width` degrees wide around `degree` every interval steps."""
    e = {"name": name, "posX": x, "posY": y, "layerIndex": 0, "start": start, "duration": 100000,
         "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
         "emitRange": str(width), "emitDegree": degree, "playShootSound": sound, "bullet": b}
    if groups:
        e["eventGroups"] = groups
    return e


def turning(degrees, every, desc="turn the emitter"):
    """An emitter group: the emit angle turns `degrees` every `every` steps."""
    return group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(degrees), "changeTime": 1})],
                 loop=every, inc=every, desc=desc)


def speed_to(speed, at, over):
    """A bullet's events: from step `at` its speed runs to `speed` over `over` steps."""
    return group([event([cond(1, 0, at)], {"type": 1, "targetValue": str(speed), "changeTime": over})])


def hold_and_go(stop_at, stop_time, go_at, speed, go_time):
    """A bullet's events: it slows to a halt, waits, and sets off again the way it was going."""
    return group([event([cond(1, 0, stop_at)], {"type": 1, "targetValue": "0", "changeTime": stop_time}),
                  event([cond(1, 0, go_at)], {"type": 1, "targetValue": str(speed), "changeTime": go_time})])


# ---- waves ----

def seraph_stream(name, x, y, degree, start, count, every, k, shot):
    """Seraphs gliding in one after another from (x, y), each with the `shot` emitter."""
    swarm = {"name": name, "posX": x, "posY": y, "layerIndex": 0, "start": start, "duration": count * every,
             "emitPosX": "self+-10", "emitPosY": "self", "emitDirCount": "1", "emitInterval": str(every),
             "emitRange": "0", "emitDegree": degree,
             "bullet": enemy_record(16 + 2 * k, 600, [{"type": 1, "count": "1"}], 2.0, None, SERAPH)}
    return swarm, shot


def halo_hold(x, y_stop, start, hp, name, stay=300, drops=None):
    """A halo that hangs at about `y_stop` for `stay` steps, then rises away."""
    drops = drops or [{"type": 0, "count": "4"}, {"type": 1, "count": "4"}]
    return hovering_enemy(name, x, y_stop, start, hp, stay, HALO, 1000, drops, "1.2", "240")


def wave_seraph_dive(rank, start):
    """Seraphs diving from both upper corners at once, each loosing an aimed three-way of rice."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, (x, deg) in enumerate(((-170, "70"), (170, "110"))):
        shot = shooter(f"dive_shot_{i}", 12, 240, 3, 60 - 8 * k, 14 + 2 * k, "player", bullet(RICE, RED, 2.4 + 0.3 * k))
        swarm, shot = seraph_stream(f"diving_seraphs_{i}", x, 215, deg, start + 8 * i, 8 + 2 * k, 18, k, shot)
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [swarm, shot]
    return profile("Stage 6: seraphs diving from both upper corners, each loosing aimed three-ways of rice",
                   emitters, binds)


def wave_halo_rings(rank, start):
    """Two halos hang on either side and spin out rings of orbs that turn as they go."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, x in enumerate((-110, 110)):
        emitters.append(halo_hold(x, 150, start + 30 * i, 120 + 10 * k, f"halo_{i}"))
        spin = {"name": f"halo_spin_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": 60, "duration": 300,
                "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(10 + 3 * k),
                "emitInterval": str(40 - 5 * k), "emitRange": "360", "emitDegree": str(9 * i),
                "playShootSound": True, "eventGroups": [turning(7 if i == 0 else -7, 40 - 5 * k)],
                "bullet": bullet(MID_ORB, BLUE if i == 0 else PURPLE, 1.5 + 0.2 * k,
                                 {"eventGroups": [curve(30 if i == 0 else -30, 20, 60)]})}
        binds.append(bind(len(emitters) - 1, len(emitters)))
        emitters.append(spin)
    return profile("Stage 6: two halos hanging at either side, spinning out rings of orbs that bend as they go",
                   emitters, binds)


def wave_seraph_cross(rank, start):
    """Seraphs crossing level from both sides at two heights, dropping crystals straight down as they pass."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, (x, y, deg) in enumerate(((-195, 180, "8"), (195, 130, "172"))):
        drop = bullet(CRYSTAL, GREEN, 1.8 + 0.2 * k)
        shot = shooter(f"cross_drop_{i}", 20, 160, 2 + k // 2, 24 - 3 * k, 30, "90", drop)
        swarm, shot = seraph_stream(f"crossing_seraphs_{i}", x, y, deg, start + 90 * i, 7 + 2 * k, 22, k, shot)
        binds.append(bind(len(emitters), len(emitters) + 1))
        emitters += [swarm, shot]
    return profile("Stage 6: seraphs crossing level from both sides, dropping crystals as they pass", emitters, binds)


def wave_halo_line(rank, start):
    """Three halos in a row: rice sprayed down in a fan and a ring aimed at the player from the middle one."""
    k = RANK_ID[rank]
    emitters, binds = [], []
    for i, x in enumerate((-120, 0, 120)):
        emitters.append(halo_hold(x, 165 - 25 * (i % 2), start + 30 * i, 140 + 10 * k, f"line_halo_{i}", 280))
        spray = bullet(RICE, BLUE, 2.0 + 0.25 * k)
        fan = shooter(f"line_fan_{i}", 70 + 15 * i, 280, 5 + k, 50 - 6 * k, 70, "90", spray)
        binds.append(bind(len(emitters) - 1, len(emitters)))
        emitters.append(fan)
        if i == 1:
            ring = shooter("line_ring", 100, 260, 14 + 4 * k, 90 - 10 * k, 360, "player",
                           bullet(ORB, RED, 1.6 + 0.2 * k))
            binds.append(bind(len(emitters) - 2, len(emitters)))
            emitters.append(ring)
    return profile("Stage 6: three halos in a row, fans of rice straight down and an aimed ring from the middle",
                   emitters, binds)


def wave_seraph_rain(rank, start):
    """Seraphs drifting down all across the top, each bursting once in a ring aimed at the player."""
    k = RANK_ID[rank]
    count = 14 + 4 * k
    swarm = {"name": "falling_seraphs", "posX": 0, "posY": 215, "layerIndex": 0, "start": start,
             "duration": count * 14, "emitPosX": "self+-175", "emitPosY": "self", "emitDirCount": "1",
             "emitInterval": "14", "emitRange": "0", "emitDegree": "90+-15",
             "bullet": enemy_record(14 + 2 * k, 600, [{"type": 1, "count": "1"}], 1.6, None, SERAPH)}
    burst = shooter("seraph_burst", 20, 1, 6 + 2 * k, 1, 360, "player", bullet(DOT, PURPLE, 1.9 + 0.25 * k), False)
    return profile("Stage 6: seraphs drifting down across the top, each bursting once in an aimed ring",
                   [swarm, burst], [bind(0, 1)])


def wave_great_halo(rank, start):
    """A great halo in the middle: a double spiral of rice turning both ways and aimed knives between."""
    k = RANK_ID[rank]
    great = halo_hold(0, 140, start, 380 + 40 * k, "great_halo", 440,
                      [{"type": 0, "count": "8"}, {"type": 1, "count": "6"}, {"type": 2, "count": "1"}])
    spirals = []
    for i, (turn, colour) in enumerate(((11, RED), (-11, BLUE))):
        s = ring_spin(4 + k, 1.9 + 0.2 * k, 9 - k, turn, RICE, colour, f"great_spiral_{i}")
        s.update({"start": 70 + 4 * i, "duration": 420})
        spirals.append(s)
    knives = shooter("great_knives", 120, 380, 3 + k, 70 - 10 * k, 24, "player", bullet(KNIFE, PURPLE, 3.0 + 0.3 * k))
    return profile("Stage 6: a great halo in the middle, a double spiral turning both ways and aimed knives",
                   [great, *spirals, knives], [bind(0, 1), bind(0, 2), bind(0, 3)])


# ---- Havil ----

_MAIN = [["Boss_Havil_NSC01", "Boss_Havil_SC01"], ["Boss_Havil_NSC02", "Boss_Havil_SC02"],
         ["Boss_Havil_NSC03", "Boss_Havil_SC03"], ["Boss_Havil_NSC04", "Boss_Havil_SC04"],
         ["Boss_Havil_SC05"], ["Boss_Havil_SC06"]]
_FINAL = [["Boss_Havil_FSC01"], ["Boss_Havil_FSC02"], ["Boss_Havil_FSC03"]]
BOSS_ATTACKS = {"E": _MAIN, "N": _MAIN + _FINAL, "H": _MAIN, "L": _MAIN}
LSC_ATTACKS = {"H": _FINAL, "L": _FINAL}

# Time limit in steps and the step its barrage comes, per attack class.
TIMING = {
    "Boss_Havil_NSC01": (1500, 1), "Boss_Havil_SC01": (2400, 120),
    "Boss_Havil_NSC02": (1500, 1), "Boss_Havil_SC02": (2400, 120),
    "Boss_Havil_NSC03": (1500, 1), "Boss_Havil_SC03": (2400, 120),
    "Boss_Havil_NSC04": (1500, 180), "Boss_Havil_SC04": (2400, 120),
    "Boss_Havil_SC05": (2400, 120), "Boss_Havil_SC06": (3600, 120),
    "Boss_Havil_FSC01": (3000, 120), "Boss_Havil_FSC02": (3000, 120), "Boss_Havil_FSC03": (3000, 120),
}
HP_SCALE = {"E": 0.8, "N": 1.0, "H": 1.15, "L": 1.3}
# Velda's damage a step at power 4 from under the boss (the balance test's
# pilot): the hit points bring each Normal attack down at about 55 % of its
# limit, so the slowest pilot still brings it down within 90 %.
PILOT_RATE = 20.4
SHARE = 0.55
# The zenith card's phases begin as its hit points fall to these shares.
PHASE_SHARES = (0.75, 0.5, 0.25)


def zenith_fields(rank):
    """The four phases' barrages and the hit points each later one begins at."""
    hp = HAVIL.hp("Boss_Havil_SC06", rank)
    fields = {f"barrage_p{i}": zenith_path(i, rank) for i in range(1, 5)}
    fields.update({f"hp_p{i + 2}": int(hp * share) for i, share in enumerate(PHASE_SHARES)})
    # The first phase's barrage is also the card's own, for the tools that list a card's barrage.
    fields["barrageProfile"] = zenith_path(1, rank)
    return fields


def zenith_path(phase, rank):
    return f"{WAVES}/Boss/Boss_Havil_SC06_{rank}_p{phase}"


HAVIL = BossFights(timing=TIMING, pilot_rate=PILOT_RATE, hp_scale=HP_SCALE, share=SHARE,
                   drops=[[(1, 10), (0, 10)], [(1, 10), (0, 12), (3, 1)], [(1, 12), (0, 12)],
                          [(1, 12), (0, 14), (3, 1)], [(1, 12), (0, 14)], [(0, 16), (3, 1)], [(0, 16)],
                          [(0, 16), (3, 1)], [(0, 20)]],
                   barrage_folder=f"{WAVES}/Boss", sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg", sc_start=CUT_IN,
                   own_fields={"Boss_Havil_SC06": zenith_fields})


def nsc01(k):
    # Sunrays: rings of rice that leave slowly and then shoot out, each ring set between the last one's
    # rays, and aimed dots on the beat.
    n = 24 + 6 * k
    rays = []
    for i, colour in enumerate((RED, PURPLE)):
        r = emitter(f"sunray_{i}", n, 50 - 6 * k, 360, str(round(180.0 / n * i, 2)),
                    bullet(RICE, colour, 0.8, {"eventGroups": [speed_to(2.6 + 0.3 * k, 15, 45)]}),
                    start=1 + (25 - 3 * k) * i)
        rays.append(r)
    dots = aimed(3, 3.0 + 0.3 * k, 12 - 2 * k, 10, DOT, BLUE, "dawn_dots", 30)
    return boss_profile("Havil: non-spell 1, sunrays: rings of rice that linger and shoot out, and aimed dots",
                        rays + [dots])


def nsc02(k):
    # Corona: orbs thrown out in a ring that bend one way, a beat later a ring that bends the other,
    # so the petals cross; big orbs drift between.
    petals = []
    for i, (turn, colour) in enumerate(((70, RED), (-70, BLUE))):
        p = emitter(f"corona_{i}", 12 + 3 * k, 32 - 4 * k, 360, "90",
                    bullet(MID_ORB, colour, 2.0 + 0.25 * k, {"eventGroups": [curve(turn, 10, 70)]}),
                    start=1 + (18 - 2 * k) * i)
        petals.append(p)
    suns = ring_spin(6 + 2 * k, 1.1 + 0.15 * k, 80 - 10 * k, 17, BIG_ORB, PURPLE, "drifting_suns")
    suns["start"] = 40
    return boss_profile("Havil: non-spell 2, a corona of orbs bending both ways across each other and drifting "
                        "suns", petals + [suns])


def nsc03(k):
    # The cloud sea: a slow rain of scales from above with a beam of rice sweeping across under it.
    clouds = rain(2 + k, 1.1 + 0.15 * k, 8 - k, 190, SKY, SCALE, BLUE, "cloud_rain", fall=90, sway=12)
    sweep = emitter("sweeping_beam", 3 + k, 5, 12, "40", bullet(RICE, RED, 2.6 + 0.3 * k),
                    groups=[group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": "5",
                                                         "changeTime": 1})], loop=5, inc=5, desc="sweep across"),
                            group([event([cond(1, 0, 1)], {"type": 7, "actionType": 0, "targetValue": "40",
                                                         "changeTime": 1})], loop=100, inc=100,
                                  desc="back to the right edge of the sweep")], sound=False)
    aim = aimed(5 + k, 2.0 + 0.2 * k, 90 - 10 * k, 50, MID_ORB, PURPLE, "cloud_aim", 60)
    return boss_profile("Havil: non-spell 3, a rain of scales through the cloud sea, a sweeping beam of rice "
                        "and aimed orbs", [clouds, sweep, aim])


def nsc04(k):
    # Her wings open: feathers sprayed from both wings in wide fans that sweep in from the sides and
    # cross under her at each beat, and a great orb aimed through them now and then.
    feathers = []
    for i, (x, deg, sway) in enumerate(((-50, "150", -6), (50, "30", 6))):
        f = emitter(f"wing_feathers_{i}", 6 + k, 8 - k, 60, deg, bullet(ARROW, RED if i == 0 else BLUE, 2.2 + 0.3 * k),
                    x=x, y=10, sound=i == 0,
                    groups=[group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(sway),
                                                           "changeTime": 1})], loop=8 - k, inc=8 - k,
                                  desc="sway the wing"),
                            group([event([cond(1, 0, 1)], {"type": 7, "actionType": 0, "targetValue": deg,
                                                           "changeTime": 1})], loop=90, inc=90,
                                  desc="the wing beats back")])
        feathers.append(f)
    orb = aimed(1 + k // 2, 2.4 + 0.3 * k, 75 - 10 * k, 20, BIG_ORB, PURPLE, "wing_orb", 40)
    return boss_profile("Havil: non-spell 4, feathers sprayed from both wings in swaying fans and a great aimed "
                        "orb", feathers + [orb])


def sc01(k):
    # First light over the peaks: light rises from the horizon in slow crystals, and her rings stop
    # above it and then come at the player.
    rise = rain(1 + k, 1.1 + 0.15 * k, 5 - k // 2, 185, HORIZON, CRYSTAL, RED, "first_light", fall=270, sway=4)
    dawn = ring_spin(14 + 4 * k, 2.2, 70 - 8 * k, 11, MID_ORB, BLUE, "dawn_ring")
    dawn["bullet"]["eventGroups"] = [pause_and_aim(1.8 + 0.3 * k, 25, 20, 80, 30)]
    dawn["start"] = 30
    return boss_profile("Havil card 6-1, Dawn Sign「First Light over the Peaks」: light rising from the horizon "
                        "and rings that stop and turn to the player", [rise, dawn])


def sc02(k):
    # The morning bell: great rings toll, halt as the sound hangs, and ring on; a spiral of flames keeps
    # turning through them.
    n = 28 + 8 * k
    tolls = []
    for i, colour in enumerate((BLUE, PURPLE)):
        t = emitter(f"bell_toll_{i}", n, 110 - 10 * k, 360, str(round(180.0 / n * i, 2)),
                    bullet(MID_ORB, colour, 2.4, {"eventGroups": [hold_and_go(20, 20, 70, 1.6 + 0.25 * k, 30)]}),
                    start=1 + (55 - 5 * k) * i)
        tolls.append(t)
    flames = ring_spin(3 + k, 1.8 + 0.2 * k, 6 - k // 2, 13, FIRE, RED, "corona_flames")
    flames["playShootSound"] = False
    return boss_profile("Havil card 6-2, Sun Sign「Corona of the Morning Bell」: tolling rings that hang and ring "
                        "on, through a turning spiral of flames", tolls + [flames])


def sc03(k):
    # Nine layers of cloud: nine shells of the same ring at nine speeds, so each volley spreads into
    # layers; each volley turns, and rice is aimed at the player between them.
    shells = []
    n = 10 + 3 * k
    for i in range(9):
        s = ring_spin(n, round(1.0 + 0.22 * i + 0.1 * k, 2), 100 - 12 * k, 7, ELLIPSE, BLUE if i % 2 else GREEN,
                      f"cloud_layer_{i}")
        s["playShootSound"] = i == 0
        s["emitDegree"] = str(2 * i)
        shells.append(s)
    rice = aimed(3 + k, 2.8 + 0.3 * k, 40 - 5 * k, 18, RICE, RED, "heaven_rice", 50)
    return boss_profile("Havil card 6-3, Heaven「Nine Layers of Cloud」: rings in nine layers spreading apart, "
                        "and aimed rice between them", shells + [rice])


def sc04(k):
    # The wandering planets: great orbs sent out slowly that swing round in wide orbits, half one way
    # and half the other, with rings of small moons.
    planets = []
    for i, (turn, colour) in enumerate(((160, RED), (-160, BLUE))):
        p = emitter(f"planets_{i}", 5 + k, 60 - 6 * k, 360, str(45 * i),
                    bullet(BIG_ORB, colour, 1.3 + 0.15 * k, {"eventGroups": [curve(turn, 1, 200)]}),
                    start=1 + 30 * i, groups=[turning(13, 60 - 6 * k)])
        planets.append(p)
    moons = ring_spin(20 + 4 * k, 1.9 + 0.2 * k, 36 - 4 * k, -9, ORB, PURPLE, "moons")
    moons["start"] = 20
    return boss_profile("Havil card 6-4, Celestial「Orbit of the Wandering Planets」: great orbs swinging round in "
                        "orbits both ways and rings of moons", planets + [moons])


def sc05(k):
    # A thousand suns (survival): rings of halos one after another, each set between the last, at two
    # speeds, and a light rain from above. She cannot be hurt; the lanes are the way through.
    n = 30 + 6 * k
    halos = []
    for i, (speed, colour) in enumerate(((1.5 + 0.15 * k, RED), (2.1 + 0.2 * k, BLUE))):
        h = emitter(f"sun_halo_{i}", n, 44 - 4 * k, 360, str(round(180.0 / n * i, 2)), bullet(ORB, colour, speed),
                    start=1 + (22 - 2 * k) * i, groups=[turning(3, 44 - 4 * k)], sound=i == 0)
        halos.append(h)
    light = rain(2 + k // 2, 1.6 + 0.2 * k, 10 - k, 190, SKY, DOT, PURPLE, "falling_light", fall=90, sway=8)
    return boss_profile("Havil card 6-5, Radiance「Halo of a Thousand Suns」: rings of halos at two speeds and "
                        "falling light", halos + [light])


def zenith(phase, k):
    # Noon that never ends, in four phases as the sun climbs: sunrays; stopping rings; light falling
    # from the zenith; and all of the sun at once.
    rays = ring_spin(5 + k, 2.2 + 0.25 * k, 6 - k // 2, 9, RICE, RED, "noon_rays")
    rays["playShootSound"] = False
    if phase == 1:
        back = ring_spin(5 + k, 1.8 + 0.2 * k, 6 - k // 2, -13, RICE, BLUE, "noon_rays_back")
        back["start"] = 3
        return boss_profile("Havil card 6-6, phase 1: sunrays turning both ways", [rays, back])
    if phase == 2:
        stop = ring_spin(18 + 4 * k, 2.4, 60 - 6 * k, 11, MID_ORB, PURPLE, "noon_shadows")
        stop["bullet"]["eventGroups"] = [pause_and_aim(2.0 + 0.3 * k, 25, 20, 70, 30)]
        return boss_profile("Havil card 6-6, phase 2: sunrays and rings that stop and turn to the player",
                            [rays, stop])
    if phase == 3:
        fall = rain(2 + k, 1.4 + 0.2 * k, 7 - k, 190, SKY, CRYSTAL, BLUE, "zenith_light", fall=90, sway=10)
        ring = ring_spin(20 + 4 * k, 1.6 + 0.2 * k, 50 - 5 * k, -7, ORB, GREEN, "zenith_ring")
        return boss_profile("Havil card 6-6, phase 3: light falling from the zenith and turning rings of orbs",
                            [rays, fall, ring])
    back = ring_spin(5 + k, 1.8 + 0.2 * k, 6 - k // 2, -13, RICE, BLUE, "noon_rays_back")
    back["start"] = 3
    suns = aimed(1 + k // 2, 2.6 + 0.3 * k, 60 - 8 * k, 30, BIG_ORB, PURPLE, "noon_suns", 40)
    fall = rain(1 + k // 2, 1.3 + 0.2 * k, 9 - k, 190, SKY, CRYSTAL, GREEN, "zenith_light", fall=90, sway=10)
    return boss_profile("Havil card 6-6, phase 4: the whole sun, sunrays both ways, falling light and great suns",
                        [rays, back, fall, suns])


def fsc01(k):
    # Light before the first day: stars scattered from her in the dark that stop, and then all fall at
    # once at the player as the first light comes; rings of great stars keep time.
    fall = group([event([cond(1, 0, 30)], {"type": 1, "targetValue": "0", "changeTime": 25}),
                  event([cond(1, 0, 90)], {"type": 2, "targetValue": "player", "changeTime": 1}),
                  event([cond(1, 0, 90)], {"type": 1, "targetValue": str(1.6 + 0.25 * k), "changeTime": 40})])
    scatter = emitter("genesis_stars", 4 + k, 5, 360, "0+-180", bullet(STAR, BLUE, 3.2, {"eventGroups": [fall]}),
                      sound=False)
    great = ring_spin(8 + 2 * k, 1.4 + 0.2 * k, 60 - 8 * k, 17, BIG_STAR, RED, "first_day_stars")
    great["start"] = 40
    return boss_profile("Havil card 6-fsc1, Genesis「Light Before the First Day」: stars scattered in the dark "
                        "that stop and fall at the player, and rings of great stars", [scatter, great])


def fsc02(k):
    # The sky split into seven colours: seven spiral arms of orbs, one a colour, turning one way, and a
    # slower seven turning back.
    arms = []
    for c in range(7):
        a = ring_spin(1, 2.2 + 0.25 * k, 4 - k // 2, 7, MID_ORB, c, f"colour_arm_{c}")
        a["emitDegree"] = str(round(360.0 / 7 * c, 2))
        a["playShootSound"] = c == 0
        arms.append(a)
    back = ring_spin(7, 1.5 + 0.2 * k, 16 - 2 * k, -11, ORB, PURPLE, "colour_back")
    back["start"] = 60
    rice = aimed(3 + k, 2.8 + 0.3 * k, 60 - 8 * k, 16, RICE, RED, "prism_rice", 90)
    return boss_profile("Havil card 6-fsc2, Genesis「Sky Split into Seven Colours」: seven arms of colour turning "
                        "one way, a slower seven turning back and aimed rice", arms + [back, rice])


def fsc03(k):
    # Eternal sunrise (survival): the horizon rises up the field, and everything under it slows to a drift;
    # gold coins rain from above and rings of gems spill from her, and it fills from the bottom.
    line = emitter("sunrise_line", 1, 100000, 0, "90",
                   {"objectTemplate": f"{CUSTOM}/CustomBullet_Stage06LSC_SlowLine", "style": 99999,
                    "moveSpeed": "0", "lifeTime": str(1100 + 100 * k), "useSpawnEffect": False,
                    "useDestroyEffect": False, "destroyOnOutside": False}, y=300, sound=False)
    coins = rain(2 + k // 2, 1.4 + 0.2 * k, 8 - k, 190, SKY, 99999, YELLOW, "gold_rain", fall=90, sway=10)
    coins["bullet"].update({"objectTemplate": f"{CUSTOM}/CustomBullet_Stage06LSC_Coin"})
    gems = ring_spin(14 + 3 * k, 1.6 + 0.2 * k, 60 - 8 * k, 13, 99999, GREEN, "gem_ring")
    gems["bullet"].update({"objectTemplate": f"{CUSTOM}/CustomBullet_Stage06LSC_Gem"})
    gems["start"] = 30
    red = ring_spin(14 + 3 * k, 1.9 + 0.2 * k, 60 - 8 * k, -13, 99999, RED, "ruby_ring")
    red["bullet"].update({"objectTemplate": f"{CUSTOM}/CustomBullet_Stage06LSC_Gem"})
    red["start"] = 65
    return boss_profile("Havil card 6-fsc3, Last Light「Eternal Sunrise」: a horizon rising up the field that slows "
                        "what falls under it, a rain of gold and rings of gems", [line, coins, gems, red])


BARRAGES = {"Boss_Havil_NSC01": nsc01, "Boss_Havil_NSC02": nsc02, "Boss_Havil_NSC03": nsc03,
            "Boss_Havil_NSC04": nsc04, "Boss_Havil_SC01": sc01, "Boss_Havil_SC02": sc02, "Boss_Havil_SC03": sc03,
            "Boss_Havil_SC04": sc04, "Boss_Havil_SC05": sc05, "Boss_Havil_FSC01": fsc01,
            "Boss_Havil_FSC02": fsc02, "Boss_Havil_FSC03": fsc03}

WINGS_ID = 95


def wings_animator():
    """Her wings shimmer while open; "play" unfolds them first."""
    frames = [WINGS_FRAME.format(i) for i in range(4)]
    return {"$type": "AnimatorController", "defaultState": "open", "states": [
        clip_state("open", WINGS_SHEET, frames, 6, True),
        clip_state("play", WINGS_SHEET, frames, 10, False, 0.4, "open")]}


def wings():
    """Her wings behind her, hidden until shown."""
    return {"name": "wingsObj", "id": WINGS_ID, "active": False, "position": [0, 6, 0], "components": [
        {"type": "SpriteRenderer", "fields": {"sheet": WINGS_SHEET, "sprite": WINGS_FRAME.format(0),
                                              "sortingLayer": "boss", "sortingOrder": -1}},
        {"type": "Animator", "fields": {"controller": "Anim/Boss/havil_wings"}}]}


def body(out, name, parts, fields, lsc=False):
    sprite = boss_sprite(f"Sprites/Boss/{BOSS_ART}", f"{BOSS_ART}_idle_0", "Anim/Boss/havil")
    fields = {"m_StartPosition": [0, 112], "wingsObj": {"$ref": WINGS_ID}, **fields}
    return boss_body(out, name, name, "bgm_boss_havil", parts, sprite, fields, lsc, [wings()])


def write_boss_content(out):
    animator = boss_animator(BOSS_ART)
    out.dump("Anim/Boss/havil", animator)
    out.dump("Anim/Boss/havil_wings", wings_animator())
    # She rises at her home point through the spawn effect and waits there through the dialog.
    out.dump("Prefabs/Boss/Boss_Havil", body(out, "Boss_Havil", BOSS_PARTS["main"], {}, lsc=True))
    # The last-spell form opens her wings instead of lighting the back fire.
    out.dump("Prefabs/Boss/BossLSC_Havil", body(out, "BossLSC_Havil", ("boss_sc_circle",),
                                                {"spawnEffBarrage": f"{HAVIL.barrage_folder}/havil_lsc_entry"}))
    out.dump(f"{HAVIL.barrage_folder}/havil_lsc_entry", boss_profile("Havil's last-spell entry: a ring of light", [
        {"name": "dawn_burst", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 60,
         "emitPosX": "self", "emitPosY": "self", "emitDirCount": "36", "emitInterval": "30", "emitRange": "360",
         "emitDegree": "0", "playShootSound": True, "bullet": bullet(RICE, RED, 1.5)}]))
    for r in RANKS:
        k = RANK_ID[r]
        used = HAVIL.write_lives(out, (("Havil", BOSS_ATTACKS), ("HavilLSC", LSC_ATTACKS)), r)
        for cls in sorted(used):
            if cls == "Boss_Havil_SC06":
                for phase in range(1, 5):
                    out.dump(zenith_path(phase, r), zenith(phase, k))
            else:
                out.dump(HAVIL.barrage_path(cls, r), BARRAGES[cls](k))


BOSS_FRAME = 7600  # about 2:05 of waves


def write(out):
    write_boss_content(out)
    for r in RANKS:
        waves = [("wave1", wave_seraph_dive, 60), ("wave2", wave_halo_rings, 520), ("wave3", wave_seraph_cross, 1060),
                 ("wave4", wave_halo_line, 1560), ("wave5", wave_seraph_rain, 2160), ("wave6", wave_great_halo, 2760),
                 ("wave7", wave_seraph_dive, 3560), ("wave8", wave_halo_rings, 4040),
                 ("wave9", wave_seraph_cross, 4580), ("wave10", wave_halo_line, 5080),
                 ("wave11", wave_seraph_rain, 5680), ("wave12", wave_great_halo, 6260)]
        paths = write_waves(out, WAVES, r, waves)
        lsc = r in LSC_ATTACKS
        out.dump(stage_data_path("06", r), stage_data(
            paths, boss("", "", 0),
            boss("Prefabs/Boss/Boss_Havil", f"Prefabs/Boss/Havil_Lifes_{r}", BOSS_FRAME),
            "Prefabs/Boss/BossLSC_Havil" if lsc else "", f"Prefabs/Boss/HavilLSC_Lifes_{r}" if lsc else "",
            "Prefabs/Effect/eff_stage_title_St06", 30, "bgm_St06", "BG_St06"))


if __name__ == "__main__":
    run(write, "Writes stage 6's waves, stage data and boss content.")
