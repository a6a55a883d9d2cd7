"""Odra, the Extra stage's boss: her animator, her body and last-spell body
templates, her life holders and life profiles, and one barrage per attack
(a barrage per character for her per-character cards). stage_content.py
writes it with the rest of the stage and names these templates in the stage
data.

The Extra stage has one difficulty, so the barrages take no rank. They are
the hardest of the game, drawn in warm and bright colours (red, orange,
yellow, green, cyan, white) that stand out on the violet dusk; violet itself
only rims the largest orbs."""

from tools.content.bosses import CHARACTERS, BossFights, boss_animator, boss_body, boss_sprite, BOSS_PARTS
from tools.content.patterns import aimed, curve, force_field, pause_and_aim, rain, ring_spin, wall
from tools.content.records import EXTRA, boss_profile, bullet, cond, event, group

BODY = "Prefabs/Boss/Boss_Odra"
LIFES = "Prefabs/Boss/Odra_Lifes_X"
LSC_BODY = "Prefabs/Boss/BossLSC_Odra"
LSC_LIFES = "Prefabs/Boss/OdraLSC_Lifes_X"

BARRAGES = "Barrages/StEx/Boss"
FIELDS = "Prefabs/Bullets/Custom"
# Her drawn sheet and the cut-in of her cards.
SHEET = "odra"
CUT_IN = "Prefabs/Effect/SpellCard/eff_sc_start_odra"
# The pilot's portrait that joins her cut-in on her cards, by character.
PILOT_PORTRAITS = [f"Prefabs/Effect/SpellCard/eff_sc_pilot_{c.lower()}" for c in CHARACTERS]

DOT, RICE, SMALL_RICE, TALISMAN, CRYSTAL, STAR, BIG_STAR, ORB, MID_ORB, BIG_ORB = 2, 3, 4, 6, 7, 8, 9, 10, 11, 12
ELLIPSE, BUTTERFLY, KUNAI, KNIFE, ARROW, DROP, LIGHTNING, FIRE, FOUR_STAR = 15, 16, 17, 18, 19, 23, 24, 26, 27
RED, ORANGE, YELLOW, GREEN, CYAN, PURPLE, WHITE = 0, 1, 2, 3, 4, 6, 7

# Her fight: eight lives of a non-spell and a card, the survival card, the
# garden; the last spell is her gate.
_PAIRS = [[f"Boss_Odra_NSC0{i}", f"Boss_Odra_SC0{i}"] for i in range(1, 9)]
BOSS_ATTACKS = {EXTRA: _PAIRS + [["Boss_Odra_SC09"], ["Boss_Odra_SC10"]]}
LSC_ATTACKS = {EXTRA: [["Boss_Odra_FSC"]]}
PER_CHARACTER = tuple(f"Boss_Odra_SC0{i}" for i in range(1, 8))

TIMING = {f"Boss_Odra_NSC0{i}": (1500, 1) for i in range(1, 9)}
TIMING.update({f"Boss_Odra_SC0{i}": (2400, 120) for i in range(1, 9)})
# Wenla's copy of the fourth card is hardened early: more time; the survival
# card is survived, never shot down.
TIMING.update({"Boss_Odra_SC04": (3000, 120), "Boss_Odra_SC09": (2100, 120), "Boss_Odra_SC10": (2700, 120),
               "Boss_Odra_FSC": (3000, 120)})

class OdraFights(BossFights):
    """Her fights, where Wenla's copy of the fourth card takes three tenths of the damage through its frame
    620: that card's hit points bring it down at a smaller share of its longer limit, so Wenla's shots still
    do within the limit what the others' do."""

    HARDENED = "Boss_Odra_SC04"
    HARDENED_SHARE = 0.45

    def hp(self, cls, rank):
        if cls != self.HARDENED:
            return super().hp(cls, rank)
        limit, at = self.timing[cls]
        return int(round(self.pilot_rate * (self.HARDENED_SHARE * limit - at) * self.hp_scale[rank] / 10.0)) * 10


ODRA = OdraFights(
    timing=TIMING,
    # Velda's real shots at power 4 under the boss, as the main stages' fights.
    pilot_rate=20.4,
    share=0.55,
    hp_scale={EXTRA: 1.0},
    drops=[[(1, 10), (0, 10)], [(1, 10), (0, 12), (3, 1)]],
    barrage_folder=BARRAGES,
    sc_bg="Prefabs/Effect/SpellCard/eff_sc_bg",
    sc_start=CUT_IN,
    per_character=PER_CHARACTER,
)


def turning(desc, degrees, every):
    """An emitter group: its emit angle turns `degrees` every `every` steps."""
    return group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(degrees), "changeTime": 1})],
                 loop=every, inc=every, desc=desc)


