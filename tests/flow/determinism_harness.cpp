#include "determinism_harness.h"

#include <algorithm>
#include <cstring>

#include "actors/my_plane_common_base.h"
#include "barrage/bullet_object_cs.h"
#include "barrage/emitter_object_cs.h"
#include "barrage/enemy_object_cs.h"
#include "barrage/my_plane_factory.h"
#include "barrage/stage_data.h"
#include "data/replay_file_store.h"
#include "data/save_paths.h"
#include "effects/anim_components.h"
#include "effects/effect_common.h"
#include "effects/effect_kinds.h"
#include "effects/shake_controller.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "flow/game_controller.h"
#include "flow/game_registration.h"
#include "flow/play_field.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "presentation/ed_controller.h"
#include "presentation/hud.h"
#include "presentation/hud_links.h"
#include "presentation/magic_circle.h"
#include "presentation/menu_widgets.h"
#include "presentation/pause_menus.h"
#include "replay_browser_steps.h"
#include "save_panel_steps.h"
#include "stage_test_support.h"
#include "stages/st06/havil.h"
#include "stg/bullet_force_field.h"
#include "stg/effect_object.h"
#include "stg/enemy_object.h"
#include "stg/game_context_published.h"
#include "stg/game_context_stage.h"
#include "stg/game_events.h"
#include "stg/item_object.h"
#include "stg/my_bullet_object_base.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/sorting_order_counter.h"
#include "stg/stg_collider.h"
#include "stg/stg_math.h"
#include "tests/flow/play/fixture_plane.h"
#include "tests/flow/play/test_boss.h"
#include "whole_run_support.h"

namespace qv {

namespace {

class Hasher {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
  }
  void AddObject(const BaseObject* obj, std::int32_t kind) {
    const eng::Vec3 p = obj->GetTransform()->GetPosition();
    const eng::Quat q = obj->GetTransform()->GetRotation();
    Add(kind);
    Add(obj->GetSpawnSerial());
    Add(obj->FrameTime());
    Add(p.x), Add(p.y), Add(p.z);
    Add(q.x), Add(q.y), Add(q.z), Add(q.w);
  }
  std::uint64_t Get() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

// The player's stand-in: moves by the keys gameplay reads (the replayed
// ones in playback) and takes hits and grazes as the real plane does.
class HarnessPlane : public FixturePlane {
 protected:
  void OnUpdate() override {
    const bool replay = GameContext::isReplay;
    const float h = static_cast<float>(replay ? ReplayInput::GetHorizontal() : GameInput::GetHorizontal());
    const float v = static_cast<float>(replay ? ReplayInput::GetVertical() : GameInput::GetVertical());
    const bool focus = replay ? ReplayInput::keyShift.hasKey : GameInput::keyShift.hasKey;
    const float speed = focus ? 2.0f : 4.5f;
    GetTransform()->SetPosition(StgMath::ClampToPlayfield(GetTransform()->GetPosition() + eng::Vec3(h, v, 0) * speed));
    MyPlaneObject::OnUpdate();
  }
};

void HoldKeys(std::int32_t bits, bool touchPad = false) {
  auto on = [&](ReplayKey k) { return (bits & static_cast<std::int32_t>(k)) != 0; };
  if (touchPad) {
    const float dx = (on(ReplayKey::KeyRight) ? 3.0f : 0.0f) - (on(ReplayKey::KeyLeft) ? 3.0f : 0.0f);
    const float dy = (on(ReplayKey::KeyUp) ? 3.0f : 0.0f) - (on(ReplayKey::KeyDown) ? 3.0f : 0.0f);
    VirtualButtonState::SetMoveVector({dx, dy});
    VirtualButtonState::virtualKeyShoot = on(ReplayKey::KeyZ);
    bits &= ~static_cast<std::int32_t>(ReplayKey::KeyLeft | ReplayKey::KeyRight | ReplayKey::KeyUp |
                                       ReplayKey::KeyDown | ReplayKey::KeyZ);
  }
  VirtualButtonState::keyLeft = on(ReplayKey::KeyLeft);
  VirtualButtonState::keyRight = on(ReplayKey::KeyRight);
  VirtualButtonState::keyUp = on(ReplayKey::KeyUp);
  VirtualButtonState::keyDown = on(ReplayKey::KeyDown);
  VirtualButtonState::keyZ = on(ReplayKey::KeyZ);
  VirtualButtonState::keyX = on(ReplayKey::KeyX);
  VirtualButtonState::keyShift = on(ReplayKey::KeyShift);
}

template <class T>
void HashList(Hasher& h, const ObjList<T>& list, std::int32_t kind, int& live, bool skipCosmetic = false) {
  for (T* obj : list) {
    if (!obj) continue;
    if (skipCosmetic && dynamic_cast<const EffectCommon*>(static_cast<const BaseObject*>(obj))) continue;
    ++live;
    h.AddObject(obj, kind);
    if (auto* b = dynamic_cast<const BulletObject_CS*>(static_cast<const BaseObject*>(obj))) {
      b->Settle();  // a flying speed ramp keeps moveSpeed in the flight
      h.Add(b->style), h.Add(b->colorStyle), h.Add(b->moveSpeed), h.Add(b->speedDirection);
      h.Add(b->BulletFrame()), h.Add(b->isShown), h.Add(b->grazed);
    } else if (auto* en = dynamic_cast<const EnemyObject_CS*>(static_cast<const BaseObject*>(obj))) {
      h.Add(en->hp), h.Add(en->enemyFrame), h.Add(en->moveSpeed), h.Add(en->speedDirection);
    } else if (auto* boss = dynamic_cast<const BossCommonBase*>(static_cast<const BaseObject*>(obj))) {
      h.Add(boss->barrageIndex), h.Add(boss->stateFrame), h.Add(boss->fightState);
      if (const BossBarrageCtrlBase* a = boss->CurrentBarrage()) h.Add(a->currentHP), h.Add(a->frameCounter);
    } else if (auto* e = dynamic_cast<const EmitterObject_CS*>(static_cast<const BaseObject*>(obj))) {
      h.Add(e->cycleFrame), h.Add(e->loopIndex), h.Add(e->curEmitDegree), h.Add(e->curForwardDir);
    }
  }
}

// The boss hooks to the circles and fire under the boss, as the play panel
// hands them on; counted when the part is there, so a row can tell they ran.
class HarnessBossShow : public BossPresentation {
 public:
  explicit HarnessBossShow(int& calls) : calls_(calls) {}
  void ShowMagicCircle(BossCommonBase* boss) override {
    Count<MagicCircleBase>(boss);
    BossVisuals::ShowMagicCircle(boss);
  }
  void SetSpellCircle(BossCommonBase* boss, bool shown) override {
    Count<SCCircle>(boss);
    BossVisuals::SetSpellCircle(boss, shown);
  }
  void SetBackFire(BossCommonBase* boss, bool playing) override {
    Count<BackFire>(boss);
    BossVisuals::SetBackFire(boss, playing);
  }

