/*
 * Checks the names and paths built for dialogs and endings, then the defaults and reading rules of
 * small data records. The locators are static functions from stage and character to a name, so the
 * tests are mostly tables of expected strings. The record tests parse short JSON texts and look at
 * the fields that result.
 */
#include "data/profiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/asset_sets.h"
#include "engine/fields.h"

namespace qv {
namespace {

using PC = PlayerCharacter;
// The expected value where a stage or character has no dialog.
const auto kNone = std::optional<std::string>();

TEST(DialogNames, ByStageAndCharacter) {
  struct Case {
    std::int32_t stage;
    int character;
    std::optional<std::string> begin, end, midBegin;
  };
  // Boss dialog names contain the character, but the mid-boss name does not: Taskel and Pirell
  // share the same one in stage 5. Stage 100 is written as StEx in the names.
  const Case cases[] = {
      {1, 3, "Dialog_St01_Wenla_Oyla_Begin", "Dialog_St01_Wenla_Oyla_End", kNone},
      {5, 1, "Dialog_St05_Taskel_Zelpa_Begin", "Dialog_St05_Taskel_Zelpa_End", "Dialog_St05m_Mivo_Begin"},
      {5, 2, "Dialog_St05_Pirell_Zelpa_Begin", "Dialog_St05_Pirell_Zelpa_End", "Dialog_St05m_Mivo_Begin"},
      {6, 0, "Dialog_St06_Velda_Havil_Begin", kNone, kNone},  // no dialog after the last boss
      {100, 0, "Dialog_StEx_Velda_Odra_Begin", "Dialog_StEx_Velda_Odra_End", kNone},
      {3, 4, kNone, kNone, kNone},  // no such character
      {7, 0, kNone, kNone, kNone},
  };
  for (const Case& c : cases) {
    const auto who = static_cast<PC>(c.character);
    EXPECT_EQ(DialogProfileLocator::GetBossBeginDialogName(c.stage, who), c.begin) << c.stage << "/" << c.character;
    EXPECT_EQ(DialogProfileLocator::GetBossEndDialogName(c.stage, who), c.end) << c.stage << "/" << c.character;
    EXPECT_EQ(DialogProfileLocator::GetMidBossBeginDialogName(c.stage, who), c.midBegin) << c.stage;
    // None of the listed stages has a dialog after its mid-boss.
    EXPECT_EQ(DialogProfileLocator::GetMidBossEndDialogName(c.stage, who), kNone);
  }
  EXPECT_EQ(DialogProfileLocator::GetResourcePath("x"), "_Dialogs/x");
  EXPECT_EQ(DialogProfileLocator::LoadDialog(std::string(), false), nullptr);
  // The count matches the three stage 5 names in the table: boss begin, boss end and mid-boss
  // begin.
  EXPECT_EQ(DialogProfileLocator::StagePreloadPaths(5, PC::Velda).size(), 3u);
}

TEST(EndingPaths, ByCharacter) {
  EXPECT_EQ(EDProfileLocator::GetResourcePath(PC::Velda), "_EDs/ED_Velda");
  EXPECT_EQ(EDProfileLocator::GetResourcePath(PC::Wenla), "_EDs/ED_Wenla");
  // An unknown character gives the bare folder rather than an empty string or an error, so a
  // caller cannot detect it by testing for empty.
  EXPECT_EQ(EDProfileLocator::GetResourcePath(static_cast<PC>(9)), "_EDs/");
}

TEST(SmallProfiles, DefaultsAndTheRulesTheirReadersApply) {
  DialogData line;
  // A line waits for the player by default and also at 0; a positive limit such as 90 frames turns
  // the waiting off.
  EXPECT_TRUE(line.WaitsForPlayer());
  line.maxWaitFrameTime = 0;
  EXPECT_TRUE(line.WaitsForPlayer());
  line.maxWaitFrameTime = 90;
  EXPECT_FALSE(line.WaitsForPlayer());
  // The second value decides: at 0 the entry does not apply, even though the first is 500.
  EXPECT_FALSE((BossBarrageHpInfo{500, 0}.Applies()));
  EXPECT_TRUE((BossBarrageHpInfo{500, 1800}.Applies()));
  BGMProfile bgm;
  EXPECT_EQ(bgm.startTime, -1.0f);
  EXPECT_EQ(bgm.loopEndTime, -1.0f);
}

TEST(AssetSetRecords, EmptyDocumentsReadAsEmptyListsAndSpritesAsSheetAndName) {
  BulletAssetCollection collection;
  // Missing keys are no error and leave the lists empty.
  eng::ReadFields(eng::ParseJson("{}"), collection);
  EXPECT_TRUE(collection.bulletAssetSetList.empty());
  EXPECT_TRUE(collection.laserAssetSetList.empty());
  BulletAssetInfo_Anim anim;
  EXPECT_EQ(anim.animFPS, 10.0f);
  BulletEndColorInfo tint;
  eng::ReadFields(eng::ParseJson(R"({"colorStyle": 5, "color": [0.1, 0.2, 0.9, 1]})"), tint);
  EXPECT_FLOAT_EQ(tint.color.b, 0.9f);
  BulletAssetInfo info;
  eng::ReadFields(eng::ParseJson(R"({"bulletStyle": 3, "colorStyle": 2,
      "sprite": {"sheet": "Sprites/placeholder_bullets", "sprite": "bullet_03_2"}})"),
                  info);
  EXPECT_EQ(info.sprite.sheet.Path(), "Sprites/placeholder_bullets");
  EXPECT_EQ(info.sprite.sprite, "bullet_03_2");
  // A sheet path that climbs out of its folder is refused while the record is read, before
  // anything tries to load it.
  EXPECT_THROW(eng::ReadFields(eng::ParseJson(R"({"sprite": {"sheet": "../x", "sprite": "y"}})"), info),
               eng::FieldError);
}

}  // namespace
}  // namespace qv
