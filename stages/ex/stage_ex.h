#pragma once
// The Extra stage: registers its custom bullets and its background script.

namespace qv {

void RegisterStageExTypes();

}  // namespace qv
