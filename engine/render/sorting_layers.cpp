#include "engine/render/sorting_layers.h"

#include "engine/log.h"

#include <mutex>
#include <set>
#include <string>

namespace eng {

int SortingLayers::IndexOf(std::string_view name) {
  for (int i = 0; i < Count(); ++i) {
    if (kNames[std::size_t(i)] == name) return i;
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
  return kNames[std::size_t(index)];
}

}  // namespace eng
