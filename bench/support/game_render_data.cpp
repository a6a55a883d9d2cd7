// Every benchmark's play field draws with the game's render data, as the
// game hands it to the engine at start-up: its sorting layers and its two
// sprite shaders. Without them each sprite's material lookup fails and logs.

#include "stg/stg_materials.h"

namespace {

[[maybe_unused]] const bool installed = [] {
  qv::StgMaterials::InstallRenderData();
  return true;
}();

}  // namespace