 private:
  template <class Part>
  void Count(BossCommonBase* boss) {
    if (boss && boss->GetGameObject()->GetComponentInChildren<Part>(true)) ++calls_;
  }
  int& calls_;
};

// Shakes and cosmetic effects every few steps, as bombs, hits and buffs would.
void RunPresentation(int step, eng::Transform* holder) {
  // The stage background flying under the field, its masks and a boss circle.
  if (step == 2) {
    if (BgCtrlBase* script = GameContext::backgroundScript.Get()) script->StartBackground(0);
    if (BackgroundMask* mask = BackgroundMask::GetInstance()) mask->FadeOut(1.0f);
    eng::GameObject* circle = eng::GameObject::Create("circle");
    auto* sprite = circle->AddComponent<eng::SpriteRenderer>();
    auto* qvn = circle->AddComponent<MagicCircle_Qvn>();
    qvn->spRenderer = sprite;
    qvn->Show();
    circle->AddComponent<Rotator>()->rotateSpeed = 30.0f;
    circle->AddComponent<ScaleTweener>()->scaleSpeed = 2.0f;
  }
  if (step % 120 == 10)
    if (SpellBlackMask* mask = SpellBlackMask::GetInstance()) mask->Show(60);
  if (step % 40 == 0) ScreenShake::Shake(30);
  if (step % 90 == 5) ScreenShake::ShakeRamped(60, 20);
  if (step % 3 == 0) {
    eng::GameObject* go = eng::GameObject::Create("ring");
    go->GetTransform()->SetParent(holder, false);
    go->AddComponent<eng::SpriteRenderer>();
    auto* ring = go->AddComponent<PlayerStarFieldDestroyBulletEffect>();
    ring->Initialize();
    ring->SetPosition(EffectRandom::Range(-150.0f, 150.0f), EffectRandom::Range(-200.0f, 200.0f), 0.0f);
    ring->Spawn();
  }
  if (step % 25 == 0) {
    eng::GameObject* go = eng::GameObject::Create("shatter");
    go->GetTransform()->SetParent(holder, false);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->Settings().playOnAwake = false;
    ps->Settings().looping = false;
    ps->Settings().startLifetime = eng::ParticleRange(0.3f);
    auto* end = go->AddComponent<PlayerStarFieldEndEffect>();
    end->ps = ps;
    end->SetColorType(1 + step % 3);
    end->Initialize();
    end->Spawn();
  }
}

// Every live object and the generator's next values after one step, with
// and without the cosmetic effects.
void AddStepHashes(DeterminismRun& run, const ObjController& objects, std::int32_t frame) {
  std::uint64_t hashes[2];
  int lives[2];
  for (int pass = 0; pass < 2; ++pass) {
    const bool gameplayOnly = pass == 1;
    Hasher h;
    h.Add(frame);
    int live = 0;
    HashList(h, objects.enemyList, 1, live);
    HashList(h, objects.planeList, 2, live);
    HashList(h, objects.playerBulletList, 3, live);
    HashList(h, objects.playerSideBulletList, 4, live);
    HashList(h, objects.emitterList, 5, live);
    HashList(h, objects.bulletList, 6, live);
    HashList(h, objects.forceFieldList, 7, live);
    HashList(h, objects.itemList, 8, live);
    HashList(h, objects.effectList, 9, live, gameplayOnly);
    h.Add(PlayerStatus::score), h.Add(PlayerStatus::lifeCount), h.Add(PlayerStatus::spellcardCount);
    SubtractiveRandom next = StgRandom::Snapshot();
    h.Add(next.Sample()), h.Add(next.Sample());
    hashes[pass] = h.Get();
    lives[pass] = live;
  }
  run.hashes.push_back(hashes[0]);
  run.gameplayHashes.push_back(hashes[1]);
  run.maxLiveObjects = std::max(run.maxLiveObjects, lives[0]);
  run.cosmeticEffects = std::max(run.cosmeticEffects, lives[0] - lives[1]);
}

// Bombs counted as they are spent: a respawn after a miss refills the stock.
class BombCount {
 public:
  BombCount() : stock_(PlayerStatus::spellcardCount) {
    id_ = GameEvents::PlayerStatusChanged.Add([this](const PlayerStatusChangedArgs& a) {
      if (a.field != PlayerStatusField::Spellcards && a.field != PlayerStatusField::All) return;
      if (PlayerStatus::spellcardCount < stock_) used += stock_ - PlayerStatus::spellcardCount;
      stock_ = PlayerStatus::spellcardCount;
    });
  }
  ~BombCount() { GameEvents::PlayerStatusChanged.Remove(id_); }
  int used = 0;

