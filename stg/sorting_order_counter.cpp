#include "stg/sorting_order_counter.h"

#include <limits>

namespace qv {

std::map<std::string, std::int32_t, std::less<>>& SortingOrderCounter::Orders() {
  static std::map<std::string, std::int32_t, std::less<>> orders;
  return orders;
}

std::int32_t SortingOrderCounter::NextOrder(std::string_view layer) {
  if (layer.empty()) return 0;
  auto& orders = Orders();
  auto it = orders.find(layer);
  if (it == orders.end()) {
    orders.emplace(std::string(layer), kStartValue);
    return kStartValue;
  }
  // Stops at the top instead of wrapping (2^31 spawns on one layer between resets).
  if (it->second < std::numeric_limits<std::int32_t>::max()) ++it->second;
  return it->second;
}

void SortingOrderCounter::ResetAll() {
  for (auto& [name, order] : Orders()) order = kStartValue;
}

}  // namespace qv
