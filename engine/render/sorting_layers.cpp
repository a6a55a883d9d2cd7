#include "engine/render/sorting_layers.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"

namespace eng {

namespace {

// Names are kept as strings that never move once the table is set, so the
// views NameOf hands out stay valid until the next SetLayers.
std::vector<std::string>& Names() {
  static std::vector<std::string> names{"Default"};
  return names;
}

}  // namespace

void SortingLayers::SetLayers(std::span<const std::string_view> layers) {
  std::vector<std::string>& names = Names();
  names.assign(1, "Default");
  for (std::string_view layer : layers) names.emplace_back(layer);
}

int SortingLayers::Count() { return int(Names().size()); }

int SortingLayers::IndexOf(std::string_view name) {
  const std::vector<std::string>& names = Names();
  for (int i = 0; i < int(names.size()); ++i) {
    if (names[std::size_t(i)] == name) return i;
  }
  return -1;
}

int SortingLayers::Resolve(std::string_view name) {
  int i = IndexOf(name);
  if (i >= 0) return i;
  static std::mutex mutex;
  static std::set<std::string, std::less<>> warned;
  std::lock_guard lock(mutex);
  if (warned.emplace(name).second) {
    Log::Warn("SortingLayers: unknown sorting layer \"{0}\"; drawing on Default", name);
  }
  return kDefault;
}

std::string_view SortingLayers::NameOf(int index) {
  if (index < 0 || index >= Count()) return {};
  return Names()[std::size_t(index)];
}

}  // namespace eng
