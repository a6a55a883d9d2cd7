#pragma once
// Builds the score-save and replay-save panels under the UI root's save
// layer, laid out on the 1080x1920 reference canvas over everything but the
// touch controls. Both are left hidden; the panel manager registers them.

namespace eng {
class GameObject;
}

namespace qv {

class Qvn_Panel_ScoreSave;
class Qvn_Panel_ReplaySave;

Qvn_Panel_ScoreSave* BuildScoreSavePanel(eng::GameObject* saveLayer);
Qvn_Panel_ReplaySave* BuildReplaySavePanel(eng::GameObject* saveLayer);

}  // namespace qv
