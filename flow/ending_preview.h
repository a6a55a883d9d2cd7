#pragma once
// Development switch: one character's ending on its own, as a run after
// stage 6 shows it (the pictures, the typed lines, Z or a tap going on, the
// ending's music). With `page` > 0 Z is pressed through the lines before
// that page, so a page can be looked at and shot straight away. The process
// ends with the ending.

#include "stg/game_types.h"

namespace qv {

void StartEndingPreview(PlayerCharacter character, int page);

}  // namespace qv
