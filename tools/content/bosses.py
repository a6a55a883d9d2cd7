"""Boss content: body templates that wear the shared boss parts, life holders
with one child per life and its attacks, their life profiles, and hit points
balanced against a reference pilot."""

from tools.content.records import RANK_ID, clip_state


def boss_part(out, part, id_base):
    """A Prefabs/Boss part's root as a child of a boss, its ids moved past the boss's own."""
    node = out.read(f"Prefabs/Boss/{part}")["root"]

    def shift(v):
        if isinstance(v, dict):
            return {k: (x + id_base if k in ("id", "$ref") else shift(x)) for k, x in v.items()}
        return [shift(x) for x in v] if isinstance(v, list) else v
    return shift(node)


def boss_sprite(sheet, sprite, controller):
    """The body's sprite child, played by its animator; the body's anim field names id 92."""
    return {"name": "sprite", "id": 90, "components": [
        {"type": "SpriteRenderer", "id": 91,
         "fields": {"sheet": sheet, "sprite": sprite, "sortingLayer": "boss"}},
        {"type": "Animator", "id": 92, "fields": {"controller": controller}}]}


# The bursts every boss plays at its defeat: the small one as it starts, the
# big one as it ends (or at once when the boss vanishes).
END_EFFECT_SMALL = "Prefabs/Effect/eff_boss_end_small"
END_EFFECT_BIG = "Prefabs/Effect/eff_boss_end_big"


def boss_body(out, name, cls, bgm, parts, sprite, extra_fields=None, lsc=False, extra_children=()):
    """A boss body template: collider, screen box, its class component with the end effects, the parts it
    wears, its sprite, and any children of its own after the sprite."""
    fields = {"m_BGMName": bgm, "m_StartPosition": [0, 260], "m_EndEffect_Small": END_EFFECT_SMALL,
              "m_EndEffect_Big": END_EFFECT_BIG, "anim": {"$ref": 92}}
    if extra_fields:
        fields.update(extra_fields)
    comps = [{"type": "STGCollider", "fields": {"type": 0, "circle_radius": 24}},
             {"type": "STGBoundingBox", "fields": {"type": 1, "width": 64, "height": 96}},
             {"type": cls, "fields": fields}]
    if lsc:
        comps.append({"type": "BossLSC"})
    children = [boss_part(out, p, 100 + 10 * i) for i, p in enumerate(parts)]
    return {"$type": "ObjectTemplate", "root": {"name": name, "components": comps,
                                                "children": children + [sprite, *extra_children]}}


# The player characters in index order: a per-character card's entries follow it.
CHARACTERS = ("Velda", "Taskel", "Pirell", "Wenla")


def is_spell_card(cls):
    return "_NSC" not in cls


