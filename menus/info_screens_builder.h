#pragma once
// Builds the title's two reading screens under the title panel: the records
// screen (name and difficulty bar, statistics, ten rows of scores or spell
// cards) and the manual (six tabs, one page each). Both are opaque over the
// title and leave by cancel; on the touch scheme they show a Back control,
// and the records screen its arrows and page switch, where the keyboard has
// keys. Each returns its screen inactive.

namespace eng {
class GameObject;
}

namespace qv {

class Qvn_ManualMenuCtrl;
class Qvn_PlayerDataMenuCtrl;

Qvn_PlayerDataMenuCtrl* BuildPlayerDataMenu(eng::GameObject* titlePanel);
Qvn_ManualMenuCtrl* BuildManualMenu(eng::GameObject* titlePanel);

}  // namespace qv
