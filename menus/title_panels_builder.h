#pragma once
// Builds the title screen into the UI root's title layer: the logo, the
// column of eight buttons with the select cursor, the difficulty menus, the
// character carousel with its swipe area and OK button, the practice stage
// choice, and the black mask of the fade. Each screen's buttons navigate only among themselves; on the
// touch scheme the difficulty and character screens also show a Back control
// and the carousel its < and > arrows. Call from BuildUIRoot's fill so the
// panel manager registers it.

#include <memory>

namespace eng {
class GameObject;
class Image;
class SpriteSheet;
}  // namespace eng

namespace qv {

class Qvn_Panel_MainMenu;

Qvn_Panel_MainMenu* BuildTitlePanels(eng::GameObject* titleLayer);

// The small button face of the menu sheet (a flat panel without the sheet),
// a pointer target.
eng::Image* SmallButtonImage(eng::GameObject* go, const std::shared_ptr<eng::SpriteSheet>& menus);
// The touch scheme's Back at the bottom left: posts cancel to the selected
// control, as X does, and never takes the selection itself.
void BackControl(eng::GameObject* holder, const std::shared_ptr<eng::SpriteSheet>& menus);

}  // namespace qv
