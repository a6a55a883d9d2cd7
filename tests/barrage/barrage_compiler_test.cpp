/*
 * Checks how a barrage profile gets from JSON text or a record in memory to a compiled template,
 * and from there to runtime copies. The earlier tests pass profiles built in memory to the
 * compiler and look at the template or the captured log. The later ones write JSON files below a
 * temporary root and load them through the resource system, which needs the root and the resource
 * type set first. Refusals are recognised by the field path in the log, so changing how a path is
 * spelt breaks these tests.
 */
#include "barrage/barrage_compiler.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/fields.h"
#include "engine/log.h"

namespace {

using namespace qv;

// The emitters have default values, and together with the one default layer the profile compiles
// as it is; a test then changes only what it is about.
std::shared_ptr<BarrageProfile> Profile(int emitters) {
  auto p = std::make_shared<BarrageProfile>();
  p->assetName = "test_profile";
  p->emitters.resize(static_cast<std::size_t>(emitters));
  return p;
}

// src is the emitter that owns the bind and sub the one bound below it; the flags keep their
// defaults.
EmitterBindData Bind(int src, int sub) {
  EmitterBindData b;
  b.srcIndex = src;
  b.subIndex = sub;
  return b;
}

// Authored files may leave members out, so these defaults decide what such a file means. Numbers
// are held as text, which lets a field also carry a range or a name such as "self".
TEST(BarrageData, DefaultsOfNewRecords) {
  BarrageProfile p;
  ASSERT_EQ(p.layers.size(), 1u);
  EXPECT_EQ(p.layers[0].duration, 200);
  EXPECT_EQ(p.layers[0].loopCount, 1);
  EXPECT_TRUE(p.emitters.empty());
  EmitterData e;
  EXPECT_EQ(e.emitInterval, "5");
  EXPECT_EQ(e.emitPosX, "self");
  EXPECT_EQ(e.bullet.style, BulletStyle::Scale);
  EXPECT_EQ(e.bullet.colorStyle, ColorStyle::Red);
  EXPECT_EQ(e.bullet.moveSpeed, "5");
  EXPECT_EQ(e.bullet.lifeTime, "200");
}

TEST(BarrageData, ReadsAuthoredJsonAndNamesTheBadField) {
  const char* good = R"({"emitters":[{"emitDirCount":"8","bullet":{"style":3,"moveSpeed":"2+1"}}]})";
  auto p = eng::FromJsonText<BarrageProfile>(good, {"Barrages/test"});
  ASSERT_EQ(p.emitters.size(), 1u);
  EXPECT_EQ(p.emitters[0].emitDirCount, "8");
  EXPECT_EQ(p.emitters[0].bullet.style, BulletStyle::Rice);
  EXPECT_EQ(p.layers.size(), 1u);  // missing member keeps the default layer

  // The bare number 200 stands where a text is required. The empty first record still counts, so
  // the path must say index 1.
  const char* bad = R"({"emitters":[{},{"bullet":{"lifeTime":200}}]})";
  BarrageProfile out;
  std::string error;
  EXPECT_FALSE(eng::TryFromJsonText(bad, out, {"Barrages/test"}, &error));
  EXPECT_NE(error.find("emitters[1].bullet.lifeTime"), std::string::npos) << error;
}

TEST(BarrageData, ConditionsCombineLeftToRightWithoutPrecedence) {
  struct C {
    bool null;
    bool value;
    LogicType logicType;
  };
  // Each logicType joins its condition to the result so far. In the fifth row (true Or true) And
  // false is false; giving And precedence would make it true Or (true And false), which is true.
  struct Case {
    std::vector<C> conditions;
    bool expected;
  } cases[] = {
      {{}, false},
      {{{true, true, LogicType::And}, {false, true, LogicType::And}}, false},  // first Null: false
      {{{false, true, LogicType::And}, {true, false, LogicType::And}}, true},  // later Null skipped
      {{{false, false, LogicType::And}, {false, true, LogicType::Or}, {false, true, LogicType::And}}, true},
      {{{false, true, LogicType::And}, {false, true, LogicType::Or}, {false, false, LogicType::And}}, false},
      {{{false, true, LogicType::And}, {false, false, static_cast<LogicType>(7)}}, true},  // unknown: unchanged
  };
  for (const auto& c : cases) {
    int evaluated = 0;
    bool r = EvaluateConditions(
        c.conditions, [](const C& x) { return x.null; },
        [&](const C& x) {
          ++evaluated;
          return x.value;
        });
    EXPECT_EQ(r, c.expected);
  }
}

TEST(BarrageData, GroupFrameOffsetMovesFrameConditions) {
  auto holdsAt = [](int interval, int increment) {
    std::vector<int> frames;
    int offset = 0;
    for (int f = 1; f <= 160; ++f) {
      // The offset advances before the comparison within a frame. With interval and increment 60,
      // offsets 0, 60 and 120 move the frame compared with from 30 to 90 and then 150; increment 0
      // leaves only frame 30.
      offset = AdvanceGroupFrameOffset(offset, f, interval, increment);
      if (f == GroupFrameCompareValue(30, offset)) frames.push_back(f);
    }
    return frames;
  };
  EXPECT_EQ(holdsAt(60, 60), (std::vector<int>{30, 90, 150}));
  EXPECT_EQ(holdsAt(60, 0), (std::vector<int>{30}));
  // A huge authored increment stops at the limit instead of overflowing.
  EXPECT_EQ(AdvanceGroupFrameOffset(INT32_MAX - 5, 61, 60, 60), INT32_MAX);
  EXPECT_EQ(AdvanceGroupFrameOffset(INT32_MAX, 121, 60, INT32_MAX), INT32_MAX);
  EXPECT_EQ(GroupFrameCompareValue(INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(GroupFrameCompareValue(-30, 100), 70);
}

TEST(BarrageCompiler, RandomBulletTextGivesStyleAndColourLists) {
  // The text is a style list, a semicolon and a colour list. Blank text or a missing semicolon
  // leaves both absent, "_" leaves one absent, and empty pieces are dropped, so ";;3;;1" reads as
  // "3;1".
  struct Case {
    std::optional<std::string> text;
    std::optional<std::vector<int>> styles, colors;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt},
      {"  ", std::nullopt, std::nullopt},
      {"1,2", std::nullopt, std::nullopt},  // no semicolon
      {"3,4;0,5", std::vector<int>{3, 4}, std::vector<int>{0, 5}},
      {" 1 , 2 ;_", std::vector<int>{1, 2}, std::nullopt},
      {"_;2", std::nullopt, std::vector<int>{2}},
      {";;3;;1", std::vector<int>{3}, std::vector<int>{1}},
  };
  for (const auto& c : cases) {
    StyleList s;
    ColorList col;
    BarrageCompiler::ParseRandomBulletStr(c.text, s, col, "x");
    ASSERT_EQ(static_cast<bool>(s), c.styles.has_value()) << c.text.value_or("(absent)");
    ASSERT_EQ(static_cast<bool>(col), c.colors.has_value()) << c.text.value_or("(absent)");
    if (s) {
      for (std::size_t i = 0; i < s->size(); ++i) EXPECT_EQ(static_cast<int>((*s)[i]), (*c.styles)[i]);
    }
    if (col) {
      for (std::size_t i = 0; i < col->size(); ++i) EXPECT_EQ(static_cast<int>((*col)[i]), (*c.colors)[i]);
    }
  }
  StyleList s;
  ColorList col;
  // Spaces are accepted around numbers but not after the placeholder: "_ " is refused like the
  // letter a.
  EXPECT_THROW(BarrageCompiler::ParseRandomBulletStr("a;1", s, col, "x"), BarrageCompileError);
  EXPECT_THROW(BarrageCompiler::ParseRandomBulletStr("_ ;1", s, col, "x"), BarrageCompileError);
}

TEST(BarrageCompiler, CacheReturnsTheSameTemplateForTheSameAsset) {
  BarrageCompiler compiler;
  auto p = Profile(1);
  auto a = compiler.Compile(p);
  ASSERT_TRUE(a);
  EXPECT_EQ(compiler.Compile(p), a);
  // With false the compiler neither returns the cached template nor stores the new one, hence the
  // count of 1.
  auto fresh = compiler.CompileEx(p, false);
  EXPECT_NE(fresh, a);
  EXPECT_EQ(compiler.CacheSize(), 1u);
  // A reloaded (changed) asset is a new object and compiles anew.
  auto changed = std::make_shared<BarrageProfile>(*p);
  // The copy has the same assetName, so a cache keyed by name would hand back the old template and
  // its count.
  changed->emitters[0].emitDirCount = "12";
  auto b = compiler.Compile(changed);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->emitters[0]->emitDirCount.GetValue(), 12);
  compiler.ClearCache();
  EXPECT_EQ(compiler.CacheSize(), 0u);
  EXPECT_EQ(compiler.Compile(nullptr), nullptr);
}

TEST(BarrageCompiler, BindsDecideTheRoots) {
  BarrageCompiler compiler;
  {
    auto p = Profile(0);
    EXPECT_TRUE(compiler.Compile(p)->rootEmitters.empty());
  }
  {
    auto p = Profile(3);
    p->emitters[0].enable = false;
    // Emitter 1 is bound below 0, and an emitter that is nobody's child is a root. Being disabled
    // does not change that for 0.
    p->emitterBinds = {Bind(0, 1)};
    auto t = compiler.Compile(p);
    ASSERT_EQ(t->rootEmitters.size(), 2u);  // 0 (disabled, still a root) and 2
    EXPECT_EQ(t->rootEmitters[0]->index, 0);
    EXPECT_EQ(t->rootEmitters[1]->index, 2);
    ASSERT_TRUE(t->emitters[0]->binds);
    EXPECT_EQ((*t->emitters[0]->binds)[0].child, t->emitters[1].get());
    EXPECT_FALSE(t->emitters[2]->binds);  // absent, not empty
  }
  {
    eng::LogCapture cap;
    auto p = Profile(3);
    // Emitters 0 and 1 bind each other and 2 binds itself, so all three are children and no root
    // is left; the template is still delivered, with a log entry.
    p->emitterBinds = {Bind(0, 1), Bind(1, 0), Bind(2, 2)};
    auto t = compiler.Compile(p);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->rootEmitters.empty());
    EXPECT_EQ(t->cyclicEmitters, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(cap.Contains("cycle"));
  }
}

// The cycle search walks with its own stack: a chain this long overflows
// the thread's stack when each bound emitter costs a call.
TEST(BarrageCompiler, LongBindChainsCompile) {
  BarrageCompiler compiler;
  const int n = 35000;
  auto p = Profile(n);
  for (int i = 0; i + 1 < n; ++i) p->emitterBinds.push_back(Bind(i, i + 1));
  p->emitterBinds.push_back(Bind(n - 1, 1));  // the chain ends in a ring over all but the first
  eng::LogCapture cap;
  auto t = compiler.Compile(p);
  ASSERT_TRUE(t);
  // The ring is 1 to 34999, which makes 34999 emitters. Emitter 0 leads into it but lies outside,
  // so it stays the only root.
  EXPECT_EQ(t->cyclicEmitters.size(), static_cast<std::size_t>(n - 1));
  EXPECT_EQ(t->cyclicEmitters.front(), 1);
  ASSERT_EQ(t->rootEmitters.size(), 1u);
  EXPECT_EQ(t->rootEmitters[0]->index, 0);
}

// What the compiler fills depends on the result type: each line here is a
// rule that a uniform copy would get wrong.
TEST(BarrageCompiler, FillsEachResultTypeByItsOwnRule) {
  BarrageCompiler compiler;
  auto p = Profile(2);
  auto& group = p->emitters[0].eventGroups.emplace_back();
  // 1 and 30 must fill an x position, 2 and 31 a y position, as expectX lists in the same order.
  for (int type : {1, 2, 30, 31}) {
    EmitterEventResultData r;
    r.type = static_cast<EmitterResultType>(type);
    r.targetValue = "self+4";
    group.eventDatas.push_back({true, {}, r});
  }
  BulletEventResultData bx, by, b102;
  bx.type = BulletResultType::X;
  bx.targetValue = by.targetValue = "self";
  by.type = static_cast<BulletResultType>(51);
  b102.type = static_cast<BulletResultType>(102);
  p->emitters[0].bullet.eventGroups.push_back({true, {}, 1, 0, {{true, {}, bx}, {true, {}, by}, {true, {}, b102}}});
  p->emitters[0].customShootSoundName = "  shot01 \t";
  // After the two indices come the four flags; one is off, so copying a single value to all of
  // them is noticed.
  p->emitterBinds = {{0, 1, true, true, true, false}};
  auto t = compiler.Compile(p);
  ASSERT_TRUE(t);
  const auto& events = t->emitters[0]->eventGroups[0].events;
  const bool expectX[] = {true, false, true, false};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(events[i].result.posValue.isPosX, expectX[i]) << i;
  const auto& bevents = t->emitters[0]->bullet.eventGroups[0].events;
  EXPECT_TRUE(bevents[0].result.posValue.isPosX);
  EXPECT_FALSE(bevents[1].result.posValue.isPosX);
  EXPECT_EQ(bevents[2].result.floatValue.GetValue(), 0.0f);  // empty text: a fixed 0
  EXPECT_EQ(t->emitters[0]->customShootSoundName, std::optional<std::string>("shot01"));
  const EmitterBindFlags& f = (*t->emitters[0]->binds)[0].flags;
  EXPECT_TRUE(f.isRelativeBind && f.isDeepBind && f.isMoveBind);
  EXPECT_FALSE(f.shouldRelativeBindKeep);
}

TEST(BarrageCompiler, EmptyValuesFallBackOnlyWhereAllowed) {
  BarrageCompiler compiler;
  auto p = Profile(1);
  auto& group = p->emitters[0].eventGroups.emplace_back();
  EmitterEventResultData extra;
  extra.type = EmitterResultType::ExtraShoot;
  group.eventDatas.push_back({true, {}, extra});
  auto& bgroup = p->emitters[0].bullet.eventGroups.emplace_back();
  BulletEventResultData destroy;
  destroy.type = BulletResultType::DestroySelf;
  bgroup.eventDatas.push_back({true, {}, destroy});
  auto t = compiler.Compile(p);
  ASSERT_TRUE(t);
  // The fallback depends on the type: 0 for the first, 1 for the second. For Radius the same empty
  // text refuses the whole profile in the next test.
  EXPECT_EQ(t->emitters[0]->eventGroups[0].events[0].result.floatValue.GetValue(), 0.0f);
  EXPECT_EQ(t->emitters[0]->bullet.eventGroups[0].events[0].result.floatValue.GetValue(), 1.0f);
}

TEST(BarrageCompiler, BadProfilesAreRefusedWholeWithThePath) {
  // Each edit breaks one spot of a profile that compiles otherwise. It has one layer and one
  // emitter, so layer 3 and bind target 5 do not exist. In "3e38+3e38" each part fits a float,
  // whose limit is about 3.4e38, but the upper end 6e38 does not.
  struct Case {
    const char* name;
    void (*edit)(BarrageProfile&);
    const char* path;
  } cases[] = {
      {"empty radius value",
       [](BarrageProfile& p) {
         EmitterEventResultData r;
         r.type = EmitterResultType::Radius;
         p.emitters[0].eventGroups.push_back({true, {}, 1, 0, {{true, {}, r}}});
       },
       "emitters[0].eventGroups[0].eventDatas[0].result.targetValue"},
      {"event without result",
       [](BarrageProfile& p) {
         p.emitters[0].bullet.eventGroups.push_back({true, {}, 1, 0, {{true, {}, std::nullopt}}});
       },
       "emitters[0].bullet.eventGroups[0].eventDatas[0].result"},
      {"layer out of range", [](BarrageProfile& p) { p.emitters[0].layerIndex = 3; }, "emitters[0].layerIndex"},
      {"bind out of range", [](BarrageProfile& p) { p.emitterBinds.push_back(Bind(0, 5)); },
       "emitterBinds[0].subIndex"},
      {"bad text number", [](BarrageProfile& p) { p.emitters[0].bullet.moveSpeed = "fast"; },
       "emitters[0].bullet.moveSpeed"},
      {"negative integer range", [](BarrageProfile& p) { p.emitters[0].bullet.hp = "3+ -2"; },
       "emitters[0].bullet.hp: \"3+ -2\" is not an integer number"},
      {"float range past the limit", [](BarrageProfile& p) { p.emitters[0].emitRange = "3e38+3e38"; },
       "emitters[0].emitRange"},
      {"direction range past the limit", [](BarrageProfile& p) { p.emitters[0].speedDir = "3e38+3e38"; },
       "emitters[0].speedDir"},
      {"bad drop count",
       [](BarrageProfile& p) {
         p.emitters[0].bullet.dropItems.push_back({DropItemType::Life, "x"});
       },
       "emitters[0].bullet.dropItems[0].count"},
  };
  for (const auto& c : cases) {
    // A new compiler per case, so a cache size of 0 speaks for this profile alone: a refused one
    // must not be remembered.
    BarrageCompiler compiler;
    auto p = Profile(1);
    c.edit(*p);
    eng::LogCapture cap;
    EXPECT_EQ(compiler.Compile(p), nullptr) << c.name;
    EXPECT_TRUE(cap.Contains(c.path)) << c.name << ": " << (cap.Lines().empty() ? "" : cap.Lines().back());
    EXPECT_EQ(compiler.CacheSize(), 0u);
  }
}

TEST(BarrageTemplates, RuntimeCopiesNeverReachTheTemplate) {
  BarrageCompiler compiler;
  auto p = Profile(1);
  p->emitters[0].bullet.randomBulletStr = "1,2;3";
  p->emitters[0].bullet.dropItems.push_back({DropItemType::PowerPoint, "2"});
  BulletEventResultData speed;
  speed.type = BulletResultType::Speed;
  speed.targetValue = "3";
  p->emitters[0].bullet.eventGroups.push_back({true, {}, 1, 0, {{true, {}, speed}}});
  auto t = compiler.Compile(p);
  const BulletTemplate& bt = t->emitters[0]->bullet;

  // Two copies of one template: changing a must show neither in bt nor in b, which stand for the
  // shared source and another bullet alive at the same time.
  BulletRuntimeData a(bt), b(bt);
  a.eventGroups[0].events[0].enable = false;
  a.dropItems[0].count = RTIntNumber(9);
  EXPECT_TRUE(bt.eventGroups[0].events[0].enable);
  EXPECT_TRUE(b.eventGroups[0].events[0].enable);
  EXPECT_EQ(bt.dropItems[0].count.GetValue(), 2);
  EXPECT_EQ(a.randomStyles, bt.randomStyles);  // shared, not copied

  EmitterRuntimeData e(*t->emitters[0]);
  e.emitDirCount = RTIntNumber(40);
  e.CopyFrom(*t->emitters[0]);  // a new cycle undoes the change
  EXPECT_EQ(e.emitDirCount.GetValue(), 1);
  // An emitter handle keeps the whole barrage alive.
  auto handle = t->Share(t->emitters[0].get());
  // Both the local pointer and the cache entry must go, or they would keep the emitter alive and
  // the last check would prove nothing about handle.
  t.reset();
  compiler.ClearCache();
  EXPECT_EQ(handle->index, 0);
}

}  // namespace

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "engine/resources.h"
#include "engine/testing.h"

