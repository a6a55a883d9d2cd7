"""Odra, the Extra stage's boss: her animator, her body and last-spell body
templates, her life holders and life profiles, and one barrage per attack
(a barrage per character for her per-character cards). stage_content.py
writes it with the rest of the stage and names these templates in the stage
data."""

BODY = "Prefabs/Boss/Boss_Odra"
LIFES = "Prefabs/Boss/Odra_Lifes_X"
LSC_BODY = "Prefabs/Boss/BossLSC_Odra"
LSC_LIFES = "Prefabs/Boss/OdraLSC_Lifes_X"


def write_odra(out):
    """Writes everything of Odra's fight through out.dump."""
