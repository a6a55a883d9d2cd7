/*
 * Runs the finish hook at each poll that finds the store loaded, so waiters stop at the first
 * false.
 */
#include "data/async_data_store.h"

#include <algorithm>

namespace qv {

bool AsyncDataStore::KeepWaiting() {
  if (!IsLoaded()) return true;
  OnLoadFinished();
  return false;
}

void AsyncDataStore::ReportProgress(float value) const {
  if (progressCallback) progressCallback(std::clamp(value, 0.0f, 1.0f));
}

}  // namespace qv