namespace {

TEST(BarrageProfileAsset, LoadsCheckedAndNamedOrNotAtAll) {
  eng::EngineTestScope engine;
  // The process id keeps test processes running at once out of each other's directory.
  auto root = std::filesystem::temp_directory_path() / ("qv_barrage_assets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Barrages");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded.
  std::ofstream(root / "Barrages" / "good.json")
      << R"({"$type":"BarrageProfile","emitters":[{"emitDirCount":"6","bullet":{"moveSpeed":"3+1"}}]})";
  // The result has a type but no targetValue. That is well-formed JSON, so the refusal below comes
  // from checks on content during loading.
  std::ofstream(root / "Barrages" / "bad.json")
      << R"({"$type":"BarrageProfile","emitters":[{"bullet":{"eventGroups":[{"eventDatas":[{"result":{"type":3}}]}]}}]})";
  eng::Resources::SetRoot(root);
  qv::BarrageProfile::RegisterResourceType();

  auto good = eng::Resources::Load<qv::BarrageProfile>("Barrages/good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->assetName, "good");
  qv::BarrageCompiler compiler;
  EXPECT_EQ(compiler.Compile(good)->emitters[0]->emitDirCount.GetValue(), 6);

  eng::LogCapture cap;
  EXPECT_EQ(eng::Resources::Load<qv::BarrageProfile>("Barrages/bad"), nullptr);
  EXPECT_TRUE(cap.Contains("Barrages/bad"));
  EXPECT_TRUE(cap.Contains("emitters[0].bullet.eventGroups[0].eventDatas[0].result.targetValue"));

  eng::Resources::Clear();
  eng::Resources::SetRoot({});
  std::filesystem::remove_all(root);
}

// Gives each test its own asset root with a single profile file that is rewritten and loaded again
// under the same name. The repeated cases rely on a failed load not being remembered.
class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("qv_barrage_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Barrages");
    eng::Resources::SetRoot(root_);
    qv::BarrageProfile::RegisterResourceType();
  }
  void TearDown() override {
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    std::filesystem::remove_all(root_);
  }
  // Writes Barrages/file.json with these members after its "$type".
  void Write(const std::string& members) {
    std::ofstream(root_ / "Barrages" / "file.json", std::ios::trunc)
        << R"({"$type":"BarrageProfile",)" << members << "}";
  }
  // The file fails to load with exactly one error line holding `line`.
  void ExpectRefused(const std::string& members, const std::string& line) {
    Write(members);
    eng::LogCapture cap;
    EXPECT_EQ(eng::Resources::Load<qv::BarrageProfile>("Barrages/file"), nullptr) << line;
    // Counting errors catches a loader that goes on after the first problem; Contains needs only
    // the start of the message, so line may stop early.
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1) << line;
    EXPECT_TRUE(cap.Contains("Resources: Barrages/file: " + line))
        << line << "\n got: " << (cap.Lines().empty() ? "" : cap.Lines().back());
  }
  // A member, so it is built before SetUp and destroyed after TearDown, both of which use the
  // resource system.
  eng::EngineTestScope engine_;
  std::filesystem::path root_;
};

