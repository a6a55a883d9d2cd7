#!/usr/bin/env python3
"""Writes stage 1's wave profiles (assets/Barrages/Stage01/) and its stage data
(assets/_StageDatas/StageData01_{E,N,H,L}) for the four difficulties.
Run from the repository root: python3 tools/stage01_content.py"""
import copy
import json


def enemy_record(hp, life, drops, move_speed, extra=None):
    r = {"objectType": 1, "objectTemplate": "Prefabs/Enemy/enemy_fairy", "hp": str(hp), "lifeTime": str(life),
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
    return {"$type": "BarrageProfile", "description": desc, "emitters": emitters, "emitterBinds": binds,
            "layers": [{"duration": 2400, "loopCount": 1}]}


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
    pause = group([event([cond(1, 0, 25)], {"type": 1, "targetValue": "0", "changeTime": 15}),
                   event([cond(1, 0, 60)], {"type": 2, "targetValue": "player", "changeTime": 1}),
                   event([cond(1, 0, 60)], {"type": 1, "targetValue": "2.6", "changeTime": 20})])
    # A looping group turns the ring 12 degrees every 30 frames.
    spin = group([event([cond(1, 0, 10)], {"type": 7, "actionType": 1, "targetValue": "12", "changeTime": 1})],
                 loop=30, inc=30, desc="turn the ring every volley")
    ring = {"name": "pause_ring", "posX": 0, "posY": 0, "layerIndex": 0, "start": 90, "duration": 320,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": "30",
            "emitRange": "360", "emitDegree": "0", "playShootSound": True, "eventGroups": [spin],
            "bullet": bullet(3, 5, 2.0, {"eventGroups": [pause]})}
    return profile("Stage 1 wave 3: a big fairy whose rings pause and re-aim, turning with a looping group",
                   [carrier, ring], [{"srcIndex": 0, "subIndex": 1, "isDeepBind": True}])


def main():
    for r in "ENHL":
        paths = []
        for name, fn, start in (("wave1", wave_fans, 60), ("wave2", wave_rings, 420), ("wave3", wave_pause, 820)):
            if r == "E" and name == "wave3":
                start = 760
            p = f"Barrages/Stage01/{name}_{r}"
            with open(f"assets/{p}.json", "w") as f:
                json.dump(fn(r, start), f, indent=2, ensure_ascii=False)
                f.write("\n")
            paths.append(p)
        sd = {"$type": "StageData", "stageProfiles": paths, "stageEmitterStartOffset": 0,
              "midBoss": {"template": "", "barrageTemplate": "", "startFrame": 0},
              "finalBoss": {"template": "", "barrageTemplate": "", "startFrame": 0},
              "lscBoss": {"template": "", "barrageTemplate": ""},
              "stageTitle": {"template": "Prefabs/Effect/eff_stage_title_01", "startFrame": 30},
              "bgmName": "bgm_st01", "bgSceneName": "BG_St01"}
        with open(f"assets/_StageDatas/StageData01_{r}.json", "w") as f:
            json.dump(sd, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
