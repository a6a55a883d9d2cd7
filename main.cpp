// Quorvane entry point: `quorvane` opens the window; `quorvane --headless
// --frames N` runs N frames without one and exits; `--screenshot FILE.png`
// saves the last frame drawn before exit (with --frames); `--preview-barrage
// PATH` plays a barrage profile's root emitters on a bare play field
// (`--preview-erase-at N` erases its bullets at stage frame N);
// `--preview-stage PATH` plays a stage data asset's waves with a plane that does
// not die; `--stage-test PATH` (`--stage-test-frame N`) opens the stage-test
// tools on it; `--debug-overlay` adds the frame-rate window and label. Without a
// preview the game boots to the title; `--start-run` then starts a Normal run
// of the first character from stage 1 (`--invincible`: no game over; `--start-character NAME`,
// `--start-power N` and `--hold-shot` choose the plane, hold its power and keep it firing).
// `--fight-preview` (with `--start-run`) brings a stand-in boss with its
// dialog, bars and banner; `--fight-preview-skip` skips to its spell card.
// `--ending-preview NAME` (`--ending-page N`) shows a character's ending alone.
// `--keyboard` plays with the keyboard scheme instead of the on-screen controls
// (fixed for the whole process).

#include <malloc.h>

#include <cstdio>

#include "core/visual_debugger.h"
#include "engine/app.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "flow/barrage_preview.h"
#include "flow/boot_scenes.h"
#include "flow/ending_preview.h"
#include "flow/fight_preview.h"
#include "flow/game_main.h"
#include "flow/game_registration.h"
#include "flow/launch_options.h"
#include "flow/stage_preview.h"
#include "flow/stage_test_scene.h"
#include "menus/title_preview.h"
#include "stg/game_context_plane.h"
#include "stg/game_types.h"

int main(int argc, char** argv) {
  // Pictures are decoded on the loader threads and freed once uploaded; with
  // the default sliding threshold their blocks stay in those threads' arenas.
  // Big blocks get mappings of their own, which go back to the system.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  qv::LaunchOptions o;
  const qv::LaunchParse parsed = qv::ParseLaunchOptions(argc, argv, o);
  if (parsed.outcome == qv::LaunchParse::Outcome::Help) {
    std::fputs(parsed.message.c_str(), stdout);
    return parsed.ExitCode();
  }
  if (parsed.outcome == qv::LaunchParse::Outcome::Error) {
    std::fprintf(stderr, "quorvane: %s\n", parsed.message.c_str());
    return parsed.ExitCode();
  }
  eng::AppConfig config;
  qv::GameMain::Install(config);
  config.headless = o.headless;
  // The same flags give the same frames on a busy machine and an idle one.
  config.headlessWaitsForWork = o.headless;
  if (o.windowWidth) config.width = *o.windowWidth;
  if (o.windowHeight) config.height = *o.windowHeight;
  // Development switch: misses still cost lives, but the run never ends in a game over.
  if (o.invincible) qv::GameContext::debugInvincible = true;
  if (o.keyboard) qv::InputSettings::inputSource = qv::InputSourceType::Keyboard;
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
  if (!o.previewBarrage.empty()) {
    if (!qv::StartBarragePreview(o.previewBarrage, config.headless, o.previewEraseAt)) {
      eng::Engine::Shutdown();
      return 1;
    }
  } else if (!o.previewStage.empty()) {
    if (!qv::StartStagePreview(o.previewStage, o.previewCharacter, o.previewPower)) {
      qv::StopStagePreview();
      eng::Engine::Shutdown();
      return 1;
    }
  } else if (!o.stageTest.empty()) {
    if (!qv::StartStageTest(o.stageTest, o.stageTestFrame)) {
      eng::Engine::Shutdown();
      return 1;
    }
  } else if (o.endingPreview) {
    qv::StartEndingPreview(*o.endingPreview, o.endingPage);
  } else if (o.titlePreview) {
    // The title stands alone: the boot scene would bring a second panel manager.
    qv::StartTitlePreview(o.titleStep);
  } else {
    eng::SceneManager::LoadScene(qv::BootScenes::kBoot);
    if (o.startRun) qv::BootScenes::StartRunAtTitle(o.startCharacter, o.startPower, o.holdShot, o.startStage);
    if (o.fightPreview > 0) qv::StartFightPreview(o.fightPreview == 2);
  }
  if (o.debugOverlay) {
    qv::VisualDebugger* overlay = qv::VisualDebugger::GetInstance();
    eng::GameObject::Create("FPS")->AddComponent<qv::FPS>();
    if (overlay && o.debugPage >= 0) overlay->ShowPage(static_cast<qv::DebugTab>(o.debugPage));
  }
  int rc = 0;
  const long frames = o.frames.value_or(-1);
  if (!o.screenshot.empty()) {
    rc = eng::Engine::Run(frames - 1);
    eng::Renderer::Instance().RequestScreenshot(o.screenshot);
    eng::Engine::RunFrame();
  } else {
    rc = eng::Engine::Run(frames);
  }
  qv::StopBarragePreview();
  qv::StopStagePreview();
  eng::Engine::Shutdown();
  return rc;
}
