#pragma once
// Development view: the UI root with the title screen shown (step 1: the
// difficulty menu open, step 2: the character choice open) and the touch
// controls, for screenshots before the boot scene exists. Step 4 shows the
// older title set instead, which the game itself never shows.

namespace qv {

void StartTitlePreview(int step);

}  // namespace qv
