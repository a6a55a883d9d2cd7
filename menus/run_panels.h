#pragma once
// The title, score-save and replay-save panels as the run flow drives them:
// shown and hidden through the panel manager, closed through the actions
// the flow hands them.

#include "menus/replay_save_panel.h"
#include "menus/save_panels_builder.h"
#include "menus/score_save_panel.h"
#include "menus/title_menu.h"
