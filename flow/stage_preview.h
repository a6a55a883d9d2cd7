#pragma once
// Development view of a stage: `quorvane --preview-stage PATH` plays the
// waves of a stage data asset in a bare play field, with a plane that sweeps
// along the bottom and never dies.

#include <cstdint>
#include <optional>
#include <string>

#include "stg/game_types.h"

namespace qv {

class MyPlaneObject;

// Builds the preview in the active scene; false (logged) when the data does not load.
// With a character, its own plane flies instead, at the given power level
// (1 to 4), firing all along and never hit.
bool StartStagePreview(const std::string& stageDataPath, std::optional<PlayerCharacter> character = std::nullopt,
                       std::int32_t powerLevel = 1);
// The stand-in plane of the preview, placed in the active scene but neither
// initialised nor spawned: it sweeps along the bottom, shoots nothing and
// takes no hits.
MyPlaneObject* PlacePreviewPlane();
// Lets the preview's factories go; before the engine shuts down.
void StopStagePreview();

}  // namespace qv