def stream(n, speed, interval, turn, style, color, name, degree="0", start=1, width="360"):
    """A ring (or an arc `width` wide) turned `turn` degrees a volley, from a given angle."""
    r = ring_spin(n, speed, interval, turn, style, color, name)
    r.update({"emitDegree": str(degree), "start": start, "emitRange": str(width)})
    return r


def gather(b, top, over):
    """Bullet b sets off at its slow speed and gathers speed to `top` over `over` steps."""
    b["eventGroups"] = [group([event([cond(1, 0, 10)], {"type": 1, "targetValue": str(top), "changeTime": over})])]
    return b


# ---- non-spells ----

def nsc01():
    # Opening: two white spirals turning against each other and aimed fans of rice.
    spirals = [stream(4, 2.8, 5, 11 * s, RICE, c, f"spiral_{i}") for i, (s, c) in enumerate(((1, WHITE), (-1, CYAN)))]
    fans = aimed(7, 3.6, 40, 48, RICE, RED, "open_fan", 30)
    return boss_profile("Odra: non-spell 1, two spirals turning against each other and fans at the player",
                        spirals + [fans])


def nsc02():
    # Dusk falls: dots rained over the whole field, and a slow orb ring from her.
    fall = rain(3, 2.0, 6, 190, 0, DOT, YELLOW, "dusk_dots", fall=90, sway=10)
    fall["emitPosY"] = "224"
    ring = ring_spin(28, 1.6, 45, 6, MID_ORB, ORANGE, "dusk_ring")
    return boss_profile("Odra: non-spell 2, dots falling all over the field and slow rings of orbs",
                        [fall, ring])


def nsc03():
    # Leaves swept out in two arms that bend back across each other.
    arms = []
    for i, (turn, color) in enumerate(((50, GREEN), (-50, YELLOW))):
        a = stream(7, 2.6, 8, 17 if turn > 0 else -17, BUTTERFLY, color, f"leaf_arm_{i}")
        a["bullet"]["eventGroups"] = [curve(turn, 20, 50)]
        arms.append(a)
    return boss_profile("Odra: non-spell 3, leaves in two arms that bend back across each other", arms)


def nsc04():
    # Rings that halt, look for the player and come, thrown between rings that do not.
    halting = ring_spin(24, 3.2, 50, 7, MID_ORB, RED, "halting_ring")
    halting["bullet"]["eventGroups"] = [pause_and_aim(3.4, 25, 15, 60, 25)]
    plain = ring_spin(32, 1.8, 50, -5, ORB, WHITE, "plain_ring")
    plain["start"] = 25
    return boss_profile("Odra: non-spell 4, rings that halt and turn on the player between plain rings",
                        [halting, plain])


def nsc05():
    # Talismans falling as a wall across the field, kunai at the player through its gaps.
    falling = wall(11, 1.7, 24, 180, 224, TALISMAN, ORANGE, "talisman_wall", jitter=10)
    kunai = aimed(7, 4.0, 30, 36, KUNAI, CYAN, "wall_kunai", 20)
    return boss_profile("Odra: non-spell 5, a wall of talismans falling and kunai through its gaps",
                        falling + [kunai])


def nsc06():
    # Arrows that set off slowly in rings and gather speed.
    arrows = []
    for i, (turn, color) in enumerate(((9, YELLOW), (-9, GREEN))):
        r = ring_spin(24, 0.4, 30, turn, ARROW, color, f"gathering_{i}")
        r["start"] = 1 + 18 * i
        gather(r["bullet"], 4.2, 90)
        arrows.append(r)
    return boss_profile("Odra: non-spell 6, rings of arrows that set off slowly and gather speed", arrows)


def nsc07():
    # A flower: five petal streams turning one way, five the other, a petal ring between.
    petals = [stream(5, 2.4, 4, 4 * s, SMALL_RICE, c, f"petal_{i}")
              for i, (s, c) in enumerate(((1, RED), (-1, WHITE)))]
    ring = ring_spin(18, 1.5, 60, 10, BIG_STAR, YELLOW, "petal_ring")
    ring["start"] = 30
    return boss_profile("Odra: non-spell 7, petal streams turning both ways round a ring of stars",
                        petals + [ring])


def nsc08():
    # Great slow orbs, and a dense ring of dots sprayed between them.
    great = ring_spin(8, 1.2, 60, 22, BIG_ORB, PURPLE, "great_orbs")
    dots = ring_spin(40, 2.6, 20, 4.5, DOT, WHITE, "dot_spray")
    dots["start"] = 10
    aimed_dots = aimed(3, 4.4, 30, 12, DOT, RED, "dot_aim", 15)
    return boss_profile("Odra: non-spell 8, great slow orbs with dense rings of dots between",
                        [great, dots, aimed_dots])


