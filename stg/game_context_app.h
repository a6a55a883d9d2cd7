#pragma once
// GameContext: the program's own flags. Main thread only.

namespace qv::GameContext {

// Set once by the boot routine; the title music waits for it.
inline bool bootComplete = false;
// Pause, resume and reset of the time controller.
inline bool isPaused = false;

}  // namespace qv::GameContext