// JsonList(3, "{}") gives "[{},{},{}]", and a count of 0 gives "[]".
std::string JsonList(std::size_t n, const std::string& item) {
  std::string out = "[";
  for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out + "]";
}

// A broken or hostile file of absurd size gives one line, before its
// records are built.
TEST_F(ProfileFileTest, OversizedProfilesAreRefusedWithOneLine) {
  std::string chain = "[";
  // Doubled braces are literal ones in fmt. The last bind points at 20000, one past the last
  // emitter, yet the count is what must be reported.
  for (int i = 0; i < 20000; ++i)
    chain += fmt::format("{0}{{\"srcIndex\":{1},\"subIndex\":{2}}}", i ? "," : "", i, i + 1);
  chain += "]";
  // One group of 256 events, the most such a list may hold. With 257 emitters like this, numbers 0
  // to 255 use up 256 * 256 = 65536, so number 256 is the first beyond the total.
  const std::string events = R"({"eventGroups":[{"eventDatas":)" + JsonList(256, R"({"result":{"type":28}})") + "}]}";
  // The first case breaks two limits, 20000 emitters and 20000 binds, and expects only the binds
  // to be named, so their count is checked first.
  const struct {
    std::string members;
    const char* line;
  } cases[] = {
      {R"("emitters":)" + JsonList(20000, "{}") + R"(,"emitterBinds":)" + chain,
       "emitterBinds: 20000 entries, more than the 4096 a profile may hold"},
      {R"("emitters":)" + JsonList(1025, "{}"), "emitters: 1025 entries, more than the 1024"},
      {R"("layers":)" + JsonList(257, "{}"), "layers: 257 entries"},
      {R"("emitters":[{},{"eventGroups":[{"eventDatas":[{"conditions":)" + JsonList(300, "{}") + "}]}]}]",
       "emitters[1].eventGroups[0].eventDatas[0].conditions: 300 entries"},
      {R"("emitters":[{"bullet":{"dropItems":)" + JsonList(257, "{}") + "}}]",
       "emitters[0].bullet.dropItems: 257 entries"},
      {R"("emitters":[{"bullet":{"eventGroups":)" + JsonList(257, "{}") + "}}]",
       "emitters[0].bullet.eventGroups: 257 entries"},
      // Each list within its limit, but too many events together.
      {R"("emitters":)" + JsonList(257, events), "emitters[256].eventGroups[0].eventDatas: more than the 65536 events"},
  };
  for (const auto& c : cases) ExpectRefused(c.members, c.line);
  // At the limits of a list it loads.
  Write(R"("emitters":[)" + events + "," + JsonList(1023, "{}").substr(1));
  // The file holds 1024 emitters, one with 256 events and 1023 empty; substr(1) strips the opening
  // bracket so that both parts form one list.
  EXPECT_TRUE(eng::Resources::Load<qv::BarrageProfile>("Barrages/file"));
}

// Every text of a profile is required, so null is not "keep the default".
TEST_F(ProfileFileTest, NullWhereATextListOrRecordIsExpectedIsRefused) {
  const struct {
    const char* members;
    const char* line;
  } cases[] = {
      {R"("emitters":[{"bullet":{"moveSpeed":null}}])", "emitters[0].bullet.moveSpeed: expected string, got null"},
      {R"("emitters":[{"emitInterval":null}])", "emitters[0].emitInterval: expected string, got null"},
      {R"("emitters":[{"bullet":null}])", "emitters[0].bullet: expected object, got null"},
      {R"("layers":null)", "layers: expected array, got null"},
      {R"("emitters":[null])", "emitters[0]: expected object, got null"},
  };
  for (const auto& c : cases) ExpectRefused(c.members, c.line);
  // Optional members still take null as absent.
  Write(R"("description":null,"emitters":[{"customShootSoundName":null}])");
  EXPECT_TRUE(eng::Resources::Load<qv::BarrageProfile>("Barrages/file"));
}

}  // namespace
