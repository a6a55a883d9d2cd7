#pragma once
// The sorting layers, back to front. "Default" comes first for renderers
// that never chose a layer; the game hands in its own layers at start-up
// (SetLayers), in the order it draws them. The table is process-wide: set it
// before anything resolves a layer name.

#include <span>
#include <string_view>

namespace eng {

class SortingLayers {
 public:
  static constexpr int kDefault = 0;

  // "Default", then these in order; replaces the layers handed in before.
  static void SetLayers(std::span<const std::string_view> layers);

  static int Count();
  // Draw position of a layer (higher draws later); -1 for an unknown name.
  static int IndexOf(std::string_view name);
  // Like IndexOf, but an unknown name logs once per name and gives Default.
  static int Resolve(std::string_view name);
  // "" for an index out of range.
  static std::string_view NameOf(int index);
};

}  // namespace eng
