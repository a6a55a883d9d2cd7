#pragma once
// Hands the bombs the darkening mask they show through, and the star-field
// effects the live plane's buff. The boss fight's bars, music, shake and
// dialogs come with the play panel.

namespace qv {

void InstallPlayHooks();

}  // namespace qv