class BossFights:
    """One boss's attacks: time limits, hit points, drops and card effects.

    timing: attack class -> (time limit in steps, the step its barrage comes).
    pilot_rate: damage a step of the reference pilot; hit points bring an
    attack down at `share` of its limit on Normal, scaled by hp_scale[rank].
    drops: per life, the (item type, count) pairs it drops; the last repeats.
    anchors: attack class -> position of a child its barrage starts from.
    per_character: the cards with a barrage of their own for each character, written into their
    "barragesArray" in character order.
    own_fields: attack class -> fn(rank) giving the fields of its class's own to add to its component."""

    def __init__(self, timing, pilot_rate, hp_scale, drops, barrage_folder, sc_bg, sc_start, anchors=None,
                 share=0.6, per_character=(), own_fields=None):
        self.timing = timing
        self.pilot_rate = pilot_rate
        self.hp_scale = hp_scale
        self.drops = drops
        self.barrage_folder = barrage_folder
        self.sc_bg = sc_bg
        self.sc_start = sc_start
        self.anchors = anchors or {}
        self.share = share
        self.per_character = set(per_character)
        self.own_fields = own_fields or {}

    def hp(self, cls, rank):
        limit, at = self.timing[cls]
        return int(round(self.pilot_rate * (self.share * limit - at) * self.hp_scale[rank] / 10.0)) * 10

    def barrage_path(self, cls, rank, character=None):
        suffix = f"_{character}" if character else ""
        return f"{self.barrage_folder}/{cls}_{rank}{suffix}"

    def life_holder(self, name, lifes, rank, profile_path, drops=True):
        """The life holder template: lifes is a list of lives, each a list of one or two attack classes."""
        children, refs, next_id = [], [], 1
        for i, attacks in enumerate(lifes):
            life_id = next_id
            next_id += 1
            comps = []
            slots = {}
            for slot, cls in zip(("barrage1", "barrage2"), attacks):
                limit, _ = self.timing[cls]
                aid = next_id
                next_id += 1
                fields = {"barrageProfile": self.barrage_path(cls, rank), "barrageFollowBoss": True,
                          "totalHP": self.hp(cls, rank), "totalDurationFrame": limit}
                if cls in self.per_character:
                    del fields["barrageProfile"]
                    fields["barragesArray"] = [{"barrage": self.barrage_path(cls, rank, c), "followBoss": True}
                                               for c in CHARACTERS]
                if cls in self.anchors:
                    fields["barragePosObj"] = {"$ref": 900 + i}
                if cls in self.own_fields:
                    fields.update(self.own_fields[cls](rank))
                if is_spell_card(cls):
                    fields["scBgObjTemplate"] = self.sc_bg
                    fields["scStartAnimObjTemplates"] = [self.sc_start]
                comps.append({"type": cls, "id": aid, "fields": fields})
                slots[slot] = {"$ref": aid}
            comps.append({"type": "BossLife", "id": life_id, "fields": slots})
            if drops:
                items = self.drops[min(i, len(self.drops) - 1)]
                comps.append({"type": "DropItemCtrl",
                              "fields": {"itemList": [{"itemType": t, "count": c} for t, c in items]}})
            node = {"name": f"life{i + 1}", "components": comps}
            anchored = [c for c in attacks if c in self.anchors]
            if anchored:
                child, position = self.anchors[anchored[0]]
                node["children"] = [{"name": child, "id": 900 + i, "position": position}]
            children.append(node)
            refs.append({"$ref": life_id})
        return {"$type": "ObjectTemplate", "root": {"name": name, "components": [
            {"type": "BossLifeHolder", "fields": {"lifes": refs, "rank": RANK_ID[rank], "lifeProfile": profile_path}}],
            "children": children}}

    def life_profile(self, lifes, rank):
        infos = []
        for attacks in lifes:
            info = {}
            for slot, cls in zip(("barrage1", "barrage2"), attacks):
                info[slot] = {"hp": self.hp(cls, rank), "frameDuration": self.timing[cls][0]}
            for slot in ("barrage1", "barrage2"):
                info.setdefault(slot, {"hp": 0, "frameDuration": 0})
            infos.append(info)
        return {"$type": "BossLifeProfile", "lifeHpInfos": infos}

    def write_lives(self, out, holders, rank):
        """Writes each (kind, table) holder that has lives on this rank, with its profile; returns the
        attack classes used."""
        used = set()
        for kind, table in holders:
            if rank not in table:
                continue
            lifes = table[rank]
            profile_path = f"_Configs/BossLifes/{kind}_{rank}"
            out.dump(profile_path, self.life_profile(lifes, rank))
            out.dump(f"Prefabs/Boss/{kind}_Lifes_{rank}", self.life_holder(f"{kind}_Lifes_{rank}", lifes, rank,
                                                                           profile_path))
            used.update(c for life in lifes for c in life)
        return used


# Which parts each kind of boss wears: a last-spell form shows no magic circle.
BOSS_PARTS = {"mid": ("boss_magic_circle", "boss_sc_circle"),
              "main": ("boss_magic_circle", "boss_sc_circle", "boss_back_fire"),
              "lsc": ("boss_sc_circle", "boss_back_fire")}


def boss_animator(boss):
    """The animator of a boss whose sheet Sprites/Boss/<boss> has the shared frame names
    (<boss>_idle_0..3, _move_right_0..1, _attack_0..1): idle, the lean into a move and back, the bow."""
    sheet = f"Sprites/Boss/{boss}"
    return {"$type": "AnimatorController", "defaultState": "idle", "states": [
        clip_state("idle", sheet, [f"{boss}_idle_{i}" for i in range(4)], 6, True),
        clip_state("move_begin", sheet, [f"{boss}_move_right_0", f"{boss}_move_right_1"], 10, False, 0.2, "move_stay"),
        clip_state("move_stay", sheet, [f"{boss}_move_right_1"], 12, True),
        clip_state("move_end", sheet, [f"{boss}_move_right_0", f"{boss}_idle_0"], 10, False, 0.2, "idle"),
        clip_state("attack_begin", sheet, [f"{boss}_attack_0", f"{boss}_attack_1"], 8, False, 0.25)]}


def stage_boss_body(out, boss, name, bgm, kind, fields, lsc=False):
    """A body template of `boss` (its sheet and animator as boss_animator names them) wearing the parts of
    its kind ("mid", "main" or "lsc")."""
    sprite = boss_sprite(f"Sprites/Boss/{boss}", f"{boss}_idle_0", f"Anim/Boss/{boss}")
    return boss_body(out, name, name, bgm, BOSS_PARTS[kind], sprite, fields, lsc)
