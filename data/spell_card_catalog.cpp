/*
 * Holds the card titles in one table and the card keys of each difficulty in separate lists, tied
 * together only by the key text. BuildCharacterLists runs FilterForCharacter over each difficulty
 * and character and stores the results, which GetSpellCardIds then hands out by reference. Titles
 * take another path: GetSpellCardTitle builds its own map from the table on first use and needs no
 * boot step. A new card therefore needs both a title row and an entry in the lists; a listed key
 * without a row gets an empty title.
 */
#include "data/spell_card_catalog.h"

#include <algorithm>

namespace qv {

namespace {

// One card's key with its title texts. The pointers refer to string literals, so rows own nothing
// and can be copied freely.
struct TitleRow {
  const char* key;
  // Easy and Normal; Hard and above when `hard` is set.
  const char* title;
  // Null means the card has a single title, which GetSpellCardTitle then uses for the higher ranks
  // too.
  const char* hard = nullptr;
};

// clang-format off
const TitleRow kTitles[] = {
    {"1-m-1", "Spark Sign「Fireflies over the Reed Bank」"},
    {"1-1", "星符「夏夜的晚星」"},
    {"1-2", "Star Sign「Meteor Shower of Midsummer」"},
    {"1-fsc", "Night Sky「The Milky Way Overflowing」"},

    {"2-m-1", "魔矢「无限之箭」", "魔矢「轮回的万箭」"},
    {"2-1", "Bow Sign「Rain of Falling Feathers」", "Bow Sign「Storm of Falling Feathers」"},
    {"2-2", "Quiver「Hundred-Shot Volley」", "Quiver「Thousand-Shot Volley」"},
    {"2-3", "Hunt「Chase Through the Birch Wood」", "Hunt「Chase Without End」"},
    {"2-fsc", "Magic Arrow「Bowstring of the Pole Star」"},

    {"3-m-1", "Water Sign「Ripples on a Still Pond」", "Water Sign「Ripples That Never Settle」"},
    {"3-m-2", "Mist「Veil over the Lake」", "Mist「Shroud over the Drowned Lake」"},
    {"3-1", "Mirror「Reflection in the Shallows」", "Mirror「Reflection in the Abyss」"},
    {"3-2", "Current「Undertow of the Moonlit River」"},
    {"3-3", "Tide「Spring Flood」", "Tide「Flood of the Hundred Rivers」"},
    {"3-fsc", "Deep Water「Palace Beneath the Waves」"},

    {"4-1", "Echo「Borrowed Footsteps」", "Echo「Stolen Footsteps」"},
    {"4-2-0", "Mimic Sign「Crimson Needle Rain」"},
    {"4-2-1", "Mimic Sign「Silver Blade Tempest」"},
    {"4-2-2", "Mimic Sign「Emerald Wind Cutter」"},
    {"4-2-3", "Mimic Sign「Azure Thunder Lance」"},
    {"4-3-0", "Recollection「Ember of a Forgotten Victory」"},
    {"4-3-1", "Recollection「The Blade That Cut the Dusk」"},
    {"4-3-2", "Recollection「Gale Beyond the Far Hill」"},
    {"4-3-3", "Recollection「Lightning in an Old Dream」"},
    {"4-4-0", "Counterfeit「Phoenix of Borrowed Flame」"},
    {"4-4-1", "Counterfeit「Moon of Borrowed Steel」"},
    {"4-4-2", "Counterfeit「Leaves of Borrowed Wind」"},
    {"4-4-3", "Counterfeit「Storm of a Borrowed Sky」"},
    {"4-5", "Heart Sign「The Mirror That Knows Your Name」"},
    {"4-fsc", "Double「Two Shadows at Noon」"},

    {"5-m-1", "Sentinel「Lantern at the Gate」"},
    {"5-1", "Bulwark「Wall of Seven Shields」"},
    {"5-2", "Oath「Promise Kept at Dusk」", "Oath「Promise Kept Past Death」"},
    {"5-3", "混沌「守护的心意」", "混沌「守护之心」"},
    {"5-4", "Chaos「Scattered Stars of the Guardian」", "Chaos「Shattered Sky of the Guardian」"},
    {"5-5", "Vigil「Ten Thousand Sleepless Nights」"},
    {"5-fsc", "Chaos「Fortress at the End of the World」"},

    {"6-1", "Dawn Sign「First Light over the Peaks」"},
    {"6-2", "Sun Sign「Corona of the Morning Bell」"},
    {"6-3", "Heaven「Nine Layers of Cloud」"},
    {"6-4", "Celestial「Orbit of the Wandering Planets」"},
    {"6-5", "Radiance「Halo of a Thousand Suns」"},
    {"6-6", "Zenith「The Noon That Never Ends」"},
    {"6-fsc1", "Genesis「Light Before the First Day」"},
    {"6-fsc2", "Genesis「Sky Split into Seven Colours」"},
    {"6-fsc3", "Last Light「Eternal Sunrise」"},

    {"ex-m-1", "Haze「Violet Dusk on the Shrine Steps」"},
    {"ex-m-2", "Haze「Lanterns Drifting in the Fog」"},
    {"ex-m-3", "Illusion「The Path That Folds upon Itself」"},
    {"ex-1-0", "Gate Sign「Torii of Burning Maple」"},
    {"ex-1-1", "Gate Sign「Portcullis of Moonlit Steel」"},
    {"ex-1-2", "Gate Sign「Archway of Whispering Bamboo」"},
    {"ex-1-3", "Gate Sign「Doorway of the Rolling Thunder」"},
    {"ex-2-0", "Dream Sign「Ashes of a Red Dream」"},
    {"ex-2-1", "Dream Sign「Clockwork Dream at Midnight」"},
    {"ex-2-2", "Dream Sign「Dream of the Drifting Seed」"},
    {"ex-2-3", "Dream Sign「Dream Where the Storm Sleeps」"},
    {"ex-3-0", "Mirage「Desert of Glowing Embers」"},
    {"ex-3-1", "Mirage「Oasis of Frozen Glass」"},
    {"ex-3-2", "Mirage「The Garden Never Planted」"},
    {"ex-3-3", "Mirage「Sea of Silent Lightning」"},
    {"ex-4-0", "Trial「Walk upon the Coals」"},
    {"ex-4-1", "Trial「Dance Between the Blades」"},
    {"ex-4-2", "Trial「Flight Against the Gale」"},
    {"ex-4-3", "Trial「Stand Beneath the Thunderhead」"},
    {"ex-5-0", "Violet「Butterflies of Cinder」"},
    {"ex-5-1", "Violet「Butterflies of Quicksilver」"},
    {"ex-5-2", "Violet「Butterflies of Spring Rain」"},
    {"ex-5-3", "Violet「Butterflies of Static」"},
    {"ex-6-0", "Hermit Sign「Elixir Boiled in Cinnabar」"},
    {"ex-6-1", "Hermit Sign「Sword Forged in Still Water」"},
    {"ex-6-2", "Hermit Sign「Crane Riding the Wind」"},
    {"ex-6-3", "Hermit Sign「Drum of the Cloud Palace」"},
    {"ex-7-0", "Twilight「Sunset Set Alight」"},
    {"ex-7-1", "Twilight「Edge of the Evening Star」"},
    {"ex-7-2", "Twilight「Wind Home Across the Fields」"},
    {"ex-7-3", "Twilight「Thunder Fading into Night」"},
    {"ex-8", "Haze「Ten Thousand Violet Veils」"},
    {"ex-9", "Boundary「Where Dusk Meets Dawn」"},
    {"ex-10", "Illusion「The Immortal's Endless Garden」"},
    {"ex-fsc", "霞符「幻紫仙门」"},
};
// clang-format on

SpellCardCatalog::KeyList PerCharacter(const std::string& prefix, int firstGroup, int lastGroup) {
  // The group is the outer loop, so the four character variants of a card stay side by side: "4-"
  // with groups 2 to 4 gives 4-2-0, 4-2-1, 4-2-2, 4-2-3, 4-3-0 and so on, twelve keys in all.
  SpellCardCatalog::KeyList out;
  for (int g = firstGroup; g <= lastGroup; ++g)
    for (int c = 0; c < 4; ++c) out.push_back(prefix + std::to_string(g) + "-" + std::to_string(c));
  return out;
}

// Keeps the order of the parts and does not remove duplicates, so a key given in two parts would
// appear twice in the list.
SpellCardCatalog::KeyList Join(std::initializer_list<SpellCardCatalog::KeyList> parts) {
  SpellCardCatalog::KeyList out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

// Leaves out "1-m-1" and the "fsc" cards. These lists are built during static initialisation, so a
// static initialiser in another source file cannot count on them being filled yet.
const SpellCardCatalog::KeyList SpellCardCatalog::easyList =
    Join({{"1-1", "1-2", "2-m-1", "2-1", "2-2", "2-3", "3-m-1", "3-m-2", "3-1", "3-2", "3-3", "4-1"},
          PerCharacter("4-", 2, 4),
          {"4-5", "5-m-1", "5-1", "5-2", "5-3", "5-4", "5-5", "6-1", "6-2", "6-3", "6-4", "6-5", "6-6"}});

// The Easy cards plus the eight "fsc" cards of the six stages, each placed after the other cards
// of its stage. That makes 45 keys against 37.
const SpellCardCatalog::KeyList SpellCardCatalog::normalList =
    Join({{"1-1", "1-2", "1-fsc", "2-m-1", "2-1", "2-2", "2-3", "2-fsc", "3-m-1", "3-m-2", "3-1", "3-2", "3-3", "3-fsc",
           "4-1"},
          PerCharacter("4-", 2, 4),
          {"4-5", "4-fsc", "5-m-1", "5-1", "5-2", "5-3", "5-4", "5-5", "5-fsc", "6-1", "6-2", "6-3", "6-4", "6-5",
           "6-6", "6-fsc1", "6-fsc2", "6-fsc3"}});

// Copies normalList while being built, so it must stay defined below it: within one source file
// statics are initialised from top to bottom, and the other order would read a list not yet
// constructed.
const SpellCardCatalog::KeyList SpellCardCatalog::hardLunaticList = Join({{"1-m-1"}, normalList});

// Seven groups of four variants and seven shared cards, 35 keys in all.
const SpellCardCatalog::KeyList SpellCardCatalog::extraList =
    Join({{"ex-m-1", "ex-m-2", "ex-m-3"}, PerCharacter("ex-", 1, 7), {"ex-8", "ex-9", "ex-10", "ex-fsc"}});

// Hard and Lunatic share the default branch, and so does a rank value the enum does not name. The
// references point at the static lists and stay valid for the whole run.
const SpellCardCatalog::KeyList& SpellCardCatalog::GetDifficultyList(GameRank rank) {
  switch (rank) {
    case GameRank::Easy: return easyList;
    case GameRank::Normal: return normalList;
    case GameRank::Extra: return extraList;
    default: return hardLunaticList;
  }
}

bool SpellCardCatalog::IsCharacterSpecific(std::string_view key) {
  // Both tests are needed. "4-2-1" passes; "2-m-1" also has two hyphens but is ruled out by its
  // 'm', and "6-fsc1" has only one hyphen.
  return key.find('m') == std::string_view::npos && std::count(key.begin(), key.end(), '-') == 2;
}

SpellCardCatalog::KeyList SpellCardCatalog::FilterForCharacter(PlayerCharacter character, GameRank rank) {
  const auto c = static_cast<int>(character);
  // The variants end in 0 to 3, so the enum's numeric values must match those digits. A character
  // outside that range receives the shared cards only.
  const bool known = c >= 0 && c <= 3;
  const char digit = static_cast<char>('0' + (known ? c : 0));
  KeyList out;
  for (const std::string& key : GetDifficultyList(rank)) {
    // Shared cards pass untouched and a variant passes when its last digit matches. For character
    // 2 on Extra, "ex-1-2" stays and "ex-1-0" goes, leaving 14 of the 35 keys: seven shared and
    // one from each group. List order is kept.
    if (!IsCharacterSpecific(key) || (known && !key.empty() && key.back() == digit)) out.push_back(key);
  }
  return out;
}

void SpellCardCatalog::BuildCharacterLists() {
  // Running this again destroys the stored lists first, so references obtained earlier from
  // GetSpellCardIds no longer hold.
  table_.clear();
  for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic, GameRank::Extra}) {
    auto& byCharacter = table_[rank];
    for (PlayerCharacter c :
         {PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell, PlayerCharacter::Wenla})
      byCharacter[c] = FilterForCharacter(c, rank);
  }
}

const SpellCardCatalog::KeyList& SpellCardCatalog::GetSpellCardIds(GameRank rank, PlayerCharacter character) {
  // Static, so the reference returned for a miss outlives the call. Using find rather than
  // operator[] keeps a lookup from adding empty entries to the table.
  static const KeyList empty;
  auto r = table_.find(rank);
  if (r == table_.end()) return empty;
  auto c = r->second.find(character);
  return c == r->second.end() ? empty : c->second;
}

const std::string& SpellCardCatalog::GetSpellCardTitle(std::string_view key, GameRank rank) {
  // Titles as strings once, so callers may keep the reference.
  static const std::map<std::string, std::pair<std::string, std::string>, std::less<>> titles = [] {
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> m;
    // The second title falls back to the first here, so the lookup below needs no null check. If a
    // key stood in two rows, the later row would win.
    for (const TitleRow& row : kTitles) m[row.key] = {row.title, row.hard ? row.hard : row.title};
    return m;
  }();
  static const std::string none;
  // The map's std::less<> lets find compare a string_view directly, without building a std::string
  // for each lookup.
  auto it = titles.find(key);
  if (it == titles.end()) return none;
  // Ranks 0 and 1 take the first title, higher values the second. For "2-1" that is "Rain of
  // Falling Feathers" at rank 1 and "Storm of Falling Feathers" at rank 2. Whether the rank's list
  // holds the card is not checked.
  return static_cast<int>(rank) <= 1 ? it->second.first : it->second.second;
}

std::vector<std::string> SpellCardCatalog::AllKeys() {
  std::vector<std::string> out;
  // Reads the title table, not the difficulty lists, so the order is that of the rows and each
  // character variant is its own entry.
  for (const TitleRow& row : kTitles) out.emplace_back(row.key);
  return out;
}

}  // namespace qv