 private:
  std::int32_t stock_;
  std::uint64_t id_ = 0;
};

// The whole game from the title: a recorded run from the scenario's stage to
// the ending, its replay saved in slot 1; or that replay started from the
// title. Hashes every counted step of the stage.
DeterminismRun RunFromTitle(const DeterminismScenario& s, bool playback,
                            const std::function<std::int32_t(int)>& hands) {
  DeterminismRun run;
  // The recording is the same game every time: the scenario's seed, not a fresh one.
  struct Seed {
    explicit Seed(std::int32_t seed) { GameController::recordingSeedForTests = seed; }
    ~Seed() { GameController::recordingSeedForTests.reset(); }
  } seed(s.seed);
  const std::string folder =
      "harness_" + std::to_string(s.fromTitleStage) + (s.ownStage ? "_own" : "") + (s.practice ? "_practice" : "");
  std::unique_ptr<WholeRunRig> made =
      s.ownStage
          ? std::make_unique<WholeRunRig>(folder, std::initializer_list<FixtureStage>{}, playback, true,
                                          s.ownStageFiles)
          : std::make_unique<WholeRunRig>(
                folder, std::initializer_list<FixtureStage>{{s.fromTitleStage, s.stageData.c_str(), 60, ""}}, playback);
  WholeRunRig& rig = *made;
  if (!rig.booted) return run;
  auto& engine = *rig.engine;
  GameContext::debugInvincible = true;  // misses replay alike; a game over would end the row early
  GameContext::startStage = s.fromTitleStage;
  GameContext::gameRank = s.rank;
  GameContext::isPracticeMode = s.practice;
  struct Drawing {
    explicit Drawing(bool on) { eng::Renderer::Instance().SetFrameDrawing(on); }
    ~Drawing() { eng::Renderer::Instance().SetFrameDrawing(true); }
  } drawing(s.drawFrames);
  const std::string slot = ReplayFileStore::GetSlotFileName(1);
  if (playback && s.throughReplayBrowser) {
    // Through the title: the replay starts after the fade, from the stage chosen.
    const std::int32_t from = s.replayFromStage > 0 ? s.replayFromStage : s.fromTitleStage;
    if (!testing::OpenReplayDetail(engine, 1) || !testing::ChooseReplayStage(engine, from)) return run;
  } else if (playback) {
    rig.Manager().StartReplay(slot);
  } else
    rig.Manager().StartGame();
  BombCount bombs;
  auto* scoreSave = rig.Ui().GetPanel<Qvn_Panel_ScoreSave>();
  auto* replaySave = rig.Ui().GetPanel<Qvn_Panel_ReplaySave>();
  Panel_PlayUI* hud = rig.Ui().GetPanel<Panel_PlayUI>();
  std::int32_t seen = -1;
  bool leaving = false;
  // Loading frames come on top of the counted steps.
  const int frameLimit = s.ownStage ? s.steps + 60 * 60 : 60 * 60;
  for (int frame = 0; frame < frameLimit && !rig.AtTitle(); ++frame) {
    // The ending waits for a new Z: every other frame the keys are let go.
    const EDController* ending = EDController::GetInstance();
    const bool endingWaits = ending && ending->State() == EDController::EDState::TextFinish;
    run.ending = run.ending || (ending && ending->State() != EDController::EDState::None);
    rig.HoldKeys(endingWaits && frame % 2 == 0 ? 0 : hands(static_cast<int>(run.hashes.size())));
    engine.Frame();
    StageDirector* stage = GameContext::stageDirector.Get();
    // The step that ends the stage stops the count: its frame still counts.
    if (stage && stage->GetFrame() > 0 && stage->GetFrame() != seen) {
      if (stage->GetFrame() < seen || seen < 0) {
        run.stageStarts.push_back({GameContext::controllerStageId.value_or(0), PlayerStatus::score,
                                   PlayerStatus::lifeCount, PlayerStatus::spellcardCount, PlayerStatus::power,
                                   PlayerStatus::graze});
        run.stageFirstHash.push_back(run.hashes.size());
      }
      seen = stage->GetFrame();
      AddStepHashes(run, stage->objController, seen);
      run.score = PlayerStatus::score, run.lives = PlayerStatus::lifeCount;
      run.bombStock = PlayerStatus::spellcardCount, run.power = PlayerStatus::power;
      run.graze = PlayerStatus::graze;
      if (run.clearFrame < 0 && !PlayerStatus::clearedStages.empty()) {
        run.clearFrame = seen;
        if (ScoreNoteCtrl* note = hud ? hud->scoreNote.Get() : nullptr)
          if (note->IsPlaying()) run.clearBonusText = note->lb_StageBonusScore->GetText();
      }
    }
    if (s.ownStage && hud && !leaving) {
      PauseMenuCtrl_ToBeContinue* end = hud->pauseMenu_ToBeContinue.Get();
      PauseMenuCtrl* replayEnd = hud->pauseMenu.Get();
      run.toBeContinued = run.toBeContinued || (end && end->IsOpen());
      // The Extra stage ends in the pause menu, with no way back into the run.
      const bool runOver = run.clearFrame >= 0 && replayEnd && replayEnd->IsOpen() &&
                           !PauseMenuCtrlBase::IsButtonVisible(replayEnd->FindButton("btn_UnPause"));
      run.endOfRun = run.endOfRun || runOver;
      PauseMenuCtrlBase* saving = end && end->IsOpen() ? static_cast<PauseMenuCtrlBase*>(end)
                                  : runOver            ? static_cast<PauseMenuCtrlBase*>(replayEnd)
                                                       : nullptr;
      if (!playback && saving && !saving->IsBusy()) {
        // The menu's own replay saving: the save panel below takes slot 1.
        if (MenuButton* save = saving->FindButton("btn_SaveReplayAndReturnToTitle"))
          save->GetButton()->onClick.Invoke();
        leaving = true;
      } else if (playback && ((end && end->IsOpen()) || (replayEnd && replayEnd->IsOpen()))) {
        HudLinks::returnToTitle.Invoke();
        leaving = true;
      }
    }
    testing::NameAndConfirmScore(*scoreSave, "Harness");
    if (!playback && replaySave->IsShowing() && replaySave->AcceptsInput() &&
        replaySave->GetState() == Qvn_Panel_ReplaySave::SaveState::ChooseReplaySlot) {
      ReplayInfo info = ReplayManager::GetInstance().BuildReplayInfo("harness");
      if (!info.stageDatas.empty()) run.recorded = info.stageDatas.back();
      run.recordedStages = info.stageDatas;
      testing::SaveReplayAs(*replaySave, 1, "harness");
    }
  }
  rig.HoldKeys(0);
  if (!playback && s.backAtTitle && rig.AtTitle()) s.backAtTitle(rig);
  if (!playback)
    if (auto saved = ReplayFileStore::ReadReplayFile(SavePaths::GetReplayFilePath(slot)))
      run.savedReplayName = saved->playerName;
  run.bombs = bombs.used;
  GameContext::isPracticeMode = false;
  if (playback) rig.RemoveData();
  return run;
}

}  // namespace

DeterminismRun RunDeterminism(const DeterminismScenario& s, const StageReplayData* playback,
                              const std::function<std::int32_t(int)>& hands) {
  if (s.fromTitleStage > 0) return RunFromTitle(s, playback != nullptr, hands);
  DeterminismRun run;
  StageRig rig;
  RegisterGameTypes();
  FactorySet factories;
  factories.LoadNow();
  factories.Publish();
  PlayField::AddHolders(rig.stage);
  // Under the touch pad the recording keeps the pad's vectors and the shot bit.
  struct TouchPadRoad {
    explicit TouchPadRoad(bool on) : on(on) {
      if (!on) return;
      GameContext::moveControl = MoveControlType::Touchpad;
      InputSettings::inputSource = InputSourceType::VirtualButton;
      InputSettings::touchMoveMode = TouchMoveMode::TouchPad;
      GameContext::stageState = GameControllerState::Play;
      GameInput::screenToFieldDelta = [](eng::Vec2 d) { return d; };
    }
    ~TouchPadRoad() {
      if (!on) return;
      VirtualButtonState::Reset();
      GameInput::screenToFieldDelta = nullptr;
      GameContext::stageState = GameControllerState::None;
      GameContext::moveControl = MoveControlType::Keyboard;
    }
    bool on;
  } touchPadRoad(s.touchPad);
  ReplayManager& replay = ReplayManager::GetInstance();
  if (playback)
    replay.StartPlayback({*playback});
  else
    replay.StartRecording();

  ObjectIdGenerator::Reset();
  SortingOrderCounter::ResetAll();
  // Aimed numbers of the emitters' set-up read the last player position:
  // the same one in both runs.
  GameContext::playerPosition = {0.0f, -160.0f, 0.0f};
  rig.StartStage(1, s.seed);
  if (!s.stageData.empty()) {
    auto data = eng::Resources::Load<StageData>(s.stageData);
    if (data) GameController::StartStageEmitters(*data, 0);
    if (data && s.bosses) GameController::StartBossTasks(*data, 0);
  } else {
    auto profile = eng::Resources::Load<BarrageProfile>(s.profile);
    PlayField::StartStageEmitters(factories.compiler, profile, 1);
  }
  HarnessPlane* plane = nullptr;
  int characterHits = 0;
  PlayerStatus::ResetForNewRun();
  BombCount bombs;
  if (s.bossFight && s.character) {
    PlaneHitRecord::recordHit = [&characterHits] {
      ++characterHits;
      ReplayManager::GetInstance().RecordPlayerHit();
    };
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(MyPlaneFactory::PathOf(*s.character));
    eng::GameObject* made = tpl ? tpl->Instantiate({0.0f, -160.0f, 0.0f}, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f)) : nullptr;
    if (MyPlaneObject* p = made ? made->GetComponent<MyPlaneObject>() : nullptr) {
      p->Initialize();
      p->Spawn();
    }
    if (s.makeBoss) {
      if (BaseObject* boss = s.makeBoss()) {
        boss->Initialize();
        boss->Spawn();
      }
    } else {
      std::vector<std::shared_ptr<const BarrageProfile>> perCharacter;
      for (const std::string& p : s.cardProfiles) perCharacter.push_back(eng::Resources::Load<BarrageProfile>(p));
      FightTestBoss* boss =
          MakeFightTestBoss({{false, 1500, 420}, {true, 2500, 600}, {false, 1500, 420}},
                            eng::Resources::Load<BarrageProfile>(s.profile), GameRank::Normal, perCharacter);
      if (s.presentation) WearBossVisuals(boss);
      boss->Initialize();
      boss->Spawn();
    }
  } else if (s.character) {
    // Counted on the way to the recorder; in playback the record's hit frames decide.
    PlaneHitRecord::recordHit = [&characterHits] {
      ++characterHits;
      ReplayManager::GetInstance().RecordPlayerHit();
    };
    // The character's own template: its options and shots fly too.
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(MyPlaneFactory::PathOf(*s.character));
    eng::GameObject* go = tpl ? tpl->Instantiate({0.0f, -160.0f, 0.0f}, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f)) : nullptr;
    MyPlaneObject* p = go ? go->GetComponent<MyPlaneObject>() : nullptr;
    if (p) {
      p->Initialize();
      p->Spawn();
    }
  } else {
    eng::GameObject* go = eng::GameObject::Create("plane");
    go->GetTransform()->SetPosition({0.0f, -160.0f, 0.0f});
    auto* c = go->AddComponent<STGCollider>();
    c->circle_radius = 2.0f;
    plane = go->AddComponent<HarnessPlane>();
    plane->Initialize();
    plane->Spawn();
  }

  ShakeObject* shaken = nullptr;
  HarnessBossShow bossShow(run.bossVisualCalls);
  BossPresentation* shownBefore = BossPresentation::installed;
  if (s.presentation) {
    BossPresentation::installed = &bossShow;
    PlaySceneBackground::Build(nullptr);
    eng::SceneManager::LoadScene("BG_St01", eng::LoadSceneMode::Additive);
    eng::GameObject* cam = eng::GameObject::Create("shaken camera");
    shaken = cam->AddComponent<ShakeObject>();
    shaken->onOffsetApplied.Add([&run] { ++run.shakeOffsets; });
  }
  const ObjController& objects = rig.stage->objController;
  for (int step = 0; step < s.steps; ++step) {
    HoldKeys(hands(step), s.touchPad);
    if (s.presentation) RunPresentation(step, rig.stage->effectHolder.Get());
    rig.engine.Frame();  // one rendered frame of 1/60 s: one stage step
    if (SpellBlackMask* mask = SpellBlackMask::GetInstance())
      run.maxBombDim = std::max(run.maxBombDim, mask->GetAlpha());
    if (auto* flight = dynamic_cast<BgCtrl_Flight*>(GameContext::backgroundScript.Get()))
      if (BgCameraMoveController* move = flight->bgCamMove.Get())
        run.backgroundTravel = std::max(run.backgroundTravel, move->GetTransform()->GetLocalPosition().z);
    AddStepHashes(run, objects, rig.stage->GetFrame());
  }
  if (plane) {
    run.hits = plane->hits;
    run.grazes = plane->grazes;
  } else {
    run.hits = characterHits;
    PlaneHitRecord::recordHit = [] { ReplayManager::GetInstance().RecordPlayerHit(); };
  }
  BossPresentation::installed = shownBefore;
  run.bombs = bombs.used;
  rig.EndStage();
  if (!playback) {
    ReplayInfo info = replay.BuildReplayInfo("harness");
    if (!info.stageDatas.empty()) run.recorded = info.stageDatas.back();
  }
  return run;
}

