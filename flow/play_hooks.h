#pragma once
// Hands the play field's lower layers what they show through: spell card
// titles from the catalog, the bombs' darkening mask, and the boss fight's
// shake, music and post-battle task. Bars, banner and dialogs stay with
// their panels.

namespace qv {

void InstallPlayHooks();

}  // namespace qv