# ---- the per-character cards: each answers that pilot's element ----

def sc01_velda():
    # Torii of burning maple: two pillars of flame rise either side of her and leaves burn down from the lintel.
    pillars = [stream(2, 2.6, 5, 0, FIRE, RED, f"torii_pillar_{i}", 90, width=30) for i in range(2)]
    pillars[0]["emitPosX"], pillars[1]["emitPosX"] = "self-120", "self+120"
    leaves = rain(3, 1.6, 8, 180, 0, BUTTERFLY, ORANGE, "burning_maple", fall=90, sway=25)
    leaves["emitPosY"] = "224"
    leaves["bullet"]["eventGroups"] = [curve(35, 40, 80)]
    embers = aimed(5, 3.4, 60, 40, FIRE, YELLOW, "lintel_embers", 40)
    return boss_profile("Odra card ex-1-0: the burning torii, pillars of flame and maple leaves burning down",
                        pillars + [leaves, embers])


def sc01_taskel():
    # Portcullis of moonlit steel: bars of knives come down across the field, a cross-bar of blades at the player.
    bars = wall(9, 2.2, 14, 176, 224, KNIFE, WHITE, "portcullis", jitter=2)
    cross = aimed(9, 3.2, 70, 120, KNIFE, CYAN, "cross_bar", 30)
    return boss_profile("Odra card ex-1-1: the steel portcullis, bars of knives falling and cross-bars of blades",
                        bars + [cross])


def sc01_pirell():
    # Archway of whispering bamboo: from the field's middle, stalks shoot up and down and lean out into an arch.
    stalks = []
    for i, (deg, turn) in enumerate(((90, 30), (90, -30), (270, 30), (270, -30))):
        s = stream(1, 3.0, 4, 0, ELLIPSE, GREEN if i % 2 else YELLOW, f"bamboo_{i}", f"{deg}+-20", width=0)
        s["bullet"]["eventGroups"] = [curve(turn, 30, 70)]
        stalks.append(s)
    whisper = ring_spin(20, 1.3, 50, 7, RICE, WHITE, "whisper")
    return boss_profile("Odra card ex-1-2: bamboo stalks shot out of the middle, leaning into an arch",
                        stalks + [whisper])


def sc01_wenla():
    # Doorway of the rolling thunder: lightning rolls out in rings through two doorposts of sparks.
    thunder = ring_spin(32, 2.2, 30, 6.9, LIGHTNING, YELLOW, "rolling_thunder")
    posts = []
    for i, x in enumerate((-150, 150)):
        p = aimed(3, 3.6, 24, 16, STAR, CYAN, f"doorpost_{i}", 1 + 12 * i)
        p.update({"emitPosX": str(x), "emitPosY": "180"})
        posts.append(p)
    return boss_profile("Odra card ex-1-3: rings of rolling thunder and sparks from the two doorposts",
                        [thunder] + posts)


def sc02_velda():
    # Ashes of a red dream: ash drifts down slowly everywhere; red rings flare, stop and fall on the player.
    ash = rain(4, 1.1, 7, 190, 0, DOT, WHITE, "ash", fall=95, sway=20)
    ash["emitPosY"] = "224"
    flare = ring_spin(22, 3.6, 70, 8, MID_ORB, RED, "red_dream")
    flare["bullet"]["eventGroups"] = [pause_and_aim(3.0, 20, 10, 50, 30)]
    return boss_profile("Odra card ex-2-0: ash drifting down and red rings that flare, stop and fall on the player",
                        [ash, flare])


def sc02_taskel():
    # Clockwork dream at midnight: two geared rings tick round against each other, twelve teeth each beat.
    gears = []
    for i, (turn, color) in enumerate(((15, WHITE), (-15, CYAN))):
        g = ring_spin(12, 2.0, 15, turn, KNIFE, color, f"gear_{i}")
        g["start"] = 1 + 7 * i
        gears.append(g)
    chime = ring_spin(60, 1.4, 120, 3, ORB, YELLOW, "midnight_chime")
    chime["start"] = 60
    return boss_profile("Odra card ex-2-1: two geared rings ticking against each other and the midnight chime",
                        gears + [chime])


def sc02_pirell():
    # Dream of the drifting seed: seeds float out and turn this way and that on the breeze.
    seeds = []
    for i, (turn, color) in enumerate(((90, GREEN), (-90, YELLOW), (45, WHITE))):
        s = ring_spin(10, 1.8, 22, 13 - 9 * i, ELLIPSE, color, f"seed_{i}")
        s["bullet"]["eventGroups"] = [curve(turn, 25, 90)]
        s["start"] = 1 + 7 * i
        seeds.append(s)
    return boss_profile("Odra card ex-2-2: drifting seeds that turn every way on the breeze", seeds)


