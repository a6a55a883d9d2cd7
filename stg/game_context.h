#pragma once
// GameContext: the process-wide state of the program and of the run in
// progress, in parts by who reads them; include the part a file reads:
//   game_context_app.h        boot and pause flags
//   game_context_published.h  stage director, touch controls, background script
//   game_context_factories.h  the factories and the barrage compiler
//   game_context_plane.h      the live plane, its position, bomb, invincibility
//   game_context_fight.h      the boss, the fight and dialog flags
//   game_context_run.h        difficulty, practice, start stage, move control
//   game_context_replay.h     playback and recording flags
//   game_context_stage.h      the stage sequence's state
// Every field changes only through its own writer (noted beside it), and
// none is reset as a whole. This header brings every part, for a file that
// reads most of them.

#include "stg/game_context_app.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_published.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_context_stage.h"
