/*
 * Checks the fixed table of spell cards: which keys each difficulty lists, how those lists narrow
 * down for one character, and which title a key has at each rank. Most expectations are exact
 * counts and names, so an added, removed or renamed card needs matching changes here. The last
 * test ties the parts together by walking every key of the lists through the title lookup.
 */
#include "data/spell_card_catalog.h"

#include <gtest/gtest.h>

#include <set>

namespace qv {
namespace {

using Keys = std::vector<std::string>;

TEST(SpellCardCatalog, ListsPerDifficultyAndCharacter) {
  EXPECT_EQ(SpellCardCatalog::easyList.size(), 37u);
  EXPECT_EQ(SpellCardCatalog::normalList.size(), 45u);
  EXPECT_EQ(SpellCardCatalog::hardLunaticList.size(), 46u);
  EXPECT_EQ(SpellCardCatalog::extraList.size(), 35u);
  EXPECT_EQ(SpellCardCatalog::hardLunaticList.front(), "1-m-1");
  EXPECT_EQ(SpellCardCatalog::normalList[2], "1-fsc");
  // An unknown rank falls back to the Hard and Lunatic list. Comparing addresses shows that it is
  // that very list, not an equal copy.
  EXPECT_EQ(&SpellCardCatalog::GetDifficultyList(static_cast<GameRank>(7)), &SpellCardCatalog::hardLunaticList);

  SpellCardCatalog::BuildCharacterLists();
  struct Case {
    GameRank rank;
    std::size_t count;
  };
  // A difficulty list holds the variants of all four characters, and each character keeps a
  // quarter of them. Easy has 3 such cards, so 37 - 3 * 3 = 28; Extra has 7, so 35 - 7 * 3 = 14.
  for (const Case c : {Case{GameRank::Easy, 28}, Case{GameRank::Normal, 36}, Case{GameRank::Hard, 37},
                       Case{GameRank::Lunatic, 37}, Case{GameRank::Extra, 14}}) {
    for (int ch = 0; ch < 4; ++ch)
      EXPECT_EQ(SpellCardCatalog::GetSpellCardIds(c.rank, static_cast<PlayerCharacter>(ch)).size(), c.count)
          << static_cast<int>(c.rank) << "/" << ch;
  }

  const Keys& easyTaskel = SpellCardCatalog::GetSpellCardIds(GameRank::Easy, PlayerCharacter::Taskel);
  EXPECT_EQ(Keys(easyTaskel.begin(), easyTaskel.begin() + 3), (Keys{"1-1", "1-2", "2-m-1"}));
  Keys stage4;
  for (const auto& k : easyTaskel)
    if (k.rfind("4-", 0) == 0 && SpellCardCatalog::IsCharacterSpecific(k)) stage4.push_back(k);
  EXPECT_EQ(stage4, (Keys{"4-2-1", "4-3-1", "4-4-1"}));

  EXPECT_EQ(SpellCardCatalog::GetSpellCardIds(GameRank::Extra, PlayerCharacter::Wenla),
            (Keys{"ex-m-1", "ex-m-2", "ex-m-3", "ex-1-3", "ex-2-3", "ex-3-3", "ex-4-3", "ex-5-3", "ex-6-3", "ex-7-3",
                  "ex-8", "ex-9", "ex-10", "ex-fsc"}));
  // Outside the table: empty lists, and no character-specific key for an unknown character.
  EXPECT_TRUE(SpellCardCatalog::GetSpellCardIds(static_cast<GameRank>(5), PlayerCharacter::Velda).empty());
  EXPECT_TRUE(SpellCardCatalog::GetSpellCardIds(GameRank::Easy, static_cast<PlayerCharacter>(9)).empty());
  // Only the 7 Extra keys shared by all characters remain.
  EXPECT_EQ(SpellCardCatalog::FilterForCharacter(static_cast<PlayerCharacter>(9), GameRank::Extra).size(), 7u);
}

TEST(SpellCardCatalog, CharacterSpecificKeys) {
  // Three parts are not enough: in ex-m-1 and 3-m-2 the middle part is no number. Two-part keys
  // such as ex-10 do not count either, even though they end in digits.
  for (const char* k : {"ex-m-1", "6-fsc1", "1-1", "3-m-2", "ex-fsc", "ex-10"})
    EXPECT_FALSE(SpellCardCatalog::IsCharacterSpecific(k)) << k;
  for (const char* k : {"ex-3-0", "4-2-0", "ex-7-3"}) EXPECT_TRUE(SpellCardCatalog::IsCharacterSpecific(k)) << k;
}

TEST(SpellCardCatalog, Titles) {
  const auto title = SpellCardCatalog::GetSpellCardTitle;
  EXPECT_EQ(title("1-1", GameRank::Easy), "星符「夏夜的晚星」");
  EXPECT_EQ(title("1-1", GameRank::Easy), title("1-1", GameRank::Lunatic));
  EXPECT_EQ(title("2-m-1", GameRank::Normal), "魔矢「无限之箭」");
  EXPECT_EQ(title("2-m-1", GameRank::Hard), "魔矢「轮回的万箭」");
  EXPECT_EQ(title("5-3", GameRank::Easy), "混沌「守护的心意」");
  // Extra takes the higher title, as Hard and Lunatic do.
  EXPECT_EQ(title("5-3", GameRank::Extra), "混沌「守护之心」");
  EXPECT_EQ(title("ex-fsc", GameRank::Extra), "霞符「幻紫仙门」");
  // An unknown or empty key yields an empty title instead of an error.
  EXPECT_EQ(title("9-9", GameRank::Easy), "");
  EXPECT_EQ(title("", GameRank::Easy), "");

  // Every key of every list has a title; 12 keys have a second one for Hard
  // and above: 93 titles over 81 keys, each a word and a name in corner brackets.
  std::set<std::string> keys;
  for (GameRank r : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Extra})
    for (const auto& k : SpellCardCatalog::GetDifficultyList(r)) keys.insert(k);
  EXPECT_EQ(keys.size(), 81u);
  const auto all = SpellCardCatalog::AllKeys();
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), keys);
  // The set comparison above would hide repeated keys; the size check rules them out.
  EXPECT_EQ(all.size(), 81u);
  const std::set<std::string> twoTitles = {"2-m-1", "2-1", "2-2", "2-3", "3-m-1", "3-m-2",
                                           "3-1",   "3-3", "4-1", "5-2", "5-3",   "5-4"};
  std::set<std::string> titles;
  for (const auto& k : keys) {
    const std::string& low = title(k, GameRank::Normal);
    const std::string& high = title(k, GameRank::Hard);
    // Checks both directions: a key in the list must have two different titles, and any other key
    // must have the same one at both ranks.
    EXPECT_EQ(low != high, twoTitles.count(k) == 1) << k;
    EXPECT_EQ(high, title(k, GameRank::Lunatic)) << k;
    EXPECT_EQ(high, title(k, GameRank::Extra)) << k;
    EXPECT_EQ(low, title(k, GameRank::Easy)) << k;
    for (const std::string& t : {low, high}) {
      const auto open = t.find("「");
      ASSERT_NE(open, std::string::npos) << k;
      EXPECT_GT(open, 0u) << k;
      // The closing bracket must be the last character. Sizes are in bytes, and each bracket takes
      // three in UTF-8.
      EXPECT_EQ(t.size() - t.rfind("」"), std::string("」").size()) << k;
      // The title must be longer than the two brackets and what precedes them, so the name between
      // them is not empty.
      EXPECT_GT(t.size(), open + 2 * std::string("「").size()) << k;
      titles.insert(t);
    }
  }
  // 69 keys add one title and 12 add two: 69 + 24 = 93. A title shared by two keys would make the
  // set smaller.
  EXPECT_EQ(titles.size(), 93u);  // all different
}

}  // namespace
}  // namespace qv
