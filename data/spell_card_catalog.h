#pragma once
// Every spell card of the game by key: which cards each difficulty holds,
// which of them a character meets, and each card's title.
//
// Keys: "S-n" (boss of stage S), "S-m-n" (mid-boss), "S-fsc" and
// "6-fsc1".."6-fsc3" (final cards), "4-g-c" and "ex-g-c" (per character c),
// "ex-m-n", "ex-8".."ex-10", "ex-fsc". A key is character-specific when it
// has no 'm' and exactly two hyphens; its last digit is the character.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "stg/game_types.h"

namespace qv {

class SpellCardCatalog {
 public:
  using KeyList = std::vector<std::string>;

  static const KeyList& GetDifficultyList(GameRank rank);
  static bool IsCharacterSpecific(std::string_view key);
  static KeyList FilterForCharacter(PlayerCharacter character, GameRank rank);
  // Fills the per-difficulty, per-character lists; boot runs it once.
  static void BuildCharacterLists();
  // The list for a pair; empty for a difficulty or character outside the
  // table, or before BuildCharacterLists.
  static const KeyList& GetSpellCardIds(GameRank rank, PlayerCharacter character);
  // "" for a key that is not a card.
  static const std::string& GetSpellCardTitle(std::string_view key, GameRank rank);

  // Every key with a title, in table order (tests, the records screen).
  static std::vector<std::string> AllKeys();

  static const KeyList easyList;
  static const KeyList normalList;
  static const KeyList hardLunaticList;
  static const KeyList extraList;

 private:
  static inline std::map<GameRank, std::map<PlayerCharacter, KeyList>> table_;
};

}  // namespace qv
