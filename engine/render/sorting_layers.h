#pragma once
// The project's sorting layers, back to front. "Default" comes first for
// renderers that never chose a layer; the game's own layers follow in the
// order the game draws them.

#include <array>
#include <cstdint>
#include <string_view>

namespace eng {

class SortingLayers {
 public:
  static constexpr std::array<std::string_view, 24> kNames = {
      "Default",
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
  static constexpr int kDefault = 0;

  static constexpr int Count() { return int(kNames.size()); }
  // Draw position of a layer (higher draws later); -1 for an unknown name.
  static int IndexOf(std::string_view name);
  // Like IndexOf, but an unknown name logs once per name and gives Default.
  static int Resolve(std::string_view name);
  // "" for an index out of range.
  static std::string_view NameOf(int index);
};

}  // namespace eng
