// The play fields of these tests draw with the game's render data, as the
// game hands it to the engine at start-up: without its sprite shaders every
// sprite's material lookup fails and logs a line.

#include <gtest/gtest.h>

#include "stg/stg_materials.h"

namespace {

class GameRenderData : public ::testing::Environment {
 public:
  void SetUp() override { qv::StgMaterials::InstallRenderData(); }
};

[[maybe_unused]] ::testing::Environment* const installed = ::testing::AddGlobalTestEnvironment(new GameRenderData);

}  // namespace
