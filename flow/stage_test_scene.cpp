/*
 * Assembles a scene for testing one stage data asset from a chosen frame: loader, director, field,
 * plane, a target enemy, controller and info panel. StartStageTest only puts the parts together; a
 * launcher polls the loader and starts the runner once loading is done. The director needs no
 * outside driver, since it ticks itself from FixedUpdate.
 */
#include "flow/stage_test_scene.h"

#include <limits>
#include <memory>

#include "barrage/enemy_object_cs.h"
#include "barrage/stage_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_registration.h"
#include "flow/play_field.h"
#include "flow/stage_preview.h"
#include "presentation/background_scene.h"
#include "presentation/sound_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_input.h"

namespace qv {

namespace {

constexpr const char* kPlacedEnemyTemplate = "Prefabs/Enemy/enemy_fairy";

// Starts the runner once the scene's loader is done, then goes.
class StageTestLauncher : public eng::Behaviour {
 public:
  eng::Ref<BEStageTest> test;
  std::int32_t frame = 0;

 protected:
  void Update() override {
    StageTestLoading* loader = eng::FindObjectOfType<StageTestLoading>();
    // With no loader in the scene there is nothing to wait for, and the test starts at once.
    if (loader && !loader->IsTestLoadFinished()) return;
    if (BEStageTest* t = test.Get()) t->StartTest(frame);
    // The launcher goes even if the runner has vanished, so StartTest is called at most once.
    eng::Destroy(GetGameObject());
  }
};

// A target that stays put until shot down.
void PlaceEnemy(StageDirector* director) {
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>(kPlacedEnemyTemplate);
  eng::GameObject* go =
      tpl ? tpl->Instantiate({-96.0f, 150.0f, 0.0f}, eng::Quat(1, 0, 0, 0), director->enemyHolder.Get()) : nullptr;
  auto* enemy = go ? go->GetComponent<EnemyObject_CS>() : nullptr;
  // Reached when the template, the instance or its enemy component is missing. The test then goes
  // on without a target.
  if (!enemy) {
    eng::Log::Warn("Stage test: no placed enemy from \"{0}\"", kPlacedEnemyTemplate);
    return;
  }
  // The largest 32-bit value, so that its 400 hit points run out long before its life time.
  enemy->lifeTime = std::numeric_limits<std::int32_t>::max();
  enemy->SetMaxHP(400);
}

// data must not be null, as the music name is read without a check; StartStageTest returns earlier
// when the load failed.
void BuildInfoPanel(const std::shared_ptr<const StageData>& data) {
  eng::GameObject* root = eng::GameObject::CreateWithTransform<eng::RectTransform>("StageTestUI");
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->SetRenderMode(eng::RenderMode::ScreenSpaceOverlay);
  // A high order draws this panel over canvases with a lower one.
  canvas->sortingOrder = 1000;
  root->AddComponent<eng::CanvasScaler>()->referenceResolution = {1080.0f, 1920.0f};

  // The column sits at the top left; the align tool spreads the labels down it.
  eng::RectTransform* column =
      MakeUIRect("BEPanel_Info", root, {40.0f, -40.0f}, {420.0f, 300.0f}, {0.0f, 1.0f}, {0.0f, 1.0f});
  auto* info = column->GetGameObject()->AddComponent<BEPanel_Info>();
  // The offset is half the size, 210 of 420 and 150 of 300, because this rectangle is placed by
  // its centre. It thus covers the column exactly, while the column itself is placed by its top
  // left corner.
  eng::GameObject* labels =
      MakeUIRect("Labels", column->GetGameObject(), {210.0f, -150.0f}, {420.0f, 300.0f}, {0.0f, 1.0f}, {0.5f, 0.5f})
          ->GetGameObject();
  // Each label starts at the same spot, {0, 0}; the align tool below moves them apart.
  auto label = [&](const char* name) {
    return eng::Ref<eng::Text>(MakeUIText(name, labels, {0.0f, 0.0f}, {420.0f, 44.0f}, "", 34.0f,
                                          eng::TextAnchor::MiddleLeft, {1.0f, 1.0f, 0.6f, 1.0f}));
  };
  info->lb_frameCount = label("lb_frameCount");
  info->lb_mousePos = label("lb_mousePos");
  info->lb_emitterCount = label("lb_emitterCount");
  info->lb_bulletCount = label("lb_bulletCount");
  info->lb_effectCount = label("lb_effectCount");
  info->lb_itemCount = label("lb_itemCount");
  auto* align = labels->AddComponent<ObjectAlignTool>();
  align->size = -250.0f;  // top to bottom
  // Called once all six labels exist, so that none is left out of the spacing.
  align->Align(ObjectAlignTool::Axis::Y);

  // Press A: samples of the stage's music in the log.
  if (!data->bgmName.empty())
    labels->AddComponent<AudioTest>()->clip =
        eng::Resources::Load<eng::AudioClip>(SoundMgr::GetMusicPath(data->bgmName));
}

}  // namespace

// Input is latched before the tick, so the whole step, including the replay manager that Tick
// calls first, works from the same keys.
void BEStageDirector::FixedUpdate() {
  GameInput::Latch();
  Tick();
}

bool StartStageTest(const std::string& path, std::int32_t frame) {
  RegisterGameTypes();
  auto data = eng::Resources::Load<StageData>(path);
  // Checked before any object is created, so a bad path leaves the scene as it was.
  if (!data) {
    eng::Log::Error("Stage test: \"{0}\" is no stage data", path);
    return false;
  }
  eng::GameObject* loaderGo = eng::GameObject::Create("BEDataLoader");
  loaderGo->AddComponent<SoundMgr>();
  loaderGo->AddComponent<BEDataLoader>();

  eng::GameObject* root = eng::GameObject::Create("BEStageDirector");
  auto* director = root->AddComponent<BEStageDirector>();
  // The holders come before PlaceEnemy, which parents its enemy to the director's enemyHolder.
  PlayField::AddHolders(director);
  // Has to precede the background, which is built with the camera found below root.
  PlayField::AddFieldCamera(director);
  PlaySceneBackground::Build(root->GetComponentInChildren<eng::Camera>(true));

  // Only placed here: unlike StartStagePreview, this function does not initialise or spawn the
  // plane.
  PlacePreviewPlane();
  PlaceEnemy(director);
  eng::GameObject::Create("BEGameController")->AddComponent<BEGameController>();

  auto* test = eng::GameObject::Create("BEStageTest")->AddComponent<BEStageTest>();
  test->stageData = data;
  auto* launcher = eng::GameObject::Create("StageTestLauncher")->AddComponent<StageTestLauncher>();
  // The runner and frame are filled in right after creation, before the launcher's first Update
  // can read them.
  launcher->test = test;
  launcher->frame = frame;
  BuildInfoPanel(data);
  eng::Log::Info("Stage test: \"{0}\" from frame {1}", path, frame);
  return true;
}

}  // namespace qv
