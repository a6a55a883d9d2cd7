"""The stage data record: a stage's wave profiles, bosses, title, music and background for one difficulty."""

from tools.content.records import with_layer


def stage_data_path(stage, rank):
    """The asset path: StageData01_N for stage "01" on Normal; StageDataEx for the Extra stage, "Ex"."""
    return "_StageDatas/StageDataEx" if stage == "Ex" else f"_StageDatas/StageData{stage}_{rank}"


def boss(template, lifes, start_frame):
    return {"template": template, "barrageTemplate": lifes, "startFrame": start_frame}


def stage_data(profiles, mid_boss, final_boss, lsc_template, lsc_lifes, title_template, title_frame, bgm,
               bg_scene, emitter_start_offset=0):
    """lsc_template and lsc_lifes are empty for a stage without a last spell on that difficulty."""
    return {"$type": "StageData", "stageProfiles": profiles, "stageEmitterStartOffset": emitter_start_offset,
            "midBoss": mid_boss, "finalBoss": final_boss,
            "lscBoss": {"template": lsc_template, "barrageTemplate": lsc_lifes},
            "stageTitle": {"template": title_template, "startFrame": title_frame},
            "bgmName": bgm, "bgSceneName": bg_scene}


def write_waves(out, folder, rank, waves):
    """Writes each (name, maker, start frame) wave as folder/name_rank; returns their paths in order.
    A wave from frame 1000 on draws on its own layer."""
    paths = []
    for name, fn, start in waves:
        p = f"{folder}/{name}_{rank}"
        doc = fn(rank, start)
        out.dump(p, with_layer(doc, start) if start > 1000 else doc)
        paths.append(p)
    return paths