def sc02_wenla():
    # Dream where the storm sleeps: quiet rings that hang still, then the storm wakes them all at once.
    sleepers = ring_spin(30, 1.2, 30, 6, ORB, CYAN, "sleeping_storm")
    wake = group([event([cond(1, 0, 40)], {"type": 1, "targetValue": "0", "changeTime": 20}),
                  event([cond(1, 0, 100)], {"type": 1, "targetValue": "3.2", "changeTime": 40})])
    sleepers["bullet"]["eventGroups"] = [wake]
    bolts = aimed(3, 4.6, 50, 14, LIGHTNING, YELLOW, "storm_bolts", 60)
    return boss_profile("Odra card ex-2-3: rings that sleep in the air until the storm wakes them",
                        [sleepers, bolts])


def sc03_velda():
    # Desert of glowing embers: embers rise off the sand below and sink again; flames wash out from her.
    embers = rain(4, 2.4, 6, 190, 0, FIRE, ORANGE, "rising_embers", fall=270, sway=12)
    embers["emitPosY"] = "-230"
    embers["bullet"].update({"destroyOnOutsideProtectTime": "60"})
    embers["bullet"].update({"acceleration": "0.025", "accDir": "90"})
    wash = stream(11, 2.6, 22, 13, FIRE, RED, "heat_wash", 200, width=140)
    glare = aimed(5, 3.8, 50, 24, MID_ORB, YELLOW, "sun_glare", 45)
    return boss_profile("Odra card ex-3-0: embers rising from the sand and sinking back, heat washing out from her",
                        [embers, wash, glare])


def sc03_taskel():
    # Oasis of frozen glass: crystals fly out and freeze, then shatter at the player.
    shards = ring_spin(16, 3.0, 28, 11, CRYSTAL, CYAN, "glass_shards")
    shards["bullet"]["eventGroups"] = [pause_and_aim(3.8, 15, 10, 70, 15)]
    ice = ring_spin(36, 1.2, 80, -5, ORB, WHITE, "frozen_pool")
    return boss_profile("Odra card ex-3-1: glass shards that freeze in the air and shatter at the player",
                        [shards, ice])


def sc03_pirell():
    # The garden never planted: flowers open wherever she looks, petals that bloom outwards and close.
    blooms = []
    for i, (turn, color) in enumerate(((120, GREEN), (-120, RED), (120, YELLOW))):
        b = ring_spin(10, 2.0, 28, 20 * (i + 1), BUTTERFLY, color, f"bloom_{i}")
        b["bullet"]["eventGroups"] = [curve(turn, 30, 60)]
        b["start"] = 1 + 12 * i
        blooms.append(b)
    return boss_profile("Odra card ex-3-2: petals opening in flowers that curl closed", blooms)


def sc03_wenla():
    # Sea of silent lightning: lightning strikes in from both sides, silent rain between.
    strikes = []
    for i, (x, deg) in enumerate(((-192, 0), (192, 180))):
        s = stream(1, 3.4, 4, 0, LIGHTNING, YELLOW, f"strike_{i}", f"{deg}+-25", width=0)
        s.update({"emitPosX": str(x), "emitPosY": "-100+-120"})
        strikes.append(s)
    drizzle = rain(3, 2.2, 5, 190, 0, DROP, CYAN, "silent_rain", fall=90, sway=4)
    drizzle["emitPosY"] = "224"
    swell = ring_spin(20, 1.6, 60, 8, ORB, WHITE, "swell")
    return boss_profile("Odra card ex-3-3: lightning striking in from both sides over silent rain",
                        strikes + [drizzle, swell])


def sc04_velda():
    # Walk upon the coals: coals flare up from below the field, flames fall on the player from above.
    coals = wall(11, 1.2, 32, 176, -224, FIRE, RED, "coals", jitter=12)
    for c in coals:
        c["emitDegree"] = "270"
        c["bullet"].update({"destroyOnOutsideProtectTime": "60"})
        c["bullet"]["eventGroups"] = [group([event([cond(1, 0, 50)], {"type": 1, "targetValue": "0",
                                                                         "changeTime": 40}),
                                             event([cond(1, 0, 90)], {"type": 2, "targetValue": "90",
                                                                       "changeTime": 1}),
                                             event([cond(1, 0, 90)], {"type": 1, "targetValue": "1.6",
                                                                       "changeTime": 20})])]
    flames = aimed(7, 3.6, 40, 44, FIRE, ORANGE, "falling_flames", 30)
    cinders = ring_spin(20, 1.6, 50, 9, DOT, YELLOW, "cinders")
    return boss_profile("Odra card ex-4-0: coals flaring up from below and flames falling on the player",
                        coals + [flames, cinders])