namespace {
DeterminismScenario CharacterRow(const char* name, PlayerCharacter who, bool touchPad = false) {
  DeterminismScenario row{name, "Barrages/demo", 20240611 + static_cast<std::int32_t>(who),
                          [](int step) {
                            std::int32_t keys =
                                ReplayKey::KeyZ | ((step / 30) % 2 == 0 ? ReplayKey::KeyLeft : ReplayKey::KeyRight);
                            if (step % 90 > 60) keys |= ReplayKey::KeyShift;
                            if (step == 100) keys |= ReplayKey::KeyX;
                            return keys;
                          },
                          240};
  row.character = who;
  row.touchPad = touchPad;
  return row;
}
// The test boss's three attacks over the demo barrage under Velda's own
// plane: she weaves with the shot held, bombs with and without focus (the
// needle circle and the orb), and the barrage hits her once the second
// bomb's invincibility has worn off (the bombs clear what is near her).
DeterminismScenario BossFightRow() {
  DeterminismScenario row{"boss fight", "Barrages/demo", 31337,
                          [](int step) {
                            std::int32_t keys =
                                ReplayKey::KeyZ | ((step / 40) % 2 == 0 ? ReplayKey::KeyLeft : ReplayKey::KeyRight);
                            if (step % 120 > 80) keys |= ReplayKey::KeyUp;
                            if (step >= 395 && step < 405) keys |= ReplayKey::KeyShift;
                            if (step == 150 || step == 400) keys |= ReplayKey::KeyX;
                            return keys;
                          },
                          1100};
  row.character = PlayerCharacter::Velda;
  row.bossFight = true;
  return row;
}
// The same fight flown by Pirell, its card one of stage 4's copied cards:
// she meets her own version of it. Her shots bring the boss down sooner, so
// the row stops before the stage ends.
DeterminismScenario PerCharacterCardRow() {
  DeterminismScenario row = BossFightRow();
  row.name = "stage 4 normal per-character card";
  row.character = PlayerCharacter::Pirell;
  row.steps = 900;
  for (const char* who : {"Velda", "Taskel", "Pirell", "Wenla"})
    row.cardProfiles.push_back(std::string("Barrages/St04/Boss/Boss_Fennix_SC02_N_") + who);
  return row;
}
// The same fight with its card one of Odra's copied cards, flown by a pilot
// who meets her own version of it: Taskel's veils that swallow some
// butterflies and show hidden ones, Wenla's jolting butterflies. Taskel's
// shots end the stage first, so both rows stop before 780.
DeterminismScenario OdraCardRow(const char* name, PlayerCharacter who) {
  DeterminismScenario row = BossFightRow();
  row.name = name;
  row.character = who;
  row.steps = 780;
  for (const char* pilot : {"Velda", "Taskel", "Pirell", "Wenla"})
    row.cardProfiles.push_back(std::string("Barrages/StEx/Boss/Boss_Odra_SC05_X_") + pilot);
  return row;
}
// Stage 6 from the title under the demo barrage to the ending, then its
// saved replay chosen in the title's replay browser: the boss falls at 60 + 120 and the stage ends
// 180 steps after the clear, 362 counted steps in all.
DeterminismScenario FromTitleRow() {
  DeterminismScenario row{"stage 6 from the title",
                          "",
                          1,
                          [](int step) {
                            std::int32_t keys =
                                ReplayKey::KeyZ | ((step / 40) % 2 == 0 ? ReplayKey::KeyLeft : ReplayKey::KeyRight);
                            if (step % 70 > 50) keys |= ReplayKey::KeyShift;
                            return keys;
                          },
                          362,
                          R"(["Barrages/demo"])"};
  row.fromTitleStage = 6;
  row.throughReplayBrowser = true;
  return row;
}
// The same as practice: eight lives and the power of a late start stage.
DeterminismScenario PracticeFromTitleRow() {
  DeterminismScenario row = FromTitleRow();
  row.name = "stage 6 practice from the title";
  row.practice = true;
  return row;
}
// Havil on Normal from her own templates with one life left, and with
// `cardOnly` that life's spell card alone; `tweak` may change the attack
// before the fight. Velda's own plane steers under her with the shot held.
DeterminismScenario HavilRow(const char* name, int life, bool cardOnly, int steps,
                             std::function<void(BossBarrageCtrlBase*)> tweak = nullptr) {
  DeterminismScenario row{name, "", 60612,
                          [](int step) {
                            std::int32_t keys = static_cast<std::int32_t>(ReplayKey::KeyZ);
                            const MyPlaneObject* plane = GameContext::player.Get();
                            const BaseObject* boss = GameContext::currentBoss.Get();
                            if (plane && boss) {
                              const float dx =
                                  boss->GetTransform()->GetPosition().x - plane->GetTransform()->GetPosition().x;
                              if (dx > 2.0f) keys |= ReplayKey::KeyRight;
                              if (dx < -2.0f) keys |= ReplayKey::KeyLeft;
                            }
                            if (step % 200 > 150) keys |= ReplayKey::KeyShift;
                            return keys;
                          },
                          steps};
  row.character = PlayerCharacter::Velda;
  row.bossFight = true;
  row.makeBoss = [life, cardOnly, tweak]() -> BaseObject* {
    auto body = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Boss_Havil");
    auto lifes = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Havil_Lifes_N");
    if (!body || !lifes) return nullptr;
    eng::GameObject* go = body->Instantiate();
    eng::GameObject* holderGo = lifes->Instantiate(go->GetTransform(), false);
    auto* holder = holderGo ? holderGo->GetComponent<BossLifeHolder>() : nullptr;
    if (!holder || life >= static_cast<int>(holder->lifes.size())) return nullptr;
    // The life profile goes by position; the attacks keep their authored values.
    holder->lifeProfilePath = {};
    BossLife* kept = holder->lifes[life].Get();
    holder->lifes = {kept};
    if (cardOnly && kept->barrage2.Get()) {
      kept->barrage1 = kept->barrage2;
      kept->barrage2 = {};
    }
    if (tweak) tweak(kept->barrage1.Get());
    return go->GetComponent<BaseObject>();
  };
  return row;
}
DeterminismScenario StageWithBossesRow(const char* name, const char* stageData, int steps) {
  DeterminismScenario row{
      name,
      "",
      77032,
      [](int step) {
        std::int32_t keys = static_cast<std::int32_t>((step / 150) % 2 == 0 ? ReplayKey::KeyLeft : ReplayKey::KeyRight);
        if (step % 120 > 80) keys |= static_cast<std::int32_t>(ReplayKey::KeyShift);
        return keys;
      },
      steps,
      stageData};
  row.bosses = true;
  return row;
}
// The Extra stage's first waves under Velda's own fire: cranes gliding down
// with needles and haze moths whose rings hush and come on again, shot down
// as they come, their drops collected or left.
DeterminismScenario ExtraFirstWavesRow() {
  DeterminismScenario row = StageWithBossesRow("extra stage first waves", "_StageDatas/StageDataEx", 1400);
  row.seed = 77100;
  row.character = PlayerCharacter::Velda;
  row.keys = [](int step) {
    std::int32_t keys = ReplayKey::KeyZ | ((step / 70) % 2 == 0 ? ReplayKey::KeyLeft : ReplayKey::KeyRight);
    if (step % 150 > 100) keys |= ReplayKey::KeyShift;
    if (step % 200 < 30) keys |= ReplayKey::KeyUp;
    return keys;
  };
  return row;
}
}  // namespace

