#pragma once
// Registers the sound, magic circle and background framework types by name
// for templates. The stages' own background scripts and scenes register with
// their stage.

namespace qv {

void RegisterPresentationTypes();

}  // namespace qv
