#pragma once
// Builds the title screen into the UI root's title layer: the logo, the
// column of eight buttons with the select cursor, the difficulty menus, the
// character carousel with its swipe area and OK button, the practice stage
// choice, and the black mask of the fade. Each screen's buttons navigate only among themselves; on the
// touch scheme the difficulty and character screens also show a Back control
// and the carousel its < and > arrows. Call from BuildUIRoot's fill so the
// panel manager registers it.

namespace eng {
class GameObject;
}

namespace qv {

class Qvn_Panel_MainMenu;

Qvn_Panel_MainMenu* BuildTitlePanels(eng::GameObject* titleLayer);

}  // namespace qv
