#pragma once
// Development view of a stage: `quorvane --preview-stage PATH` plays the
// waves of a stage data asset in a bare play field, with a plane that sweeps
// along the bottom and never dies.

#include <string>

namespace qv {

// Builds the preview in the active scene; false (logged) when the data does not load.
bool StartStagePreview(const std::string& stageDataPath);
// Lets the preview's factories go; before the engine shuts down.
void StopStagePreview();

}  // namespace qv
