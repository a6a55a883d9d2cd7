#pragma once
// `quorvane --preview-barrage PATH`: a minimal play scene (stage clock,
// holders, a camera on the field) that plays the profile's enabled root
// emitters as stage emitters. Headless, it logs the live bullets every 60
// steps. With eraseAtFrame above 0 every enemy bullet is erased at that
// stage frame, as a bomb would, to show the vanish effects. A development tool.

#include <string>

namespace qv {

// False (logged) when the profile does not load or starts nothing.
bool StartBarragePreview(const std::string& profilePath, bool logBullets, int eraseAtFrame = 0);
// Drops the preview's factories; before the engine shuts down.
void StopBarragePreview();

}  // namespace qv
