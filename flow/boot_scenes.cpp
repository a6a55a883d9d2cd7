/*
 * Registers a builder for each named scene and holds the code that assembles the objects living
 * across scenes. The boot builder makes the UI root and the persistent manager object, wires the
 * callbacks that menus and HUD use to reach the managers, and adds GameManager last. The title,
 * play and ending builders then fill their own scenes when these are loaded. StartRunAtTitle is a
 * side entrance: it leaves behind a persistent request that polls until boot has completed and
 * then starts a run itself.
 */
#include "flow/boot_scenes.h"

#include "data/data_manager.h"
#include "data/game_settings.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "flow/data_loader.h"
#include "flow/game_controller.h"
#include "flow/game_director.h"
#include "flow/game_manager.h"
#include "flow/play_field.h"
#include "flow/replay_manager.h"
#include "flow/stage_resource_mgr.h"
#include "menus/my_standalone_input_module.h"
#include "menus/panel_virtual_button.h"
#include "menus/run_panels.h"
#include "menus/title_panels_builder.h"
#include "menus/touch_controls_builder.h"
#include "presentation/background_scene.h"
#include "presentation/ed_controller.h"
#include "presentation/hud_links.h"
#include "presentation/loading_panels.h"
#include "presentation/panel_play.h"
#include "presentation/sound_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"
#include "stg/game_input.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/time_controller.h"

namespace qv {

namespace {

constexpr const char* kTitleMusicTemplate = "Prefabs/Sound/TitleBGM";

// Update waits for the manager and starts the run once; LateUpdate then keeps the requested shot
// key and power in place. The fields are filled in after AddComponent and first read in Update.
class StartRunAtTitleRequest : public eng::Behaviour {
 public:
  PlayerCharacter character = PlayerCharacter::Velda;
  std::int32_t power = 0;
  bool holdShot = false;
  std::int32_t stage = 1;

 protected:
  void Update() override {
    if (started_) return;
    GameManager* manager = GameManager::PeekInstance();
    // Polled on each Update, since the request may exist before the manager does, or while it is
    // still booting.
    if (!manager || !manager->IsBootComplete()) return;
    // Rank, practice flag, start stage and character are written before StartGame, the same order
    // the title menu keeps.
    GameContext::gameRank = stage == StageIds::Extra ? GameRank::Extra : GameRank::Normal;
    GameContext::isPracticeMode = false;
    GameContext::startStage = stage;
    PlayerStatus::character = character;
    manager->StartGame();
    started_ = true;
    // With nothing to hold, the component's work ends here. Otherwise it stays, because LateUpdate
    // has to reapply the values each frame, also in later runs.
    if (power <= 0 && !holdShot) eng::Destroy(this);
  }
  // After the touch controls' own writes, so the next step latches it.
  void LateUpdate() override {
    if (!started_) return;
    if (holdShot) VirtualButtonState::virtualKeyShoot = true;
    // The plane is looked up anew each frame and may be null between runs or while none has
    // spawned. AddPower takes a difference: with a target of 300 and a status of 280 it gets 20,
    // and with a status of 310 it gets -10.
    MyPlaneObject* plane = GameContext::player.Get();
    // Through the status, so the HUD shows the held power too.
    if (power > 0 && plane && plane->IsAlive() && PlayerStatus::power != power)
      PlayerStatus::AddPower(power - PlayerStatus::power);
  }