def sc04_taskel():
    # Dance between the blades: blades cross the field in two scissoring streams.
    blades = []
    for i, (x, deg, turn) in enumerate(((-192, 20, 3), (192, 160, -3))):
        b = stream(4, 3.0, 6, turn, KNIFE, WHITE if i else CYAN, f"scissor_{i}", deg, width=40)
        b["emitPosX"], b["emitPosY"] = str(x), "200"
        b["eventGroups"].append(turning("swing back", -turn * 16, 128))
        blades.append(b)
    aim = aimed(3, 4.2, 40, 18, KUNAI, RED, "dance_aim", 20)
    twirl = ring_spin(18, 1.8, 45, 11, KNIFE, YELLOW, "dancer_twirl")
    return boss_profile("Odra card ex-4-1: two scissoring streams of blades across the field",
                        blades + [aim, twirl])


def sc04_pirell():
    # Flight against the gale: a gale of leaves blows across from the left; gusts from her push the other way.
    gale = rain(4, 2.6, 5, 0, 0, BUTTERFLY, GREEN, "gale", fall=0, sway=15)
    gale.update({"emitPosX": "-200", "emitPosY": "0+-220"})
    gale["bullet"].update({"destroyOnOutsideProtectTime": "30"})
    gusts = stream(14, 2.8, 22, 7, ELLIPSE, YELLOW, "headwind", 180, width=160)
    return boss_profile("Odra card ex-4-2: a gale of leaves blowing across and gusts from her against it",
                        [gale, gusts])


def sc04_wenla():
    # Stand beneath the thunderhead: a storm cloud hangs over the player's side of the field; the rain
    # it catches turns to hail and speeds.
    rainfall = rain(4, 1.9, 5, 190, 0, DROP, CYAN, "thunderhead_rain", fall=90, sway=6)
    rainfall["emitPosY"] = "224"
    rainfall["bullet"]["useForceField"] = True
    cloud = force_field(f"{FIELDS}/CustomBullet_StageEx_4Spell_3_FF", 0.5, 220, 420, "thunderhead", "90+-30")
    bolts = aimed(3, 4.8, 30, 16, LIGHTNING, YELLOW, "thunder_bolt", 80)
    return boss_profile("Odra card ex-4-3: rain that a hanging storm cloud turns to speeding hail, and bolts",
                        [rainfall, cloud, bolts])


def butterflies(n, speed, interval, turn, color, name, bend):
    b = ring_spin(n, speed, interval, turn, BUTTERFLY, color, name)
    b["bullet"]["eventGroups"] = [curve(bend, 20, 60)]
    return b


def sc05_velda():
    # Butterflies of cinder: red wings flutter out and fold back, sparks shed between them.
    wings = [butterflies(12, 2.4, 26, 9 * s, c, f"cinder_{i}", 60 * s)
             for i, (s, c) in enumerate(((1, RED), (-1, ORANGE)))]
    sparks = ring_spin(24, 1.6, 40, 3, DOT, YELLOW, "cinder_sparks")
    return boss_profile("Odra card ex-5-0: cinder butterflies folding back and sparks between them",
                        wings + [sparks])


def sc05_taskel():
    # Butterflies of quicksilver: two mercury veils pass down the field. One swallows the butterflies it
    # meets (emitters 2 and 5); the other finds the unseen fast ones (emitters 8 and 9), slows them and shows
    # them.
    def hidden(name, turn):
        h = ring_spin(10, 3.2, 40, turn, BUTTERFLY, WHITE, name)
        h["bullet"].update({"colorAlpha": "0", "ignoreHit": True, "useForceField": True})
        return h
    swallowed = butterflies(14, 1.8, 30, 11, CYAN, "quick_wing_0", 50)
    swallowed["bullet"]["useForceField"] = True
    kept = butterflies(14, 1.8, 30, -11, WHITE, "quick_wing_1", -50)
    swallowed_b = dict(swallowed, name="quick_wing_2", start=15)
    emitters = [
        force_field(f"{FIELDS}/CustomBullet_StageEx_5Spell_1_FF1", 0.8, 180, 360, "swallowing_veil", "90+-20"),
        force_field(f"{FIELDS}/CustomBullet_StageEx_5Spell_1_FF2", 0.8, 180, 360, "showing_veil", "90+-20", 90),
        swallowed,                                          # 2
        kept,                                               # 3
        aimed(3, 4.0, 50, 14, KUNAI, CYAN, "quick_aim", 40),  # 4
        swallowed_b,                                        # 5
        ring_spin(20, 1.4, 60, 7, ORB, WHITE, "mercury_drops"),  # 6
        aimed(1, 3.0, 90, 0, BIG_ORB, CYAN, "mercury_heart", 60),  # 7
        hidden("unseen_0", 13),                             # 8
        hidden("unseen_1", -13),                            # 9
    ]
    return boss_profile("Odra card ex-5-1: quicksilver veils that swallow some butterflies and show unseen ones",
                        emitters)


