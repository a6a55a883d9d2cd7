/*
 * Opens the ending scene directly and drives its controller from a persistent helper object. The
 * helper waits until EDController exists, starts the character's ending once, and latches menu
 * input each frame, adding its own Z presses until the wanted page is reached.
 */
#include "flow/ending_preview.h"

#include "data/profiles.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "flow/boot_scenes.h"
#include "presentation/ed_controller.h"
#include "stg/menu_input.h"

namespace qv {

namespace {

class EndingPreview : public eng::Behaviour {
 public:
  PlayerCharacter character = PlayerCharacter::Velda;
  int page = 0;

 protected:
  void Update() override {
    EDController* ed = EDController::GetInstance();
    if (!ed) return;
    if (!started_) {
      // Set before the profile is loaded, so a failed load is reported and quits once and is not
      // tried again on the next frame.
      started_ = true;
      auto profile = eng::Resources::Load<EDProfile>(EDProfileLocator::GetResourcePath(character));
      if (!profile) {
        eng::Log::Error("EndingPreview: no ending for this character; nothing to show");
        eng::Application::Quit();
        return;
      }
      ed->PlayED(profile, [] { eng::Application::Quit(); });
    }
    // The real input is latched first; the forced Z state then overwrites it. press_ flips each
    // frame, giving down, up, down, because a key held steadily would count as a single press.
    MenuInput::Latch();
    // Through the lines before the page asked for: Z every other frame
    // completes a line, then goes on.
    if (ed->PageIndex() < page && ed->State() != EDController::EDState::WaitEnd) {
      press_ = !press_;
      MenuInput::keyZ.Latch(press_);
    }
  }

 private:
  bool started_ = false;
  bool press_ = false;
};

}  // namespace

void StartEndingPreview(PlayerCharacter character, int page) {
  RegisterProfileTypes();
  eng::SceneManager::LoadScene(BootScenes::kEnding);
  eng::GameObject* go = eng::GameObject::Create("EndingPreview");
  // Keeps the helper alive through the scene load requested above.
  eng::DontDestroyOnLoad(go);
  auto* preview = go->AddComponent<EndingPreview>();
  preview->character = character;
  preview->page = page;
}

}  // namespace qv
