#pragma once
// Registers the player planes, options, shots, bombs, buffs, items and the
// boss framework's types by name for templates.

namespace qv {

void RegisterActorsTypes();

}  // namespace qv