def sc05_pirell():
    # Butterflies of spring rain: green wings rise and drift down with the rain.
    wings = butterflies(16, 2.0, 34, 7, GREEN, "spring_wing", 90)
    wings["emitDegree"] = "270"
    showers = rain(3, 2.0, 7, 190, 0, DROP, CYAN, "spring_shower", fall=90, sway=10)
    showers["emitPosY"] = "224"
    return boss_profile("Odra card ex-5-2: green butterflies in spring rain", [wings, showers])


def sc05_wenla():
    # Butterflies of static: yellow wings that jolt off at the player; the air crackles between them.
    jolting = ring_spin(18, 2.2, 34, 10, BUTTERFLY, YELLOW, "static_wing")
    jolting["bullet"]["eventGroups"] = [pause_and_aim(4.4, 30, 5, 45, 5)]
    crackle = ring_spin(30, 1.6, 20, -4, STAR, CYAN, "crackle")
    crackle["start"] = 10
    return boss_profile("Odra card ex-5-3: static butterflies that jolt off at the player over crackling sparks",
                        [jolting, crackle])


def sc06_velda():
    # Elixir boiled in cinnabar: bubbles of cinnabar rise out of her cauldron, swell and burst into rings.
    bubbles = stream(3, 2.8, 20, 0, BIG_ORB, RED, "cinnabar_bubble", "270+-50", width=0)
    pop = group([event([cond(1, 0, 60)], {"type": 1, "targetValue": "0.6", "changeTime": 30})])
    bubbles["bullet"]["eventGroups"] = [pop]
    simmer = ring_spin(24, 2.0, 24, 7.5, FIRE, ORANGE, "simmer")
    steam = aimed(5, 3.0, 60, 30, MID_ORB, YELLOW, "steam", 50)
    return boss_profile("Odra card ex-6-0: cinnabar bubbles rising from her cauldron over a simmering ring",
                        [bubbles, simmer, steam])


def sc06_taskel():
    # Sword forged in still water: blade lines at the player through drops falling on still water.
    lines = []
    for i in range(5):
        ln = aimed(3, 3.0 + 0.4 * i, 48, 40, KNIFE, WHITE, f"sword_line_{i}", 30)
        lines.append(ln)
    drops = rain(4, 1.5, 7, 190, 0, DROP, CYAN, "still_water", fall=90, sway=3)
    drops["emitPosY"] = "224"
    return boss_profile("Odra card ex-6-1: lines of blades at the player through drops on still water",
                        lines + [drops])


def sc06_pirell():
    # Crane riding the wind: arrows fly out in V wings and wheel round like a crane on the wind.
    wings = []
    for i, (deg, turn) in enumerate(((220, 140), (320, -140))):
        w = stream(5, 3.0, 14, 0, ARROW, GREEN if i else WHITE, f"crane_wing_{i}", deg, width=50)
        w["bullet"]["eventGroups"] = [curve(turn, 15, 90)]
        wings.append(w)
    glide = ring_spin(16, 1.6, 45, 11, RICE, YELLOW, "crane_glide")
    return boss_profile("Odra card ex-6-2: the crane's wings wheeling round on the wind", wings + [glide])


def sc06_wenla():
    # Drum of the cloud palace: the drum beats rings out in threes, each faster than the last.
    beats = []
    for i in range(3):
        b = ring_spin(36, 1.6 + 0.8 * i, 72, 5, ORB if i < 2 else MID_ORB, (CYAN, WHITE, YELLOW)[i], f"drum_beat_{i}")
        b["start"] = 1 + 8 * i
        beats.append(b)
    bolts = aimed(2, 4.4, 36, 10, LIGHTNING, YELLOW, "drum_bolt", 20)
    return boss_profile("Odra card ex-6-3: the drum's rings in threes, each faster than the last", beats + [bolts])


def sc07_velda():
    # Sunset set alight: a great sun turns slowly round her and sets the sky burning behind it.
    sun = ring_spin(12, 1.0, 50, 15, BIG_ORB, ORANGE, "setting_sun")
    blaze = stream(6, 3.2, 6, 23, FIRE, RED, "sky_alight")
    blaze["bullet"]["eventGroups"] = [curve(-40, 25, 40)]
    return boss_profile("Odra card ex-7-0: the setting sun turning round her and the sky alight", [sun, blaze])


