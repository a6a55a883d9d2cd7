// Quorvane entry point: `quorvane` opens the window; `quorvane --headless
// --frames N` runs N frames without one and exits; `--screenshot FILE.png`
// saves the last frame drawn before exit (with --frames); `--preview-barrage
// PATH` plays a barrage profile's root emitters on a bare play field
// (`--preview-erase-at N` erases its bullets at stage frame N);
// `--preview-stage PATH` plays a stage data asset's waves with a plane that does
// not die; `--debug-overlay` adds the frame-rate window and label. Without a
// preview the game boots to the title; `--start-run` then starts a Normal run
// of the first character from stage 1 (`--invincible`: no game over; `--start-character NAME`,
// `--start-power N` and `--hold-shot` choose the plane, hold its power and keep it firing).
// `--fight-preview` (with `--start-run`) brings a stand-in boss with its
// dialog, bars and banner; `--fight-preview-skip` skips to its spell card.
// `--keyboard` plays with the keyboard scheme instead of the on-screen controls
// (fixed for the whole process).

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/visual_debugger.h"
#include "engine/app.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "flow/game_main.h"
#include "flow/barrage_preview.h"
#include "flow/boot_scenes.h"
#include "flow/fight_preview.h"
#include "flow/game_registration.h"
#include "flow/stage_preview.h"
#include "menus/title_preview.h"
#include "stg/game_context.h"
#include "stg/game_types.h"

namespace {
// A character by its name; none (logged) for another name.
std::optional<qv::PlayerCharacter> CharacterNamed(const std::string& name) {
  const char* names[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  for (int c = 0; c < 4; ++c)
    if (name == names[c]) return static_cast<qv::PlayerCharacter>(c);
  eng::Log::Warn("Unknown character: {0}", name);
  return std::nullopt;
}
}  // namespace

int main(int argc, char** argv) {
  eng::AppConfig config;
  qv::GameMain::Install(config);
  long frames = -1;
  std::string screenshot;
  std::string preview;
  long eraseAt = 0;
  bool debugOverlay = false;
  bool startRun = false;
  qv::PlayerCharacter startCharacter = qv::PlayerCharacter::Velda;
  long startPower = 0;
  bool holdShot = false;
  int debugPage = -1;
  std::string previewStage;
  std::string previewCharacter;
  long previewPower = 4;
  bool titlePreview = false;
  int fightPreview = 0;
  int titleStep = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      config.headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--preview-barrage") == 0 && i + 1 < argc) {
      preview = argv[++i];
    } else if (std::strcmp(argv[i], "--preview-erase-at") == 0 && i + 1 < argc) {
      eraseAt = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--start-character") == 0 && i + 1 < argc) {
      startCharacter = CharacterNamed(argv[++i]).value_or(qv::PlayerCharacter::Velda);
    } else if (std::strcmp(argv[i], "--start-power") == 0 && i + 1 < argc) {
      startPower = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--hold-shot") == 0) {
      holdShot = true;
    } else if (std::strcmp(argv[i], "--start-run") == 0) {
      startRun = true;
    } else if (std::strcmp(argv[i], "--debug-overlay") == 0) {
      debugOverlay = true;
    } else if (std::strcmp(argv[i], "--debug-page") == 0 && i + 1 < argc) {
      // Development switch: open the overlay's detail window at page N (0..5).
      debugOverlay = true;
      debugPage = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--title-preview") == 0) {
      // Development switch: the title screen alone, with the touch controls
      // (`--title-step 1` opens the difficulty menu, 2 the character choice).
      titlePreview = true;
    } else if (std::strcmp(argv[i], "--title-step") == 0 && i + 1 < argc) {
      titleStep = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--window") == 0 && i + 2 < argc) {
      config.width = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
      config.height = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--invincible") == 0) {
      // Development switch: misses still cost lives, but the run never ends in a game over.
      qv::GameContext::debugInvincible = true;
    } else if (std::strcmp(argv[i], "--fight-preview") == 0) {
      fightPreview = 1;
    } else if (std::strcmp(argv[i], "--fight-preview-skip") == 0) {
      fightPreview = 2;
    } else if (std::strcmp(argv[i], "--keyboard") == 0) {
      qv::InputSettings::inputSource = qv::InputSourceType::Keyboard;
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--preview-stage") == 0 && i + 1 < argc) {
      previewStage = argv[++i];
    } else if (std::strcmp(argv[i], "--preview-character") == 0 && i + 1 < argc) {
      previewCharacter = argv[++i];
    } else if (std::strcmp(argv[i], "--preview-power") == 0 && i + 1 < argc) {
      previewPower = std::strtol(argv[++i], nullptr, 10);
    } else {
      eng::Log::Warn("Unknown argument: {0}", argv[i]);
    }
  }
  // One copy of the game per data folder: a second one would write over the
  // first one's saves.
  if (std::string why; !eng::Files::ClaimDataRoot(&why)) {
    eng::Log::Error("Quorvane: another copy of the game is using its data folder ({0}); exiting", why);
    return 1;
  }
  if (!eng::Engine::Init(config)) {
    eng::Log::Error("Quorvane: the platform could not start");
    return 1;
  }
  qv::RegisterGameTypes();
  // On the touch scheme the mouse is one finger, as on a phone.
  eng::Input::SetMouseAsTouch(qv::InputSettings::inputSource == qv::InputSourceType::VirtualButton);
  qv::BootScenes::Register();
  if (!preview.empty()) {
    if (!qv::StartBarragePreview(preview, config.headless, static_cast<int>(eraseAt))) {
      eng::Engine::Shutdown();
      return 1;
    }
  } else if (!previewStage.empty()) {
    const std::optional<qv::PlayerCharacter> character =
        previewCharacter.empty() ? std::nullopt : CharacterNamed(previewCharacter);
    if (!qv::StartStagePreview(previewStage, character, static_cast<std::int32_t>(previewPower))) {
      qv::StopStagePreview();
      eng::Engine::Shutdown();
      return 1;
    }
  } else {
    eng::SceneManager::LoadScene(qv::BootScenes::kBoot);
    if (startRun) qv::BootScenes::StartRunAtTitle(startCharacter, static_cast<std::int32_t>(startPower), holdShot);
    if (fightPreview > 0) qv::StartFightPreview(fightPreview == 2);
  }
  if (titlePreview) qv::StartTitlePreview(titleStep);
  if (debugOverlay) {
    qv::VisualDebugger* overlay = qv::VisualDebugger::GetInstance();
    eng::GameObject::Create("FPS")->AddComponent<qv::FPS>();
    if (overlay && debugPage >= 0 && debugPage <= 5) overlay->ShowPage(static_cast<qv::DebugTab>(debugPage));
  }
  int rc = 0;
  if (!screenshot.empty() && frames > 0) {
    rc = eng::Engine::Run(frames - 1);
    eng::Renderer::Instance().RequestScreenshot(screenshot);
    eng::Engine::RunFrame();
  } else {
    rc = eng::Engine::Run(frames);
  }
  qv::StopBarragePreview();
  qv::StopStagePreview();
  eng::Engine::Shutdown();
  return rc;
}
