#pragma once
// Running draw order per sorting layer, so that later spawns draw on top.
// Reset at every stage start.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace qv {

class BaseObject;

class SortingOrderCounter {
 public:
  static constexpr std::int32_t kStartValue = -32768;

  // An empty layer name gives 0 and stores nothing; a new layer starts at
  // -32768, a known one counts up from its last order.
  static std::int32_t NextOrder(std::string_view layer);
  // The next order of the object's current sorting layer (built with the
  // object base).
  static std::int32_t NextOrderFor(const BaseObject* obj);
  // Every known layer back to the start value, so its next order is -32767.
  static void ResetAll();

 private:
  static std::map<std::string, std::int32_t, std::less<>>& Orders();
};

// The sorting layers the renderer set-up must provide, in this order.
inline constexpr std::array<std::string_view, 23> SortingLayerNames = {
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

}  // namespace qv