def sc07_taskel():
    # Edge of the evening star: stars and the blade-edges of their light; she follows the player across.
    stars = ring_spin(14, 2.4, 14, 19, FOUR_STAR, YELLOW, "evening_star")
    edges = [aimed(3, 3.6 + 0.5 * i, 30, 20, KNIFE, WHITE, f"star_edge_{i}", 20 + 3 * i) for i in range(3)]
    dusk = ring_spin(16, 1.5, 40, -7, KNIFE, CYAN, "dusk_edge")
    return boss_profile("Odra card ex-7-1: evening stars and the edges of their light at the player",
                        [stars] + edges + [dusk])


def sc07_pirell():
    # Wind home across the fields: grass seeds blow in waves along the field, first one way then back.
    waves = []
    for i, (deg, color) in enumerate(((10, GREEN), (170, YELLOW))):
        w = stream(4, 2.4, 8, 0, SMALL_RICE, color, f"home_wind_{i}", f"{deg}+-12", width=30)
        w["emitPosX"] = "-190" if i == 0 else "190"
        w["emitPosY"] = "100+-140"
        w["bullet"].update({"destroyOnOutsideProtectTime": "30"})
        w["bullet"]["eventGroups"] = [curve(40 if i == 0 else -40, 40, 80)]
        waves.append(w)
    ring = ring_spin(20, 1.8, 48, -7, ELLIPSE, WHITE, "field_ring")
    return boss_profile("Odra card ex-7-2: seeds blowing home along the field in waves", waves + [ring])


def sc07_wenla():
    # Thunder fading into night: lightning rings that die away quicker each time, and fade into dots.
    rings = []
    for i in range(3):
        r = ring_spin(28, 3.0 - 0.6 * i, 60, 6.4, LIGHTNING, (YELLOW, CYAN, WHITE)[i], f"fading_{i}")
        r["start"] = 1 + 20 * i
        r["bullet"]["lifeTime"] = str(300 - 60 * i)
        rings.append(r)
    dots = aimed(6, 3.0, 40, 60, DOT, WHITE, "night_dots", 30)
    return boss_profile("Odra card ex-7-3: lightning rings fading into the night", rings + [dots])


# ---- her own cards ----

def sc08():
    # Ten thousand violet veils: veil after veil of small bullets, each at its own speed, slowly turning.
    veils = []
    for i, (speed, color) in enumerate(((1.2, WHITE), (1.7, CYAN), (2.2, WHITE), (2.7, YELLOW))):
        v = ring_spin(44, speed, 52, 3.3 * (1 if i % 2 else -1), SMALL_RICE, color, f"veil_{i}")
        v["start"] = 1 + 13 * i
        veils.append(v)
    return boss_profile("Odra card ex-8: veils of rice in four layers, each at its own speed", veils)


def sc09():
    # Where dusk meets dawn: she has left the field; a warm curtain comes from the left edge, a cool one
    # from the right, and they cross in the middle.
    curtains = []
    for i, (x, deg, color, turn) in enumerate(((-192, 0, ORANGE, 2), (192, 180, CYAN, -2))):
        c = stream(9, 2.0, 14, 0, RICE, color, f"curtain_{i}", deg, width=110)
        c.update({"emitPosX": str(x), "emitPosY": "40"})
        c["bullet"].update({"destroyOnOutsideProtectTime": "30"})
        c["eventGroups"] = [turning("sweep", turn * 7, 14)]
        curtains.append(c)
    dusk = rain(3, 1.7, 10, 190, 0, STAR, YELLOW, "dusk_stars", fall=90, sway=8)
    dusk["emitPosY"] = "224"
    return boss_profile("Odra card ex-9: the curtains of dusk and dawn crossing in the middle, stars falling",
                        curtains + [dusk])


def sc10():
    # The immortal's endless garden: flowers in every colour turning, petals that stop and look for the player.
    flowers = []
    for i, (turn, color) in enumerate(((6, RED), (-6, YELLOW), (9, GREEN), (-9, WHITE))):
        f = ring_spin(8, 2.6, 18, turn, BUTTERFLY if i % 2 else MID_ORB, color, f"garden_{i}")
        f["start"] = 1 + 9 * i
        if i < 2:
            f["bullet"]["eventGroups"] = [pause_and_aim(2.4, 35, 20, 80, 40)]
        else:
            f["bullet"]["eventGroups"] = [curve(90 if turn > 0 else -90, 30, 80)]
        flowers.append(f)
    return boss_profile("Odra card ex-10: the endless garden's turning flowers", flowers)


def fsc():
    # The violet gate: two gateposts rain talismans down either side, the lintel throws rings, and the gate
    # itself looks at the player.
    posts = []
    for i, x in enumerate((-150, 150)):
        p = stream(3, 2.6, 6, 0, TALISMAN, ORANGE if i else RED, f"gatepost_{i}", "90+-8", width=20)
        p.update({"emitPosX": f"{x}+-14", "emitPosY": "224"})
        posts.append(p)
    lintel = ring_spin(30, 2.0, 36, 7, MID_ORB, YELLOW, "lintel")
    gaze = aimed(7, 4.2, 44, 40, KUNAI, CYAN, "gate_gaze", 30)
    veil = ring_spin(16, 1.0, 70, -11, BIG_ORB, PURPLE, "gate_veil")
    return boss_profile("Odra's last spell: the violet gate, its posts, its lintel and its gaze",
                        posts + [lintel, gaze, veil])


