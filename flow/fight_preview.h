#pragma once
// Development switch: a stand-in for stage 1's boss once a run plays, so the
// dialog, the boss bars, the banner and the marker can be seen and shot
// before the stage brings its own boss. With `skipDialog` the on-screen Ctrl
// is held through the dialog and the first attack is shot down at once,
// which brings the spell card banner up.

namespace qv {

void StartFightPreview(bool skipDialog);

}  // namespace qv
