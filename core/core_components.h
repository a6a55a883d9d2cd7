#pragma once
// Registers the framework layer's components for object templates and data
// scenes. Called at start-up; calling again is harmless.

namespace qv {
void RegisterCoreComponentTypes();
}  // namespace qv