BARRAGE_MAKERS = {"Boss_Odra_NSC01": nsc01, "Boss_Odra_NSC02": nsc02, "Boss_Odra_NSC03": nsc03,
                  "Boss_Odra_NSC04": nsc04, "Boss_Odra_NSC05": nsc05, "Boss_Odra_NSC06": nsc06,
                  "Boss_Odra_NSC07": nsc07, "Boss_Odra_NSC08": nsc08, "Boss_Odra_SC08": sc08,
                  "Boss_Odra_SC09": sc09, "Boss_Odra_SC10": sc10, "Boss_Odra_FSC": fsc}
PER_CHARACTER_MAKERS = {
    "Boss_Odra_SC01": (sc01_velda, sc01_taskel, sc01_pirell, sc01_wenla),
    "Boss_Odra_SC02": (sc02_velda, sc02_taskel, sc02_pirell, sc02_wenla),
    "Boss_Odra_SC03": (sc03_velda, sc03_taskel, sc03_pirell, sc03_wenla),
    "Boss_Odra_SC04": (sc04_velda, sc04_taskel, sc04_pirell, sc04_wenla),
    "Boss_Odra_SC05": (sc05_velda, sc05_taskel, sc05_pirell, sc05_wenla),
    "Boss_Odra_SC06": (sc06_velda, sc06_taskel, sc06_pirell, sc06_wenla),
    "Boss_Odra_SC07": (sc07_velda, sc07_taskel, sc07_pirell, sc07_wenla),
}


def card_fields(holder):
    """Every card of a life holder shows the pilot's portrait beside her cut-in; the survival card's
    barrage stays where it is put while she leaves the field."""
    for life in holder["root"]["children"]:
        for comp in life["components"]:
            if comp["type"].startswith("Boss_Odra_SC") or comp["type"] == "Boss_Odra_FSC":
                comp["fields"]["useMultiSpellPortrait"] = True
                comp["fields"]["spellPortraitTemplates"] = list(PILOT_PORTRAITS)
            if comp["type"] == "Boss_Odra_SC09":
                comp["fields"]["barrageFollowBoss"] = False
    return holder


def write_odra(out):
    """Writes everything of Odra's fight through out.dump."""
    out.dump("Anim/Boss/odra", boss_animator(SHEET))

    def body(name, kind, fields, lsc=False):
        sprite = boss_sprite(f"Sprites/Boss/{SHEET}", f"{SHEET}_idle_0", "Anim/Boss/odra")
        return boss_body(out, name, name, "bgm_boss_odra", BOSS_PARTS[kind], sprite, fields, lsc)
    out.dump(BODY, body("Boss_Odra", "main", {"m_StartPosition": [0, 112]}, lsc=True))
    out.dump(LSC_BODY, body("BossLSC_Odra", "lsc",
                            {"m_StartPosition": [0, 112], "spawnEffBarrage": f"{BARRAGES}/odra_lsc_entry"}))
    out.dump(f"{BARRAGES}/odra_lsc_entry", boss_profile("Odra's last-spell entry: a ring of haze", [
        {"name": "haze", "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 60,
         "emitPosX": "self", "emitPosY": "self", "emitDirCount": "24", "emitInterval": "20", "emitRange": "360",
         "emitDegree": "0", "playShootSound": True, "bullet": bullet(MID_ORB, WHITE, 1.5)}]))
    used = set()
    for kind, table in (("Odra", BOSS_ATTACKS), ("OdraLSC", LSC_ATTACKS)):
        lifes = table[EXTRA]
        profile_path = f"_Configs/BossLifes/{kind}_{EXTRA}"
        out.dump(profile_path, ODRA.life_profile(lifes, EXTRA))
        out.dump(f"Prefabs/Boss/{kind}_Lifes_{EXTRA}",
                 card_fields(ODRA.life_holder(f"{kind}_Lifes_{EXTRA}", lifes, EXTRA, profile_path)))
        used.update(c for life in lifes for c in life)
    for cls in sorted(used):
        if cls in PER_CHARACTER_MAKERS:
            for who, make in zip(CHARACTERS, PER_CHARACTER_MAKERS[cls]):
                out.dump(ODRA.barrage_path(cls, EXTRA, who), make())
        else:
            out.dump(ODRA.barrage_path(cls, EXTRA), BARRAGE_MAKERS[cls]())
