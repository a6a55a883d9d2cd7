#pragma once
// Registers every effect kind and animation component by name for templates.

namespace qv {

void RegisterEffectsTypes();

}  // namespace qv
