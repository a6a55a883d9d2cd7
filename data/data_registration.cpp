/*
 * Forwards to the two registration functions, asset sets first, then profiles.
 */
#include "data/data_registration.h"

#include "data/asset_sets.h"
#include "data/profiles.h"

namespace qv {

void RegisterDataTypes() {
  RegisterAssetSetTypes();
  RegisterProfileTypes();
}

}  // namespace qv
