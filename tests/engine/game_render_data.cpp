// The engine tests draw with a game's render data, as the game hands it in
// at start-up: its sorting layers after "Default" and its two sprite shaders.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "engine/render/shader.h"
#include "engine/render/sorting_layers.h"

namespace {

class GameRenderData : public ::testing::Environment {
 public:
  void SetUp() override {
    static constexpr std::array<std::string_view, 23> layers = {
        "bg_normal",
        "bg_highlight",
        "bg2_highlight",
        "bg2_normal",
        "boss",
        "bullet_player",
        "player",
        "enemy",
        "item_normal",
        "bullet_trail_highlight",
        "bullet_highlight",
        "bullet_highlight2",
        "effect_highlight",
        "player_spell_normal",
        "player_spell_hightlight",
        "item_highlight",
        "bullet_trail_normal",
        "bullet_normal",
        "bullet_normal2",
        "enemy_fg",
        "effect_normal",
        "effect_fg",
        "player_hitpoint",
    };
    eng::SortingLayers::SetLayers(layers);
    eng::Shader::RegisterSprite("STG/Common/AlphaBlend", eng::BlendMode::Alpha);
    eng::Shader::RegisterSprite("STG/Common/Addtive", eng::BlendMode::Additive);
  }
};

[[maybe_unused]] ::testing::Environment* const installed = ::testing::AddGlobalTestEnvironment(new GameRenderData);

}  // namespace
