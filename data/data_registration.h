#pragma once
// Registers the stored and authored record types: asset sets and the small
// configuration profiles.

namespace qv {

void RegisterDataTypes();

}  // namespace qv
