#pragma once
// Registers the barrage resource types (barrage profiles, stage data) and the
// bullet, laser and enemy component types by name for templates, and
// installs the force fields' stage-start hook.

namespace qv {

void RegisterBarrageTypes();

}  // namespace qv