 private:
  bool started_ = false;
};

// The callbacks look their manager up when called instead of capturing a pointer, so they can be
// installed before GameManager is added. Without a manager the high score reads 0, the extra stage
// counts as locked, and start requests do nothing.
void WireHudLinks() {
  HudLinks::highScore = [](PlayerCharacter c, GameRank r) -> std::int64_t {
    DataManager* data = DataManager::PeekInstance();
    return data ? data->GetPlayerSaveStore().GetHighScore(c, r) : 0;
  };
  HudLinks::pauseOnFocusLoss = [] { return GameSettings::pauseOnFocusLoss; };
  // The title writes the run's rank, stage and character before it asks.
  Qvn_Panel_MainMenu::startGame = [] {
    if (GameManager* manager = GameManager::PeekInstance()) manager->StartGame();
  };
  // The browser writes the start stage before it asks.
  Qvn_Panel_MainMenu::startReplay = [](const std::string& fileName) {
    if (GameManager* manager = GameManager::PeekInstance()) manager->StartReplay(fileName);
  };
  Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = [] {
    DataManager* data = DataManager::PeekInstance();
    return data && data->GetPlayerSaveStore().IsAnyExtraStageUnlocked();
  };
  // Leaves the way closing the window does, so the quit save runs first.
  Qvn_Panel_MainMenu::quitGame = [] { eng::Application::Quit(); };
}

}  // namespace

// The title panels and touch controls are switched off as soon as they are built, so they stay
// hidden until something activates them. Both builders may return null, which is checked first.
UIRoot BootScenes::BuildUI() {
  return BuildUIRoot([](UIRoot& ui) {
    InstallMenuInputModule(ui);
    if (Qvn_Panel_MainMenu* title = BuildTitlePanels(ui.titleLayer)) title->GetGameObject()->SetActive(false);
    BuildScoreSavePanel(ui.saveLayer);
    // Every way into the panel saves the run's recording under the typed
    // name: the in-game menus' "Save Replay & Quit" as well as the end of the run.
    BuildReplaySavePanel(ui.saveLayer)->saver = [](int slot, const std::string& name) {
      return ReplayManager::GetInstance().SaveReplay(slot, name);
    };
    if (Panel_VirtualButton* touch = BuildTouchControls(ui.touchLayer)) touch->GetGameObject()->SetActive(false);
    eng::DontDestroyOnLoad(ui.root);
  });
}

// Builds the UI before the managers and ends by wiring the links. It adds neither the loader nor
// GameManager, so a caller can still add components before StartBoot sets things going.
eng::GameObject* BootScenes::BuildPersistentObject() {
  BuildUI();
  eng::GameObject* go = eng::GameObject::Create("GameManager");
  eng::DontDestroyOnLoad(go);
  go->AddComponent<StageResourceMgr>();
  go->AddComponent<GameDirector>();
  go->AddComponent<TimeController>();
  go->AddComponent<SoundMgr>();
  go->AddComponent<DataManager>();
  WireHudLinks();
  return go;
}

void BootScenes::StartBoot(eng::GameObject* persistent) {
  // A loader already on the object is kept, including one of a derived class with its own
  // LoadRoutine. This check has to come before GameManager is added, because adding the manager
  // starts the boot.
  if (!persistent->GetComponent<DataLoader>()) persistent->AddComponent<DataLoader>();
  persistent->AddComponent<GameManager>();
}

void BootScenes::StartRunAtTitle(PlayerCharacter character, std::int32_t power, bool holdShot, std::int32_t stage) {
  eng::GameObject* go = eng::GameObject::Create("StartRunAtTitle");
  // The request must survive the scene changes between boot, title and play, since it waits
  // through the first and keeps working in the last.
  eng::DontDestroyOnLoad(go);
  auto* request = go->AddComponent<StartRunAtTitleRequest>();
  request->character = character;
  request->power = power;
  request->holdShot = holdShot;
  request->stage = stage;
}

// Only stores the builders by name; nothing is built until a scene is loaded. Each lambda is free
// of captures, so the registrations depend on no object's lifetime.
void BootScenes::Register() {
  using eng::SceneManager;
  SceneManager::RegisterBuilder(kBoot, [](eng::Scene&) { StartBoot(BuildPersistentObject()); });
  SceneManager::RegisterBuilder(kMain, [](eng::Scene&) {
    eng::GameObject::Create("Title");
    // The title music, held back until boot has completed.
    if (auto tpl = eng::Resources::Load<eng::ObjectTemplate>(kTitleMusicTemplate)) tpl->Instantiate();
  });
  SceneManager::RegisterBuilder(kEmpty, [](eng::Scene&) {});
  SceneManager::RegisterBuilder(kGame, [](eng::Scene&) {
    // The play field comes first, because the background is built on the camera found below the
    // director's object.
    StageDirector* director = PlayField::Create(true);
    PlaySceneBackground::Build(director->GetGameObject()->GetComponentInChildren<eng::Camera>(true));
    eng::GameObject::Create("GameController")->AddComponent<GameController>();
    eng::GameObject* play = eng::GameObject::Create("Panel_Play");
    auto* panel = play->AddComponent<Panel_Play>();
    eng::GameObject* overlay = eng::GameObject::Create("PlayLoading");
    // The loading overlay hangs below the panel's object, so it goes when the panel's object is
    // destroyed, and the panel keeps a direct link to it.
    overlay->GetTransform()->SetParent(play->GetTransform(), false);
    panel->playLoading = overlay->AddComponent<PlayLoading>();
  });
  SceneManager::RegisterBuilder(kEnding, BuildEndingScene);
}

}  // namespace qv
