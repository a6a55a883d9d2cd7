"""The records a barrage profile is made of: enemies and bullets as emitted
objects, event conditions and groups, and the profiles themselves."""

# Difficulty letters in file names, and the rank numbers the data stores. The
# Extra stage has a difficulty of its own, outside the four main ones.
RANKS = "ENHL"
EXTRA = "X"
RANK_ID = {"E": 0, "N": 1, "H": 2, "L": 3, EXTRA: 10}


def enemy_record(hp, life, drops, move_speed, extra=None, template="Prefabs/Enemy/enemy_fairy"):
    r = {"objectType": 1, "objectTemplate": template, "hp": str(hp), "lifeTime": str(life),
         "moveSpeed": str(move_speed), "destroyOnOutside": True, "destroyOnOutsideProtectTime": "90",
         "dropItems": drops}
    if extra:
        r.update(extra)
    return r


def bullet(style, color, speed, extra=None):
    b = {"style": style, "colorStyle": color, "moveSpeed": str(speed), "lifeTime": "600",
         "useSpawnEffect": True, "useDestroyEffect": True, "destroyOnOutside": True}
    if extra:
        b.update(extra)
    return b


def cond(t, cmp, v, logic=0):
    return {"type": t, "compareType": cmp, "compareValue": v, "logicType": logic}


def event(conds, result):
    return {"enable": True, "conditions": conds, "result": result}


def group(events, loop=1, inc=0, desc=None):
    g = {"enable": True, "loopInterval": loop, "loopIntervalIncreasement": inc, "eventDatas": events}
    if desc:
        g["description"] = desc
    return g


def profile(desc, emitters, binds):
    """A wave: emitters, the binds that carry a shooter emitter on each enemy, one layer."""
    return {"$type": "BarrageProfile", "description": desc, "emitters": emitters, "emitterBinds": binds,
            "layers": [{"duration": 2400, "loopCount": 1}]}


def with_layer(p, start, tail=1800):
    """Stretches a wave's layer past its start so its last enemy can fly off."""
    p["layers"] = [{"duration": start + tail, "loopCount": 1}]
    return p


def boss_profile(desc, emitters):
    """A boss attack's barrage: emitters with no binds, a layer that outlasts any time limit."""
    return {"$type": "BarrageProfile", "description": desc, "emitters": emitters, "emitterBinds": [],
            "layers": [{"duration": 100000, "loopCount": 1}]}


def clip_state(name, sheet, frames, frame_rate, loop, length=None, next_state=None):
    """An animator state playing an inline sprite clip."""
    s = {"name": name, "clip": {"sheet": sheet, "frames": frames, "frameRate": frame_rate, "loop": loop}}
    if length is not None:
        s["length"] = length
    s["loop"] = loop
    if next_state is not None:
        s["next"] = next_state
    return s
