"""Emitters and event groups that many attacks share: a ring turning a step
each volley, an aimed fan, bullets that stop and set off again at the player."""

from tools.content.records import bullet, cond, enemy_record, event, group


def ring_spin(n, speed, interval, turn, style=10, color=4, desc="ring"):
    """A full ring of n bullets every interval steps, turned by `turn` degrees after each volley."""
    spin = group([event([cond(1, 0, 1)], {"type": 7, "actionType": 1, "targetValue": str(turn), "changeTime": 1})],
                 loop=interval, inc=interval, desc="turn the ring every volley")
    return {"name": desc, "posX": 0, "posY": 0, "layerIndex": 0, "start": 1, "duration": 100000,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": "360", "emitDegree": "0", "playShootSound": True, "eventGroups": [spin],
            "bullet": bullet(style, color, speed)}


def aimed(n, speed, interval, width, style=2, color=0, name="aimed", start=1):
    """A fan of n bullets `width` degrees wide centred on the player."""
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": 100000,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": str(width), "emitDegree": "player", "playShootSound": True,
            "bullet": bullet(style, color, speed)}


def pause_and_aim(speed, stop_at=30, stop_time=20, aim_at=70, speed_up_time=30):
    """A bullet's events: slow to a stop, turn to the player, leave at `speed`."""
    return group([event([cond(1, 0, stop_at)], {"type": 1, "targetValue": "0", "changeTime": stop_time}),
                  event([cond(1, 0, aim_at)], {"type": 2, "targetValue": "player", "changeTime": 1}),
                  event([cond(1, 0, aim_at)], {"type": 1, "targetValue": str(speed), "changeTime": speed_up_time})])


def rain(n, speed, interval, spread, height, style, color, name="rain", start=1, fall=90, sway=15, from_above=False):
    """n bullets every interval steps dropped from random points along a line `height` above the
    emitter, `spread` to either side, falling at `fall` give or take `sway` degrees. With `from_above`
    the line may lie above the field's top: each drop is kept while it falls in (a bullet outside the
    field is otherwise gone at once)."""
    drop = bullet(style, color, speed, {"destroyOnOutsideProtectTime": "60"} if from_above else None)
    return {"name": name, "posX": 0, "posY": height, "layerIndex": 0, "start": start, "duration": 100000,
            "emitPosX": f"self+-{spread}", "emitPosY": "self", "emitDirCount": str(n), "emitInterval": str(interval),
            "emitRange": "0", "emitDegree": f"{fall}+-{sway}", "playShootSound": False, "bullet": drop}


def curve(turn, at=20, over=40):
    """A bullet's events: after `at` steps it bends by `turn` degrees over `over` steps."""
    return group([event([cond(1, 0, at)], {"type": 2, "actionType": 1, "targetValue": str(turn), "changeTime": over})])


def force_field(template, speed, interval, life, name="force_field", degree="90", start=1):
    """One force field (a Custom-style bullet of `template`) every interval steps, flying at `degree`
    for `life` steps; it acts on the bullets whose records allow force fields."""
    return {"name": name, "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": 100000,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": str(interval),
            "emitRange": "0", "emitDegree": degree, "playShootSound": False,
            "bullet": {"objectTemplate": template, "style": 99999, "moveSpeed": str(speed), "lifeTime": str(life),
                       "useSpawnEffect": False, "useDestroyEffect": False, "destroyOnOutside": False}}


def wall(n, speed, interval, half_width, height, style, color, name="wall", start=1, jitter=6):
    """A wall: n bullets in a row from -half_width to half_width at `height` on the field, falling
    straight down every interval steps, each column a little off its place on each volley."""
    step = 2.0 * half_width / (n - 1)
    return [{"name": f"{name}_{i}", "posX": 0, "posY": 0, "layerIndex": 0, "start": start, "duration": 100000,
             "emitPosX": f"{int(round(-half_width + i * step))}+-{jitter}", "emitPosY": str(height),
             "emitDirCount": "1", "emitInterval": str(interval), "emitRange": "0", "emitDegree": "90",
             "playShootSound": i == 0, "bullet": bullet(style, color, speed)} for i in range(n)]


def halt_and_leave(at, settle, stay, leave_speed, leave_time):
    """An enemy's stop: from step `at` it slows to a halt over `settle` steps, holds `stay` steps from `at`,
    then turns upward and speeds to `leave_speed` over `leave_time` steps."""
    return group([event([cond(1, 0, at)], {"type": 1, "targetValue": "0", "changeTime": settle}),
                  event([cond(1, 0, at + stay)], {"type": 2, "targetValue": "270", "changeTime": 1}),
                  event([cond(1, 0, at + stay)], {"type": 1, "targetValue": leave_speed, "changeTime": leave_time})])


def hovering_enemy(name, x, y_stop, start, hp, stay, template, life, drops, leave_speed, protect):
    """One enemy from the top at x that sinks to about `y_stop` (it slows to a halt over steps 50 to 75),
    hovers there for `stay` steps, then rises away."""
    hold = halt_and_leave(50, 25, stay, leave_speed, 40)
    return {"name": name, "posX": x, "posY": 250, "layerIndex": 0, "start": start, "duration": 1,
            "emitPosX": "self", "emitPosY": "self", "emitDirCount": "1", "emitInterval": "1", "emitRange": "0",
            "emitDegree": "90",
            "bullet": enemy_record(hp, life, drops, round((250 - y_stop) / 62.5, 2),
                                   {"eventGroups": [hold], "destroyOnOutsideProtectTime": protect}, template)}
