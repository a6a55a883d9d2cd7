#pragma once
// Registers the play field's shared component types (hit shapes and boxes,
// the effect info) by name for templates.

namespace qv {

void RegisterStgTypes();

}  // namespace qv