std::vector<DeterminismScenario> DeterminismScenarios() {
  return {
      // The demo barrage under a player who weaves left and right, focusing
      // now and then, so aimed shots and hits depend on the input.
      {"demo barrage", "Barrages/demo", 20240611,
       [](int step) {
         std::int32_t keys = (step / 45) % 2 == 0 ? static_cast<std::int32_t>(ReplayKey::KeyLeft)
                                                  : static_cast<std::int32_t>(ReplayKey::KeyRight);
         if (step % 100 > 70) keys |= static_cast<std::int32_t>(ReplayKey::KeyShift);
         if (step % 160 < 20) keys |= static_cast<std::int32_t>(ReplayKey::KeyUp);
         return keys;
       },
       420},
      // Stage 1 on Normal through its three waves: fairies with aimed fans and
      // drops, ring fairies whose death clears bullets and a shielded one,
      // and rings that pause and re-aim under a looping group. The player
      // sweeps the field and shoots nothing, so the enemies live out their paths.
      {"stage 1 normal", "", 77031,
       [](int step) {
         std::int32_t keys = (step / 120) % 2 == 0 ? static_cast<std::int32_t>(ReplayKey::KeyRight)
                                                   : static_cast<std::int32_t>(ReplayKey::KeyLeft);
         if (step % 90 > 60) keys |= static_cast<std::int32_t>(ReplayKey::KeyShift);
         return keys;
       },
       1000, "_StageDatas/StageData01_N"},
      // The same stage on to its mid-boss: the entry, the first attack run to
      // its limit with its bullets turned into items, and the second begun.
      StageWithBossesRow("stage 1 normal mid-boss", "_StageDatas/StageData01_N", 4700),
      // Stage 2 on to its mid-boss: the moth and owl waves, her non-spell and
      // the card whose arrows gather speed.
      StageWithBossesRow("stage 2 normal mid-boss", "_StageDatas/StageData02_N", 4400),
      // Stage 5 on to its mid-boss, the one who asks for a dialog before her
      // fight (none shows on a bare stage: she begins at once): the lantern
      // and warden waves, her non-spell and the start of her card.
      StageWithBossesRow("stage 5 normal mid-boss dialog", "_StageDatas/StageData05_N", 4800),
      // Each character's plane weaving through the demo barrage with the shot
      // held, bombing once: its speeds, cadences and hits must replay alike.
      CharacterRow("Velda plane", PlayerCharacter::Velda),
      CharacterRow("Taskel plane", PlayerCharacter::Taskel),
      CharacterRow("Pirell plane", PlayerCharacter::Pirell),
      CharacterRow("Wenla plane", PlayerCharacter::Wenla),
      // The same planes steered by the touch pad with the virtual shot key:
      // playback follows the recorded pad vectors, not the live ones.
      CharacterRow("Velda plane on the touch pad", PlayerCharacter::Velda, true),
      CharacterRow("Taskel plane on the touch pad", PlayerCharacter::Taskel, true),
      CharacterRow("Pirell plane on the touch pad", PlayerCharacter::Pirell, true),
      CharacterRow("Wenla plane on the touch pad", PlayerCharacter::Wenla, true),
      BossFightRow(),
      PerCharacterCardRow(),
      OdraCardRow("Odra copied card flown by Taskel", PlayerCharacter::Taskel),
      OdraCardRow("Odra copied card flown by Wenla", PlayerCharacter::Wenla),
      // Stage 4's first waves: fox-fire swarms from the corners, masks that
      // hang to fire slowing talisman rings, crossing fox-fires and swaying fans.
      StageWithBossesRow("stage 4 normal", "_StageDatas/StageData04_N", 2200),
      FromTitleRow(),
      PracticeFromTitleRow(),
      ExtraFirstWavesRow(),
      // The Extra stage on to Talvin's first card: every wave before her
      // lived out, her glide home, the terraced rings of her card and the
      // dusk light falling through them.
      StageWithBossesRow("extra stage Talvin first card", "_StageDatas/StageDataEx", 3650),
      // Stage 6's first waves: seraphs diving from the corners, halos
      // spinning out bending rings, crossing seraphs and a row of halos.
      StageWithBossesRow("stage 6 normal", "_StageDatas/StageData06_N", 2000),
      // Havil's first card from her own templates: light rising from the
      // horizon and rings that stop and turn to the pilot under her.
      HavilRow("stage 6 Havil card", 0, true, 1000),
      // Her zenith card, its first threshold brought near its full hit points
      // so the pilot's shots cross it: the field is cleared and the second
      // phase begins.
      HavilRow("stage 6 Havil zenith phases", 5, false, 1100,
               [](BossBarrageCtrlBase* attack) {
                 if (auto* card = dynamic_cast<Boss_Havil_SC06*>(attack)) card->hp_p2 = card->totalHP - 600;
               }),
  };
}

long FirstMismatch(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

}  // namespace qv
