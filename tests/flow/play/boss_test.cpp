/*
 * Plays boss fights through the rig and checks the exact step on which bars, attacks, bonuses,
 * drops, dialogs and defeats come. BossTest builds a boss as a tree of lives and attacks, spawns
 * it and advances one step counter. The test attacks and the presentation log read that counter
 * through pointers, so a start or a call can be compared as a plain number. A test changes the
 * built boss before it spawns it, and the fixture resets the static game state around each test.
 * The dialog fixture at the end lets the real play panel replace the log and reads the dialog flag
 * and the cache's requests instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "actors/item_drop.h"
#include "actors/items.h"
#include "data/profiles.h"
#include "data/resource_cache.h"
#include "engine/log.h"
#include "play_rig.h"
#include "presentation/dialog_display.h"
#include "presentation/hud.h"
#include "presentation/panel_play.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "sound_log.h"
#include "stg/effect_object.h"
#include "stg/game_events.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"

namespace qv {
namespace {

// The test boss: the sequencer and body as every boss class has them. While
// `notes` is set, the calls an attack's script makes on it are noted in order.
class TestBoss : public BossCommonBase {
 public:
  // Borrowed from the attack being updated. NotingAttack sets it before its update and clears it
  // after, so calls the sequencer makes outside that update leave no line.
  std::vector<std::string>* notes = nullptr;
  void Note(const std::string& what) {
    // Returns before CurrentBarrage() is read, since without notes there may be no attack running
    // to read a frame from.
    if (!notes) return;
    std::ostringstream line;
    line << what << " f" << CurrentBarrage()->frameCounter << " v" << moveSpeed;
    notes->push_back(line.str());
  }
  void SetFlipX(bool flip) override {
    // Noted before the base call, so the line holds the speed as it was when the call arrived.
    Note("flip");
    BossCommonBase::SetFlipX(flip);
  }
  void SetAnimState(BossAnimState s) override {
    Note("pose");
    BossCommonBase::SetAnimState(s);
  }
};

// Records when the sequencer starts it.
class TestAttack : public ScriptedNotSpellCard {
 public:
  // Points at the fixture's step count and is shared by TestAttack and TestCard. It must be set
  // before an attack starts, because StartBarrage reads through it.
  static inline const int* clock = nullptr;
  // Stays at -1 until the attack starts, so a test can tell "not yet" from a real step.
  int startedAt = -1;
  void StartBarrage() override {
    ScriptedNotSpellCard::StartBarrage();
    startedAt = *clock;
  }
};

// Notes its script's calls on the boss, and its barrage and end, in order.
class NotingAttack : public TestAttack {
 public:
  std::vector<std::string> notes;
  void UpdateBarrage() override {
    // The cast holds because MakeBoss puts a TestBoss on every boss it builds.
    auto* body = static_cast<TestBoss*>(boss);
    body->notes = &notes;
    TestAttack::UpdateBarrage();
    body->notes = nullptr;
  }
  std::shared_ptr<const BarrageProfile> GetBarrageProfile() const override {
    // The script asks for the profile when its barrage is due, so this call marks that moment. The
    // null result means nothing is fired.
    static_cast<TestBoss*>(boss)->Note("barrage");
    return nullptr;
  }
  void EndBarrage(bool clearBullets) override {
    // Noted before the base ends the attack, so the line shows the frame and speed of the attack's
    // last update.
    static_cast<TestBoss*>(boss)->Note("end");
    TestAttack::EndBarrage(clearBullets);
  }
};

// A spell card that records its start as TestAttack does. The two have different bases, so the
// code is repeated and only the clock is shared.
class TestCard : public ScriptedSpellCard {
 public:
  int startedAt = -1;
  void StartBarrage() override {
    ScriptedSpellCard::StartBarrage();
    startedAt = *TestAttack::clock;
  }
};

// Takes the place of the game's presentation and writes calls down as text with their step, such
// as "circle@121". The bonus and the failed flag keep just their latest value. hasDialog and
// hasMidDialog decide what the boss is told when it asks for a dialog.
struct ShowLog : BossPresentation {
  const int* clock = nullptr;
  std::vector<std::string> calls;
  bool hasDialog = false;
  bool hasMidDialog = false;
  bool failedShown = false;
  std::int32_t lastBonus = -1;
  std::vector<int> dialogAt;
  void Note(const std::string& what) { calls.push_back(what + "@" + std::to_string(*clock)); }
  // With lives of one and two attacks the calls read "life1:1" for the first life and "life2:0"
  // for the second.
  void ShowLife(bool two, std::int32_t icons) override {
    Note(std::string(two ? "life2:" : "life1:") + std::to_string(icons));
  }
  void ShowMagicCircle(BossCommonBase*) override { Note("circle"); }
  void SetBackFire(BossCommonBase*, bool on) override { Note(on ? "fire" : "fire-off"); }
  void PlayBossBGM(const std::string& name) override { Note("bgm:" + name); }
  void SetSpellCardFailed(bool failed) override { failedShown = failed; }
  void SetSpellCardBonus(std::int32_t b) override { lastBonus = b; }
  // Adds nothing to calls, which lets a test expect an empty list until the bars come.
  bool StartBeginDialog(BossCommonBase*) override { return hasDialog; }
  bool StartMidBeginDialog(BossCommonBase*) override {
    Note("mid-dialog");
    return hasMidDialog;
  }
  void Shake(std::int32_t frames) override { Note("shake:" + std::to_string(frames)); }
  void StartPostBattleDialog(std::int32_t frame, const std::string&) override { Note("post:" + std::to_string(frame)); }
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

class BossTest : public ::testing::Test {
 protected:
  // Bosses read static state that an earlier test may have left changed, so it is reset here, and
  // both clocks are pointed at this fixture's counter before a boss exists.
  void SetUp() override {
    TestAttack::clock = &step;
    show.clock = &step;
    BossPresentation::installed = &show;
    GameContext::isPracticeMode = false;
    GameContext::dialogActive = false;
    PlayerStatus::ResetForNewRun();
    PlayerStatus::borderMax = 0;
    PlayerStatus::ResetSpellCardFailFlags();
    // The returned ids are kept because TearDown needs them to take the listeners out again.
    spellStart = GameEvents::BossSpellStart.Add([this](const BossSpellStartArgs& a) { started.push_back(a.spellID); });
    spellBonus =
        GameEvents::BossSpellGetBonus.Add([this](const BossSpellGetBonusArgs& a) { captured.push_back(a.spellID); });
  }
  void TearDown() override {
    // The listeners capture this fixture and the installed presentation is one of its members.
    // Left in place, they would be reached through dangling pointers once the fixture is
    // destroyed.
    GameEvents::BossSpellStart.Remove(spellStart);
    GameEvents::BossSpellGetBonus.Remove(spellBonus);
    BossPresentation::installed = nullptr;
    GameContext::dialogActive = false;
    GameContext::currentBoss.Reset();
  }

  // Objects, then the stage's tasks, as the stage clock does.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Counted before the objects run, so whatever happens during the first step is stamped 1,
      // not 0.
      ++step;
      rig.Step();
      if (LogicObjController* tasks = StageRegistry::LogicTasks()) tasks->Step();
    }
  }

  // attacks runs through the lives in order as one flat list. The pointers are borrowed from the
  // boss's object tree and must not be read once the boss is destroyed; tests that outlive their
  // boss hold an eng::Ref instead.
  struct Built {
    TestBoss* boss;
    std::vector<BossBarrageCtrlBase*> attacks;
    std::vector<BossLife*> lifes;
  };
  template <typename T>
  T* AddAttack(eng::GameObject* owner, std::int32_t hp, std::int32_t frames) {
    T* a = owner->AddComponent<T>();
    a->SetHPAndDuration(hp, frames);
    return a;
  }
  // Lives as {attacks per life}; cards[i] marks attack i a spell card.
  Built MakeBoss(std::vector<int> lifeSizes, std::vector<bool> cards = {}, BossSequence seq = BossSequence::Main,
                 GameRank rank = GameRank::Normal) {
    // The tree is the boss, a holder object below it and one object per life below that. Attacks
    // are components on the object of their life.
    eng::GameObject* go = eng::GameObject::Create("test_boss");
    Built b{go->AddComponent<TestBoss>(), {}, {}};
    b.boss->sequence = seq;
    b.boss->m_BGMName = "boss_theme";
    b.boss->m_StartPosition = {0.0f, 120.0f};
    eng::GameObject* holderGo = eng::GameObject::Create("lifes");
    holderGo->GetTransform()->SetParent(go->GetTransform(), false);
    auto* holder = holderGo->AddComponent<BossLifeHolder>();
    holder->rank = rank;
    // Counts attacks across lives, so cards indexes the flat list: lives {1, 2} with cards {false,
    // true} make the second life's first attack a card. Attacks past the end of cards are plain.
    std::size_t n = 0;
    for (int size : lifeSizes) {
      eng::GameObject* lifeGo = eng::GameObject::Create("life");
      lifeGo->GetTransform()->SetParent(holderGo->GetTransform(), false);
      auto* life = lifeGo->AddComponent<BossLife>();
      // A life has two slots, so sizes run from 0 to 2; a third attack would replace the second in
      // barrage2. Size 0 leaves a life for the test to fill itself.
      for (int k = 0; k < size; ++k, ++n) {
        BossBarrageCtrlBase* a;
        if (n < cards.size() && cards[n]) {
          auto* card = AddAttack<TestCard>(lifeGo, 1000, 3600);
          card->key = "card" + std::to_string(n);
          card->bonus = 20000000;
          // The barrage on frame 1 is what makes the boss damageable, so a test can shoot it down
          // soon after the attack starts.
          card->script.barrageAt = 1;
          a = card;
        } else {
          auto* plain = AddAttack<TestAttack>(lifeGo, 1000, 600);
          plain->script.barrageAt = 1;
          a = plain;
        }
        (k == 0 ? life->barrage1 : life->barrage2) = a;
        b.attacks.push_back(a);
      }
      holder->lifes.push_back(life);
      b.lifes.push_back(life);
    }
    return b;
  }
  // Kept apart from MakeBoss so that a test can still change sequence flags, cards, lives or
  // templates in between.
  void Spawn(TestBoss* boss) {
    boss->Initialize();
    boss->Spawn();
  }
  // True when the reference has gone empty and also when the object is merely marked destroyed, so
  // the answer does not depend on when the object is freed.
  static bool Gone(const eng::Ref<TestBoss>& r) { return !r.Get() || r->IsDestroyed(); }
  // 100000 damage against the 1000 hit points MakeBoss gives ends an attack in a single hit.
  void ShootDown(BossCommonBase* boss) { boss->TakeDamage({100000.0f, 0.0f, 1}); }
  // Tests the condition before each step, so one that already holds costs no step. It gives up
  // silently at the limit, and the checks after the call have to notice. The default of 5000
  // covers a card's full run: 196 steps of entry and 3600 frames make 3796.
  int StepUntil(const std::function<bool()>& done, int limit = 5000) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return step;
  }
  // Tells items apart by their class and skips empty slots in the list. It knows two types; any
  // other type gives 0.
  int CountItems(DropItemType type) {
    int n = 0;
    for (ItemObject* item : rig.Controller().itemList) {
      if (!item) continue;
      if (type == DropItemType::StarShard) n += dynamic_cast<ItemObject_StarShard*>(item) != nullptr;
      if (type == DropItemType::ScorePoint) n += dynamic_cast<ItemObject_ScorePoint*>(item) != nullptr;
    }
    return n;
  }

  // Declared first, so it is built before the members below and destroyed after them.
  PlayRig rig;
  int step = 0;
  ShowLog show;
  std::vector<std::string> started, captured;
  int spellStart = 0, spellBonus = 0;
};

TEST_F(BossTest, WithoutADialogTheBarsComeAt121AndAttackZeroAt196) {
  Built b = MakeBoss({1, 2});
  Spawn(b.boss);
  EXPECT_EQ(GameContext::currentBoss.Get(), b.boss);
  EXPECT_TRUE(GameContext::bossFightActive);
  // Nothing is shown for 120 steps, the bars come on step 121, and 75 more steps bring attack
  // zero: 121 + 75 = 196.
  Step(120);
  EXPECT_TRUE(show.calls.empty());
  Step();
  EXPECT_TRUE(show.Has("life1:1@121"));
  EXPECT_TRUE(show.Has("circle@121"));
  EXPECT_TRUE(show.Has("fire@121"));
  EXPECT_TRUE(show.Has("bgm:boss_theme@121"));
  Step(75);
  auto* first = static_cast<TestAttack*>(b.attacks[0]);
  EXPECT_EQ(first->startedAt, 196);
  // The step that starts an attack is not one of its frames. The counter reaches 1 on the step
  // after.
  EXPECT_EQ(first->frameCounter, 0);
  Step();
  EXPECT_EQ(first->frameCounter, 1);
  EXPECT_TRUE(b.boss->isDamageable);  // the barrage came at frame 1

  // The next attack starts on the step after the one it finished on.
  ShootDown(b.boss);
  // The shot lands between steps, after step 197, and switches the bars at once. The attack is
  // finished on step 198 and the next one starts on 199, so the stamp 197 is step - 2.
  Step();
  EXPECT_TRUE(first->IsFinished());
  Step();
  EXPECT_EQ(static_cast<TestAttack*>(b.attacks[1])->startedAt, step);
  EXPECT_TRUE(show.Has("life2:0@" + std::to_string(step - 2)));  // bars switched at the end
}

TEST_F(BossTest, AfterADialogTheBarsComeTheStepAfterItEndsAndAttackZero75Later) {
  show.hasDialog = true;
  // The log merely answers that there is a dialog and does not touch this flag, so the test raises
  // and clears it itself.
  GameContext::dialogActive = true;
  Built b = MakeBoss({1});
  Spawn(b.boss);
  EXPECT_TRUE(b.boss->IsCollisionDisabled());
  Step(300);
  EXPECT_TRUE(show.calls.empty());
  GameContext::dialogActive = false;
  Step();  // finds the flag clear
  EXPECT_FALSE(b.boss->IsCollisionDisabled());
  // This is step 301. The bars follow on 302 and attack zero on 302 + 75 = 377.
  const int clearAt = step;
  Step();
  EXPECT_TRUE(show.Has("circle@" + std::to_string(clearAt + 1)));
  Step(75);
  EXPECT_EQ(static_cast<TestAttack*>(b.attacks[0])->startedAt, clearAt + 1 + 75);
}

TEST_F(BossTest, AMidBossStartsAt105NextAt100AndItsExitLeavesTheWaitingBossItsFlags) {
  Built mid = MakeBoss({1, 1}, {}, BossSequence::Mid);
  mid.boss->midEnding = MidBossEnding::Exit;
  eng::Ref<TestBoss> midRef = mid.boss;
  Spawn(mid.boss);
  Step(105);
  EXPECT_EQ(static_cast<TestAttack*>(mid.attacks[0])->startedAt, 105);
  // Takes attack 0 to frame 1, where its barrage comes and the boss can be hurt.
  Step();
  ShootDown(mid.boss);
  Step();  // finished here
  const int finishedAt = step;
  Step(100);
  EXPECT_EQ(static_cast<TestAttack*>(mid.attacks[1])->startedAt, finishedAt + 100);
  Step();
  ShootDown(mid.boss);
  Step();
  const int lastEnd = step;
  // The fight flag outlasts the end of the last attack: it is still set after 19 steps and cleared
  // on the 20th.
  Step(19);
  EXPECT_TRUE(GameContext::bossFightActive);
  Step();
  EXPECT_EQ(step - lastEnd, 20);
  EXPECT_FALSE(GameContext::bossFightActive);
  // The final boss enters while the mid-boss still flies off.
  Built final = MakeBoss({1});
  Spawn(final.boss);
  // With the 20 steps above this makes 60 since the last attack finished. By then the mid-boss has
  // gone, and its going must not clear currentBoss or the fight flag, which belong to the final
  // boss now.
  Step(40);
  EXPECT_TRUE(Gone(midRef));  // gone at 60
  EXPECT_EQ(GameContext::currentBoss.Get(), final.boss);
  EXPECT_TRUE(GameContext::bossFightActive);
}

TEST_F(BossTest, ANormalCardsBonusFallsToHalfAtItsLimit) {
  Built b = MakeBoss({1}, {true});
  auto* card = static_cast<TestCard*>(b.attacks[0]);
  Spawn(b.boss);
  // The bonus falls in a straight line to half at the limit and stays there. At frame 1800 of 3600
  // a quarter is gone, leaving 15000000; at 5000 it is still 10000000.
  struct Case {
    std::int32_t frame, bonus;
  } cases[] = {{0, 20000000}, {1800, 15000000}, {3600, 10000000}, {5000, 10000000}};
  for (const Case& c : cases) {
    card->frameCounter = c.frame;
    EXPECT_EQ(card->GetCurrentBonus(), c.bonus) << c.frame;
  }
  // Frame 0 would pay the full bonus under a limit of 3600. With a limit of 0 the card pays half.
  card->frameCounter = 0;
  card->totalDurationFrame = 0;  // no limit to divide by
  EXPECT_EQ(card->GetCurrentBonus(), 10000000);
  // The frame counter is already back at 0, so with the limit restored the fight runs as if the
  // checks above had not touched the card.
  card->totalDurationFrame = 3600;

  StepUntil([&] { return card->frameCounter == 900; });
  // 900 of 3600 frames take off an eighth: 20000000 - 2500000 = 17500000.
  EXPECT_EQ(show.lastBonus, 17500000);
  EXPECT_EQ(started, std::vector<std::string>{"card0"});
  // Read right before the shot, so the difference holds the bonus of frame 900 and 10 points
  // besides.
  const std::int64_t before = PlayerStatus::score;
  ShootDown(b.boss);
  EXPECT_EQ(PlayerStatus::score - before, 17500000 + 10);
  EXPECT_EQ(captured, std::vector<std::string>{"card0"});
}

TEST_F(BossTest, SurvivalCardsPayByDifficulty) {
  // Easy pays the base alone, Lunatic adds 6000000 and Extra adds 10000000.
  struct Case {
    GameRank rank;
    std::int32_t base, pays;
  } cases[] = {{GameRank::Easy, 35000000, 35000000},
               {GameRank::Lunatic, 35000000, 41000000},
               {GameRank::Extra, 40000000, 50000000}};
  for (const Case& c : cases) {
    Built b = MakeBoss({1}, {true}, BossSequence::Main, c.rank);
    auto* card = static_cast<TestCard*>(b.attacks[0]);
    card->bonus = c.base;
    card->survival = true;
    Spawn(b.boss);
    StepUntil([&] { return card->frameCounter == 10; });
    ShootDown(b.boss);  // survival cards take no damage
    EXPECT_FALSE(card->IsEnded());
    const std::int64_t before = PlayerStatus::score;
    // The card can end only by its limit here, yet it pays in full: a survival bonus does not fall
    // with time as a normal card's does.
    StepUntil([&] { return card->IsEnded(); });
    EXPECT_EQ(PlayerStatus::score - before, c.pays) << int(c.rank);
    // Destroys the boss and runs one step, so the next case does not begin beside the old one.
    eng::DestroyImmediate(b.boss->GetGameObject());
    Step();
  }
  EXPECT_EQ(captured.size(), 3u);
}

TEST_F(BossTest, ABombOrAMissFailsTheCardAndATimeoutPaysHalf) {
  // A bomb or a hit is enough by itself to pay nothing and raise no capture event. Running out of
  // time with neither pays 10000000, half of the card's 20000000, and still counts as a capture.
  struct Case {
    bool bomb, hit;
    std::int64_t pays;
    bool capture;
  } cases[] = {{true, false, 0, false}, {false, true, 0, false}, {false, false, 10000000, true}};
  for (const Case& c : cases) {
    captured.clear();
    Built b = MakeBoss({1}, {true});
    auto* card = static_cast<TestCard*>(b.attacks[0]);
    Spawn(b.boss);
    StepUntil([&] { return card->frameCounter == 100; });
    // Set by hand while the card runs. The presentation must hear of the failure on the very next
    // step, though the card itself goes on to its limit.
    PlayerStatus::bombDuringSpellCard = c.bomb;
    PlayerStatus::hitDuringSpellCard = c.hit;
    Step();
    EXPECT_EQ(show.failedShown, c.bomb || c.hit);
    const std::int64_t before = PlayerStatus::score;
    StepUntil([&] { return card->IsEnded(); });
    EXPECT_EQ(card->endFrame, 3600);
    EXPECT_EQ(PlayerStatus::score - before, c.pays);
    EXPECT_EQ(captured.size(), c.capture ? 1u : 0u);
    eng::DestroyImmediate(b.boss->GetGameObject());
    Step();
    // These flags are static, so a failed case would otherwise carry over into the next one.
    PlayerStatus::ResetSpellCardFailFlags();
  }
}

TEST_F(BossTest, AStarShardAfterEveryAttackAndTheLifeDropsOnlyWhenShotDown) {
  Built b = MakeBoss({1, 1});
  // The drop list sits on the life's object, not on the boss, so each life brings its own five
  // score points.
  for (BossLife* life : b.lifes)
    life->GetGameObject()->AddComponent<DropItemCtrl>()->itemList = {{DropItemType::ScorePoint, 5}};
  Spawn(b.boss);
  StepUntil([&] { return b.attacks[0]->frameCounter == 5; });
  ShootDown(b.boss);
  EXPECT_EQ(CountItems(DropItemType::StarShard), 1);
  EXPECT_EQ(CountItems(DropItemType::ScorePoint), 5);
  // Empties the field, so the second count holds nothing but what the timeout drops.
  rig.Controller().ReleaseAllItems();
  StepUntil([&] { return b.attacks[1]->IsEnded(); });  // runs out of time
  EXPECT_EQ(CountItems(DropItemType::StarShard), 1);
  EXPECT_EQ(CountItems(DropItemType::ScorePoint), 0);
}

TEST_F(BossTest, TheLastSpellNeedsTheStageQuotaOfBuffs) {
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::SetBorderMaxForStage(4, true);
  ASSERT_EQ(PlayerStatus::borderMax, 8);
  // Tries both sides of the quota of 8: seven buffs lead to an ordinary defeat, eight to the last
  // spell.
  for (int buffs : {7, 8}) {
    PlayerStatus::borderCount = buffs;
    Built b = MakeBoss({1});
    // With eight buffs the boss is destroyed at the hand-over and b.boss may no longer be read, so
    // the test asks this reference.
    eng::Ref<TestBoss> mainRef = b.boss;
    TestBoss* form = nullptr;
    auto* lsc = b.boss->GetGameObject()->AddComponent<BossLSC>();
    // Builds the second boss when it is called, not before, so form staying null shows that the
    // last spell has not begun.
    lsc->lscTemplate = [&]() -> BossCommonBase* {
      Built f = MakeBoss({1}, {}, BossSequence::LastSpell);
      form = f.boss;
      return form;
    };
    Spawn(b.boss);
    StepUntil([&] { return b.attacks[0]->frameCounter == 2; });
    ShootDown(b.boss);
    Step(2);  // finished, then the hand-over step
    const int lastStep = step;
    if (buffs == 7) {
      EXPECT_TRUE(b.boss->isDead);  // the defeat drift
      Step(200);
      // The defeat starts on lastStep and calls for the dialog after the battle 119 steps later,
      // well within the 200 run here.
      EXPECT_TRUE(show.Has("post:150@" + std::to_string(lastStep + 119)));
      EXPECT_FALSE(form);
    } else {
      EXPECT_TRUE(Gone(mainRef));  // gone at once
      EXPECT_FALSE(GameContext::bossFightActive);
      // With the hand-over step as the task's first, 158 steps here and one more below, the new
      // boss appears on the task's 160th step.
      Step(158);  // the task counted its first step on the hand-over step
      EXPECT_FALSE(form);
      Step();
      ASSERT_TRUE(form);
      EXPECT_EQ(GameContext::currentBoss.Get(), form);
      Step();
      EXPECT_GE(static_cast<TestAttack*>(form->barrageList[0])->startedAt, 0);  // starts on its first step
      eng::DestroyImmediate(form->GetGameObject());
    }
    Step();
  }
}

TEST_F(BossTest, ABossWithoutAttacksLogsAndLeavesOnItsFirstStep) {
  std::vector<std::string> lines;
  const int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& t) { lines.push_back(t); });
  // Leaves a holder with no lives in it, so the sequencer finds nothing to run.
  Built b = MakeBoss({});
  eng::Ref<TestBoss> ref = b.boss;
  Spawn(b.boss);
  Step();
  // The listener writes into a local vector, so it has to be removed before the test returns.
  eng::Log::RemoveListener(id);
  EXPECT_TRUE(Gone(ref));
  EXPECT_FALSE(GameContext::bossFightActive);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no life holder or no attacks"), std::string::npos);
}

TEST_F(BossTest, TheBodyArrivesInTheGivenStepsAndAtOnceForZero) {
  Built b = MakeBoss({1});
  Spawn(b.boss);
  // Puts the body at the origin, so the way to go is exactly 112 units.
  b.boss->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
  b.boss->MoveToInFrames({112.0f, 0.0f}, 60);
  // 2 * 112 / 60 = 3.733, twice the average speed of 1.867 a step, so the body has to slow down on
  // its way.
  EXPECT_NEAR(b.boss->moveSpeed, 3.733f, 1e-3f);
  int arrived = 0;
  // arrived stays 0 if the body does not reach exactly 112 within 70 steps, and the lower bound
  // below then fails.
  for (int i = 1; i <= 70 && !arrived; ++i) {
    Step();
    if (b.boss->GetTransform()->GetPosition().x == 112.0f) arrived = i;
  }
  EXPECT_GE(arrived, 54);  // the speed's steps overshoot a little, the snap takes the rest
  EXPECT_LE(arrived, 61);
  // No step is run before the check: with zero frames the body is moved inside the call.
  b.boss->MoveToInFrames({-40.0f, 10.0f}, 0);
  EXPECT_EQ(b.boss->GetTransform()->GetPosition(), (eng::Vec3{-40.0f, 10.0f, 0.0f}));
}

// Every step of an attack's table due on one frame, in the order the script
// runs them: the speeds noted show the hover ran before the barrage and the
// ring move before the poses; a pose repeating every 20 frames from 10 still
// lands on the frame the attack times out on, before the timeout ends it.
TEST_F(BossTest, AnAttacksStepsOnOneFrameRunFlipHoverBarrageRingPosesThenTimeout) {
  // Builds just the boss and its holder. The life is put in by hand because MakeBoss has no way to
  // add a NotingAttack.
  Built b = MakeBoss({});
  auto* holder = b.boss->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<BossLifeHolder>();
  eng::GameObject* lifeGo = eng::GameObject::Create("life");
  lifeGo->GetTransform()->SetParent(holder->GetTransform(), false);
  auto* life = lifeGo->AddComponent<BossLife>();
  // The limit of 30 is also the frame of the flip, the barrage and the ring move, so the timeout
  // falls together with them.
  auto* attack = AddAttack<NotingAttack>(lifeGo, 1000, 30);
  AttackScript& script = attack->script;
  script.flipResetAt = 30;
  script.hoverPeriod = 1;  // every still frame is a hover turn
  script.hoverAfter = 29;
  script.barrageAt = 30;
  script.ringMove = AttackScript::RingMove{30, 0, 3.0f, {-50.0f, 100.0f, 100.0f, 50.0f}, 20.0f, 100.0f};
  script.poses = {{10, BossAnimState::Attack, 20}, {20, BossAnimState::Idle}};
  life->barrage1 = attack;
  // Goes in before the spawn, because a boss without attacks leaves on its first step.
  holder->lifes.push_back(life);
  Spawn(b.boss);
  StepUntil([&] { return attack->IsEnded(); });
  // The speed gives the order within frame 30: 0 at the flip, 0.5 after the hover, 3 after the
  // ring move. The attack pose comes at 10 and 10 + 20 = 30, the idle pose once at 20.
  EXPECT_EQ(attack->notes, (std::vector<std::string>{"pose f10 v0", "pose f20 v0", "flip f30 v0", "barrage f30 v0.5",
                                                     "pose f30 v3", "end f30 v3"}));
  EXPECT_TRUE(attack->IsFinished()) << "no finish delay: finished in the same update";
}

// The defeat's two bursts: the small one on the step the defeat starts, the
// big one 119 steps later as the boss leaves, each at the boss with its shake
// when its template is set; the sound comes with each either way.
TEST_F(BossTest, TheSmallBurstStartsTheDefeatAndTheBigOneEndsIt119StepsLater) {
  const std::string small = "Prefabs/Effect/eff_boss_end_small", big = "Prefabs/Effect/eff_boss_end_big";
  // Finds the end effects by the start of their object's name; rfind with position 0 matches at
  // the front and nowhere else.
  auto bursts = [&] {
    std::vector<EffectObject*> found;
    for (EffectObject* fx : rig.Controller().GetEffects())
      if (fx && fx->GetGameObject()->GetName().rfind("eff_boss_end_", 0) == 0) found.push_back(fx);
    return found;
  };
  struct Case {
    std::string small, big;
  } cases[] = {{small, big}, {"", big}, {small, ""}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("small '" + c.small + "', big '" + c.big + "'");
    Built b = MakeBoss({1});
    b.boss->m_EndEffect_Small = eng::ResourceRef<eng::ObjectTemplate>(c.small);
    b.boss->m_EndEffect_Big = eng::ResourceRef<eng::ObjectTemplate>(c.big);
    Spawn(b.boss);
    StepUntil([&] { return b.attacks[0]->frameCounter == 2; });
    ShootDown(b.boss);
    // Moves the boss away from its start position, so a burst found here must have read where the
    // boss is when the defeat starts.
    b.boss->GetTransform()->SetPosition({30.0f, 140.0f, 0.0f});
    Step();  // finished
    // Made after the attack has finished, and the calls are cleared too, so both logs begin with
    // the defeat.
    SoundLog sounds;
    show.calls.clear();
    Step();  // the defeat starts
    const int start = step;
    EXPECT_EQ(sounds.Count("se_enep01"), 1);
    std::vector<EffectObject*> seen = bursts();
    ASSERT_EQ(seen.size(), c.small.empty() ? 0u : 1u);
    if (!seen.empty()) {
      EXPECT_EQ(seen[0]->GetGameObject()->GetName().rfind("eff_boss_end_small", 0), 0u);
      EXPECT_EQ(seen[0]->GetTransform()->GetPosition(), (eng::Vec3{30.0f, 140.0f, 0.0f}));
    }
    // Stops one step short of the end, where the second sound must not have come yet.
    Step(118);
    EXPECT_EQ(sounds.Count("se_enep01"), 1);
    const eng::Vec3 at = b.boss->GetTransform()->GetPosition();
    EXPECT_NE(at, (eng::Vec3{30.0f, 140.0f, 0.0f})) << "the drift moved it";
    Step();
    EXPECT_EQ(sounds.Count("se_enep01"), 2);
    const std::vector<EffectObject*> now = bursts();
    // The small burst is still in the list 119 steps on, so the big one adds to the earlier count.
    ASSERT_EQ(now.size(), seen.size() + (c.big.empty() ? 0u : 1u));
    if (!c.big.empty()) {
      EXPECT_EQ(now.back()->GetGameObject()->GetName().rfind("eff_boss_end_big", 0), 0u);
      // Where the drift left the boss, a last slow step on.
      const eng::Vec3 p = now.back()->GetTransform()->GetPosition();
      EXPECT_NEAR(p.x, at.x, 0.3f);
      EXPECT_NEAR(p.y, at.y, 0.3f);
    }
    std::vector<std::string> shakes, expected;
    for (const std::string& call : show.calls)
      if (call.rfind("shake:", 0) == 0) shakes.push_back(call);
    if (!c.small.empty()) expected.push_back("shake:25@" + std::to_string(start));
    if (!c.big.empty()) expected.push_back("shake:50@" + std::to_string(start + 119));
    EXPECT_EQ(shakes, expected);
    // Clears the effects away, so the next case's search starts from an empty field.
    for (EffectObject* fx : now) {
      fx->Despawn();
      fx->Recycle();
    }
  }
}

// A per-character card of `entries` entries, each told apart by its profile,
// its following and its anchor, initialised with the run's character.
struct MultiCardCase {
  // An int rather than the enum, so values that name no character, such as 7 and -1, can be tried
  // as well.
  int character;
  int indexBefore;
  int entries;
  int index;  // after the choice
  bool selects;
};

TEST_F(BossTest, APerCharacterCardTakesTheFlyingCharactersEntryAndEndsItsKeyInTheIndex) {
  // The character is static run state. It is saved here and put back after the loop.
  const PlayerCharacter flying = PlayerStatus::character;
  const MultiCardCase cases[] = {
      {0, 3, 4, 0, true},    {1, 0, 4, 1, true}, {2, 0, 4, 2, true},
      {3, 0, 4, 3, true},    {7, 2, 4, 2, true},  // outside the four: the index chosen before stays
      {-1, 1, 4, 1, true},                        // and so for a negative character
      {9, -1, 4, -1, false},                      // a negative index selects nothing
      {3, 0, 2, 3, false},                        // nor one past the array
  };
  for (const MultiCardCase& c : cases) {
    SCOPED_TRACE(c.character);
    PlayerStatus::character = static_cast<PlayerCharacter>(c.character);
    eng::GameObject* go = eng::GameObject::Create("multi_card");
    auto* card = go->AddComponent<ScriptedMultiCard>();
    card->key = "9-9-";
    card->characterIndex = c.indexBefore;
    std::vector<std::shared_ptr<BarrageProfile>> profiles;
    std::vector<eng::Transform*> anchors;
    for (int i = 0; i < c.entries; ++i) {
      profiles.push_back(std::make_shared<BarrageProfile>());
      eng::GameObject* anchor = eng::GameObject::Create("anchor");
      anchor->GetTransform()->SetParent(go->GetTransform(), false);
      anchors.push_back(anchor->GetTransform());
      // Odd entries follow the boss and even ones do not. With a separate profile and anchor for
      // each entry, the getters show exactly which one was taken.
      card->barragesArray.push_back({profiles.back(), i % 2 == 1, anchor->GetTransform()});
    }
    // The choice is made in this call, from the character and the entries, so both must be in
    // place before it.
    card->InitBarrage();
    EXPECT_EQ(card->characterIndex, c.index);
    // The index goes into the key even when no entry matches it: character 3 with two entries
    // gives "9-9-3", and only the getters come back empty.
    EXPECT_EQ(card->GetSpellCardKey(), "9-9-" + std::to_string(c.index));
    if (c.selects) {
      EXPECT_EQ(card->GetBarrageProfile(), profiles[std::size_t(c.index)]);
      EXPECT_EQ(card->IsBarrageFollowBoss(), c.index % 2 == 1);
      EXPECT_EQ(card->GetBarragePosition(0), anchors[std::size_t(c.index)]);
    } else {
      EXPECT_EQ(card->GetBarrageProfile(), nullptr);
      EXPECT_FALSE(card->IsBarrageFollowBoss());
      EXPECT_EQ(card->GetBarragePosition(0), nullptr);
    }
    eng::DestroyImmediate(go);
  }
  PlayerStatus::character = flying;
}

// Wenla meets a card with entries for two characters only: it logs its
// missing profile, fires nothing, can be hurt and runs to its limit.
TEST_F(BossTest, APerCharacterCardWithoutTheCharactersEntryFiresNothingButRunsToItsLimit) {
  const PlayerCharacter flying = PlayerStatus::character;
  // The key checked below ends in 3, Wenla's index, which lies past the two entries added here.
  PlayerStatus::character = PlayerCharacter::Wenla;
  Built b = MakeBoss({0});
  eng::GameObject* lifeGo = b.lifes[0]->GetGameObject();
  auto* card = AddAttack<ScriptedMultiCard>(lifeGo, 1000, 300);
  card->key = "9-9-";
  card->bonus = 20000000;
  card->script.barrageAt = 1;
  for (int i = 0; i < 2; ++i) card->barragesArray.push_back({std::make_shared<BarrageProfile>(), true, {}});
  b.lifes[0]->barrage1 = card;
  std::vector<std::string> lines;
  const int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& t) { lines.push_back(t); });
  Spawn(b.boss);
  StepUntil([&] { return card->frameCounter == 2; });
  // The missing profile does not stop the barrage step from making the boss damageable, so the
  // player is not left facing a card that cannot be hurt.
  EXPECT_TRUE(b.boss->isDamageable);
  EXPECT_EQ(rig.Controller().GetEmitterCount(), 0);
  StepUntil([&] { return card->IsEnded(); });
  eng::Log::RemoveListener(id);
  PlayerStatus::character = flying;
  EXPECT_EQ(card->endFrame, 300);
  EXPECT_FALSE(card->isDefeated);
  EXPECT_EQ(card->GetSpellCardKey(), "9-9-3");
  // The missing profile is logged once in the whole run of 300 frames, not on every frame.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("profile == null") != std::string::npos; }),
            1);
}

// A mid-boss that opens with a dialog: at its 105th step it asks for the
// dialog; with one, shots pass through until it is over, then the back fire
// and attack 0 come on the step the boss finds it over; without one they come
// at once. Either way each next attack starts on the first step after a
// finish. A plain mid-boss asks for no dialog and starts no fire.
TEST_F(BossTest, AnEntryDialogMidBossFightsAfterItsDialogAndMovesOnAtOnce) {
  struct Case {
    bool entryDialog, dialogFound;
  } cases[] = {{true, true}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entryDialog ? "entry dialog" : "plain") + (c.dialogFound ? ", found" : ", none"));
    // Counts from 0 again for each case, so stamps such as "mid-dialog@105" mean the same in all
    // three.
    step = 0;
    show.calls.clear();
    show.hasMidDialog = c.dialogFound;
    Built mid = MakeBoss({1, 1}, {}, BossSequence::Mid);
    mid.boss->midEntryDialog = c.entryDialog;
    auto* first = static_cast<TestAttack*>(mid.attacks[0]);
    auto* second = static_cast<TestAttack*>(mid.attacks[1]);
    Spawn(mid.boss);
    Step(104);
    EXPECT_EQ(first->startedAt, -1);
    Step();
    EXPECT_EQ(show.Has("mid-dialog@105"), c.entryDialog);
    int fightAt = 105;
    if (c.entryDialog && c.dialogFound) {
      // The log has told the boss that there is a dialog, but the flag is the test's to raise, and
      // it must be up before the next step or the boss would find the dialog over.
      GameContext::dialogActive = true;
      EXPECT_EQ(mid.boss->fightState, BossFightState::Dialog);
      EXPECT_TRUE(mid.boss->IsCollisionDisabled());
      Step(200);
      EXPECT_EQ(first->startedAt, -1);
      EXPECT_TRUE(mid.boss->IsCollisionDisabled());
      GameContext::dialogActive = false;
      Step();
      // 105 + 200 + 1 = 306, the first step on which the boss finds the flag clear.
      fightAt = step;
      EXPECT_FALSE(mid.boss->IsCollisionDisabled());
    }
    EXPECT_EQ(first->startedAt, fightAt);
    EXPECT_EQ(show.Has("fire@" + std::to_string(fightAt)), c.entryDialog);
    Step();
    ShootDown(mid.boss);
    Step();  // finished
    const int finishedAt = step;
    // The cap of 200 leaves room for the 100 steps a plain mid-boss waits between attacks.
    StepUntil([&] { return second->startedAt >= 0; }, 200);
    EXPECT_EQ(second->startedAt, finishedAt + (c.entryDialog ? 1 : 100));
    eng::DestroyImmediate(mid.boss->GetGameObject());
    Step();
  }
}

// A stage cache holding the dialogs a test puts there; it notes what it was
// asked for and loads nothing else.
struct TestDialogs : ResourceCache {
  std::map<std::string, std::shared_ptr<DialogProfile>> held;
  std::vector<std::string> asked;
  // Initialised before the constructor body installs this cache, so it holds the earlier one,
  // which the destructor puts back.
  ResourceCache* before = ResourceCache::Current();
  TestDialogs() { ResourceCache::Install(this); }
  ~TestDialogs() override { ResourceCache::Install(before); }
  // Stores a dialog of one line under the path the locator gives for the name, since lookups
  // arrive with that path and not the bare name.
  void Hold(const std::string& name) {
    auto profile = std::make_shared<DialogProfile>();
    DialogData line;
    line.characterName = "Velda";
    line.content = name;
    profile->dialogDatas = {line};
    held[DialogProfileLocator::GetResourcePath(name)] = profile;
  }
  // Looks up without noting the request. A path that is not held gives an empty resource.
  eng::AnyResource GetCachedAny(std::string_view path) const override {
    auto it = held.find(std::string(path));
    return it == held.end() ? eng::AnyResource{} : eng::AnyResource{it->second, typeid(DialogProfile)};
  }
  // Notes the path and then answers from what is held. A request for a dialog nobody put there is
  // therefore recorded and still comes back empty.
  eng::AnyResource GetOrLoadAny(std::string_view path, std::type_index) override {
    asked.emplace_back(path);
    return GetCachedAny(path);
  }
};

// The play panel's own hooks during a run of stage 1.
class BossDialogTest : public BossTest {
 protected:
  void SetUp() override {
    // Runs first because it installs the log as the presentation; the panel made below has to
    // replace it, which the last assertion checks.
    BossTest::SetUp();
    UIMgr::ResetTypeForTesting();
    PlayerStatus::character = PlayerCharacter::Velda;
    ui = BuildUIRoot();
    ui.manager->ShowPanel<Panel_PlayUI>();
    rig.stage.engine.Frame();
    panel = eng::GameObject::Create("Panel_Play")->AddComponent<Panel_Play>();
    // The run is on stage 1 while the cases use dialog stages 2, 3 and 5, so a path built from the
    // running stage would not match.
    GameEvents::StageStart.Invoke({1});
    dialog = DialogController::Published();
    ASSERT_TRUE(dialog);
    ASSERT_NE(BossPresentation::installed, &show);
    dialogs.Hold("Dialog_St02_Velda_Mivo_Begin");
    dialogs.Hold("Dialog_St05m_Mivo_Begin");
  }
  void TearDown() override {
    // The panel is null if the set-up stopped early. It goes before the base tear-down clears the
    // installed presentation.
    if (panel) eng::DestroyImmediate(panel->GetGameObject());
    BossTest::TearDown();
    UIMgr::ResetTypeForTesting();
  }
  UIRoot ui;
  Panel_Play* panel = nullptr;
  DialogController* dialog = nullptr;
  // Built with the fixture, so this cache is already installed when SetUp creates the panel.
  TestDialogs dialogs;
};

// Each boss speaks the dialogs of its own dialog stage, wherever it fights;
// a boss without a dialog stage speaks none and asks for none.
TEST_F(BossDialogTest, ABossSpeaksTheDialogOfItsOwnStageWhereverItFights) {
  // Stage 3 is asked for but not held, so the boss goes on without a dialog. The mid-boss of stage
  // 2 asks for nothing, although it has a dialog stage.
  struct Case {
    BossSequence sequence;
    std::int32_t dialogStage;
    const char* asked;  // empty: nothing asked for
    bool speaks;
  } cases[] = {{BossSequence::Main, 2, "_Dialogs/Dialog_St02_Velda_Mivo_Begin", true},
               {BossSequence::Main, 3, "_Dialogs/Dialog_St03_Velda_Talvin_Begin", false},
               {BossSequence::Main, 0, "", false},
               {BossSequence::Mid, 5, "_Dialogs/Dialog_St05m_Mivo_Begin", true},
               {BossSequence::Mid, 2, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sequence == BossSequence::Mid ? "mid-boss" : "boss") + " of dialog stage " +
                 std::to_string(c.dialogStage));
    dialogs.asked.clear();
    Built b = MakeBoss({1}, {}, c.sequence);
    b.boss->dialogStageId = c.dialogStage;
    b.boss->midEntryDialog = c.sequence == BossSequence::Mid;
    Spawn(b.boss);
    // A final boss asks for its dialog while it spawns, a mid-boss on its 105th step.
    if (c.sequence == BossSequence::Mid) Step(105);
    EXPECT_EQ(dialogs.asked, *c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
    EXPECT_EQ(GameContext::dialogActive, c.speaks);
    EXPECT_EQ(b.boss->fightState == BossFightState::Dialog, c.speaks);
    // Closes a dialog the case may have left open and clears the flag, so the next boss does not
    // start inside it.
    dialog->Close();
    GameContext::dialogActive = false;
    eng::DestroyImmediate(b.boss->GetGameObject());
    Step();
  }
}

}  // namespace
}  // namespace qv
