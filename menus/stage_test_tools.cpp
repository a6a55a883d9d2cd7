/*
 * Runs a stage's data from a chosen frame inside a test scene, along with small helpers for
 * spawning placed objects, showing counts, spacing children and probing audio. A run goes from
 * StartTest through the LoadStageAssets coroutine to StartStageAt, which starts the clock,
 * emitters, boss and title tasks, music and background. The loading_ and started_ flags keep a
 * second start out until StopTest has cleared the field. The runner and the panel both find the
 * clock through the running stage, so a scene whose stage is no StageTestClock cannot start or
 * stop a run.
 */
#include "menus/stage_test_tools.h"

#include <algorithm>
#include <string>

#include "actors/boss_common_base.h"
#include "barrage/barrage_compiler.h"
#include "barrage/emitter_factory.h"
#include "barrage/emitter_object_cs.h"
#include "barrage/stage_data.h"
#include "barrage/stage_flow_tasks.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "presentation/sound_mgr.h"
#include "stg/base_object.h"
#include "stg/enemy_object.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_published.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/sorting_order_counter.h"
#include "stg/stage_registry.h"

namespace qv {

namespace {

// The cast turns a running stage into its clock interface. It gives null both when no stage runs
// and when the running one does not implement StageTestClock, so callers test the result.
StageTestClock* SceneClock() { return dynamic_cast<StageTestClock*>(StageRegistry::Running()); }

// Initialize is skipped for an object that already had it, but Spawn is called each time.
void InitAndSpawn(BaseObject* object) {
  if (!object->IsInitialized()) object->Initialize();
  object->Spawn();
}

// Read from an inactive copy, so nothing of the boss wakes; empty when the
// template carries no boss.
std::string BossMusicOf(const TemplatePath& path) {
  if (path.empty()) return {};
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>(path);
  if (!tpl) return {};
  // The copy is parented under an inactive holder before anything is read from it. The name is
  // copied into a string first, because destroying the holder takes the copy and its boss
  // component with it.
  eng::GameObject* holder = eng::GameObject::Create("BossMusicProbe");
  holder->SetActive(false);
  eng::GameObject* copy = tpl->Instantiate(holder->GetTransform());
  std::string name;
  if (auto* boss = copy ? copy->GetComponent<BossCommonBase>() : nullptr) name = boss->m_BGMName;
  eng::DestroyImmediate(holder);
  return name;
}

std::shared_ptr<const eng::ObjectTemplate> LoadTemplate(const TemplatePath& path) {
  return path.empty() ? nullptr : eng::Resources::Load<eng::ObjectTemplate>(path);
}

void SetLabel(const eng::Ref<eng::Text>& label, std::string text) {
  if (eng::Text* t = label.Get()) t->SetText(std::move(text));
}

}  // namespace

// ---- scene start-up ----

void BEGameController::Start() { StartRoutine(WaitThenSpawn()); }

// The loader is looked up again each frame, so one that disappears while loading ends the wait
// instead of leaving a stale pointer. A scene without a loader spawns at once.
eng::Routine BEGameController::WaitThenSpawn() {
  for (;;) {
    StageTestLoading* loader = eng::FindObjectOfType<StageTestLoading>();
    if (!loader || loader->IsTestLoadFinished()) break;
    co_await eng::NextFrame{};
  }
  if (MyPlaneObject* plane = eng::FindObjectOfType<MyPlaneObject>()) InitAndSpawn(plane);
  BEStageTest::SpawnPlacedEnemies();
}

// ---- stage run ----

void BEStageTest::SpawnPlacedEnemies() {
  for (EnemyObject* enemy : eng::FindObjectsOfType<EnemyObject>()) InitAndSpawn(enemy);
}

// The frame is parked in frame_ because the start happens only after the asset coroutine finishes.
// That coroutine calls back through a Ref, so a runner destroyed during loading is not touched.
void BEStageTest::StartTest(std::int32_t frame) {
  if (!stageData || loading_ || started_) return;
  PlayerStatus::ResetForNewRun();
  loading_ = true;
  frame_ = frame;
  eng::Ref<BEStageTest> self(this);
  StartRoutine(LoadStageAssets([self] {
    if (BEStageTest* t = self.Get()) t->RestartAtFrame();
  }));
}

void BEStageTest::RestartAtFrame() {
  // Cleared before the start is tried, so a refused start does not leave the runner counted as
  // loading and deaf to the next StartTest.
  loading_ = false;
  StartStageAt(frame_);
}

eng::Routine BEStageTest::LoadStageAssets(std::function<void()> done) {
  // This shared copy keeps the data alive across the waits below, even if stageData is replaced or
  // reset meanwhile.
  std::shared_ptr<const StageData> data = stageData;
  if (SoundMgr* sound = SoundMgr::GetInstance()) co_await sound->PreloadBGM(BGMChannel::Stage, data->bgmName);
  if (const std::string bossMusic = BossMusicOf(data->finalBoss.templatePath); !bossMusic.empty())
    if (SoundMgr* sound = SoundMgr::GetInstance()) co_await sound->PreloadBGM(BGMChannel::Boss, bossMusic);
  // Without a background scene there is nothing more to wait for. Both ways out of the coroutine
  // call done, since the stage starts only from there.
  if (data->bgSceneName.empty()) {
    done();
    co_return;
  }
  // A scene without a background manager starts without its background.
  while (BackgroundManager::GetInstance() && !BackgroundManager::GetInstance()->IsIdle()) co_await eng::NextFrame{};
  if (BackgroundManager* manager = BackgroundManager::GetInstance()) {
    // The flag is shared with the callback, which may fire after this coroutine has gone. The wait
    // after it also ends if the manager disappears, as the callback might then never come.
    auto loaded = std::make_shared<bool>(false);
    manager->LoadBackgroundScene(data->bgSceneName, [loaded] { *loaded = true; });
    while (!*loaded && BackgroundManager::GetInstance()) co_await eng::NextFrame{};
  } else {
    eng::Log::Warn("BEStageTest: no background manager; \"{0}\" is not loaded", data->bgSceneName);
  }
  done();
}

void BEStageTest::StartStageAt(std::int32_t frame) {
  // The data may have been taken away while its assets loaded.
  if (started_ || !stageData) return;
  // The clock is checked before started_ is set, so a failed start leaves the runner free to try
  // again.
  StageTestClock* clock = SceneClock();
  if (!clock) {
    eng::Log::Error("BEStageTest: the scene's stage director is no test director; the stage is not started");
    return;
  }
  started_ = true;
  startedEmitters_ = 0;
  const StageData& data = *stageData;
  clock->StartTestFrameCount(frame);

  BarrageCompiler* compiler = GameContext::barrageCompiler;
  EmitterFactory* factory = GameContext::emitterFactory;
  // A missing compiler or factory skips the emitters altogether, while bosses, title and music
  // still start.
  for (std::size_t i = 0; compiler && factory && i < data.stageProfiles.size(); ++i) {
    std::shared_ptr<BarrageProfile> profile = data.stageProfiles[i].Get();
    std::shared_ptr<const BarrageTemplate> barrage = profile ? compiler->CompileEx(profile, false) : nullptr;
    if (!barrage) {
      eng::Log::Error("BEStageTest: stageProfiles[{0}] \"{1}\" did not load", i, data.stageProfiles[i].Path());
      // A failed profile is passed over but still uses up its index, so later profiles keep their
      // group ids.
      continue;
    }
    for (const EmitterTemplate* root : barrage->rootEmitters) {
      if (!root->enable) continue;
      EmitterObject_CS* emitter = factory->AcquireStageEmitter();
      if (!emitter) continue;
      // Group ids count from 1 by profile position: stageProfiles[0] gives group 1 and
      // stageProfiles[2] gives group 3, and the root emitters of one profile share their id.
      emitter->SetGroupId(static_cast<std::int32_t>(i + 1));
      emitter->startOffset = data.stageEmitterStartOffset;
      emitter->Setup(barrage->Share(root), root->posX, root->posY, true);
      emitter->Spawn();
      // Moving to the start frame follows Spawn and is needed only for a start past the beginning.
      if (frame > 0) emitter->SetFrameTime(frame);
      ++startedEmitters_;
    }
  }

  // A boss needs both its body and its barrage template; with either missing, no task is made. The
  // last spell is attached before Start, and only the final boss call passes one.
  auto startBoss = [frame](const StageBossInfo& boss, bool final, const StageBossLSCInfo* lastSpell) {
    auto body = LoadTemplate(boss.templatePath);
    auto lifes = LoadTemplate(boss.barrageTemplate);
    if (!body || !lifes) return;
    auto task = LogicTask::Create<BossSpawnTask>(body, lifes, boss.startFrame, final);
    if (lastSpell && lastSpell->IsSet())
      task->SetLastSpell(LoadTemplate(lastSpell->templatePath), LoadTemplate(lastSpell->barrageTemplate));
    task->Start();
    if (frame > 0) task->SetFrame(frame);
  };
  startBoss(data.midBoss, false, nullptr);
  startBoss(data.finalBoss, true, &data.lscBoss);

  if (auto title = LoadTemplate(data.stageTitle.templatePath)) {
    auto task = LogicTask::Create<DelayedTemplateSpawnTask>(title, data.stageTitle.startFrame);
    task->Start();
    if (frame > 0) task->SetFrame(frame);
  }

  if (SoundMgr* sound = SoundMgr::GetInstance(); sound && !data.bgmName.empty()) {
    // The music position is the frame at 60 frames per second, so frame 600 starts the track 10
    // seconds in.
    sound->PlayBGM(BGMChannel::Stage, data.bgmName, false, static_cast<float>(frame) / 60.0f);
    sound->EnableFrameSync(BGMChannel::Stage);
  }
  if (ScreenAreaMark* area = ScreenAreaMark::GetInstance()) area->Hide();
  if (BackgroundMask* mask = BackgroundMask::GetInstance()) {
    mask->ShowFull();
    mask->FadeOut(3.0f);
  }
  if (BgCtrlBase* background = GameContext::backgroundScript.Get()) background->StartBackground(frame);
}

void BEStageTest::StopTest() {
  StageTestClock* clock = SceneClock();
  if (!clock) return;
  // The objects are released and the tasks stopped before the counters are reset, so numbering
  // restarts on a cleared field and the next run begins from the same values.
  if (ObjController* objects = StageRegistry::Objects()) {
    objects->ReleaseAllEmitters();
    objects->ReleaseAllBullets();
    objects->ReleaseAllEffects();
    objects->ReleaseAllEnemies();
    objects->ReleaseAllItems();
  }
  if (LogicObjController* tasks = StageRegistry::LogicTasks()) tasks->StopAll();
  clock->StopTestFrameCount();
  SortingOrderCounter::ResetAll();
  ObjectIdGenerator::Reset();
  if (BackgroundMask* mask = BackgroundMask::GetInstance()) mask->HideNow();
  if (ScreenAreaMark* area = ScreenAreaMark::GetInstance()) area->Show();
  // This does not wait for the unload. A following StartTest does, by waiting until the manager is
  // idle before it loads a scene.
  if (BackgroundManager* manager = BackgroundManager::GetInstance()) manager->UnloadBackgroundScene(nullptr);
  if (SoundMgr* sound = SoundMgr::GetInstance()) sound->StopAllBGM(false);
  // StartTest and StartStageAt both refuse while this is set, so it must be cleared for another
  // run.
  started_ = false;
}

// ---- info panel ----

void BEPanel_Info::Update() {
  StageRegistry* stage = StageRegistry::Running();
  StageTestClock* clock = SceneClock();
  // With no running stage the labels keep their last text. A running stage without a test clock
  // shows frame 0.
  if (!stage) return;
  const ObjController& objects = stage->objController;
  SetLabel(lb_frameCount, "frame: " + std::to_string(clock ? clock->TestFrame() : 0));
  SetLabel(lb_mousePos, "pos: " + GetMousePosText());
  SetLabel(lb_emitterCount, "emitter: " + std::to_string(objects.GetEmitterCount()));
  SetLabel(lb_bulletCount, "bullet: " + std::to_string(objects.GetTotalBulletCount()));
  SetLabel(lb_effectCount, "effect: " + std::to_string(objects.GetEffectCount()));
  SetLabel(lb_itemCount, "item: " + std::to_string(objects.GetItemCount()));
}

// ---- alignment ----

void ObjectAlignTool::Align(Axis axis) {
  // Other values can arrive by a cast from an integer and would otherwise be treated as Y below.
  if (axis != Axis::X && axis != Axis::Y) return;
  eng::Transform* t = GetTransform();
  const int n = t->GetChildCount();
  // The first child lands on -size/2 and the last on +size/2: three children over a size of 4 go
  // to -2, 0 and 2. The other coordinates stay as they were.
  for (int i = 0; i < n; ++i) {
    eng::Transform* child = t->GetChild(i);
    // One child has no spacing to spread over: it goes to the middle.
    const float at = n == 1 ? 0.0f : -size / 2.0f + static_cast<float>(i) * size / static_cast<float>(n - 1);
    eng::Vec3 p = child->GetLocalPosition();
    (axis == Axis::X ? p.x : p.y) = at;
    child->SetLocalPosition(p);
  }
}

// ---- audio probe ----

std::vector<float> AudioTest::ReadAll(const std::shared_ptr<const eng::AudioClip>& clip) {
  std::vector<float> out;
  if (!clip || clip->Channels() <= 0 || clip->Samples() <= 0) return out;
  std::unique_ptr<eng::ClipReader> reader = eng::ClipReader::Open(clip);
  if (!reader) return out;
  const int channels = clip->Channels();
  out.reserve(static_cast<std::size_t>(clip->Samples()) * static_cast<std::size_t>(channels));
  constexpr int kChunk = 4096;
  // Read counts sample frames while the buffer holds single values, so a stereo chunk needs 4096 *
  // 2 = 8192 entries, and got * channels of them are valid after each read.
  std::vector<std::int16_t> chunk(static_cast<std::size_t>(kChunk * channels));
  reader->Seek(0);
  for (;;) {
    const int got = reader->Read(chunk.data(), kChunk);
    if (got <= 0) break;
    for (int i = 0; i < got * channels; ++i)
      out.push_back(static_cast<float>(chunk[static_cast<std::size_t>(i)]) / 32768.0f);
  }
  return out;
}

std::string AudioTest::ProbeLine(const std::vector<float>& data, std::int64_t frame, int channels) {
  const auto total = static_cast<std::int64_t>(data.size());
  // With 24 values, count is 10 and the last allowed start is 14, so a far frame reads values 14
  // to 23. With 6 values, count is 6 and start is 0. Empty data gives an empty line.
  const std::int64_t count = std::min<std::int64_t>(kProbeValues, total);
  // A probe past the end reads the clip's last values instead of past its data.
  const std::int64_t start =
      std::clamp<std::int64_t>(frame * std::max(channels, 1), 0, std::max<std::int64_t>(total - count, 0));
  std::string line;
  for (std::int64_t i = 0; i < count; ++i) line += std::to_string(data[static_cast<std::size_t>(start + i)]) + ",";
  return line;
}

void AudioTest::Update() {
  if (done_ || !eng::Input::GetKeyDown(eng::KeyCode::A)) return;
  // Set before the clip is checked, so a press without a clip uses up the one probe as well.
  done_ = true;
  if (!clip) {
    eng::Log::Warn("AudioTest: no clip");
    return;
  }
  samples_ = ReadAll(clip);
  sampleCount_ = clip->Samples();
  channelCount_ = clip->Channels();
  eng::Log::Info("{0}", ProbeLine(samples_, kFirstProbeFrame, channelCount_));
  eng::Log::Info("{0}", ProbeLine(samples_, kSecondProbeFrame, channelCount_));
}

}  // namespace qv
