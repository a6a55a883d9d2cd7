/*
 * Turns enumeration values into readable names. Three overloads index a name table through Pick,
 * while the drop item overload uses a switch; both end in the plain number when no name fits, so
 * an unexpected value still shows up in a log.
 */
#include "stg/enum_names.h"

#include <array>

namespace qv {

namespace {
template <std::size_t N>
std::string Pick(const std::array<const char*, N>& names, int v) {
  // Negative values are refused before the cast to size_t, and a null slot counts as unnamed: with
  // eight colours, 7 gives White and 8 gives the text 8.
  if (v >= 0 && static_cast<std::size_t>(v) < N && names[static_cast<std::size_t>(v)])
    return names[static_cast<std::size_t>(v)];
  return std::to_string(v);
}
}  // namespace

std::string EnumName(BulletStyle v) {
  // A name's position is its enumerator's value, so a style inserted in the enumeration needs its
  // name at the same place here.
  static constexpr std::array<const char*, 30> kNames = {
      "Blank",     "Scale",     "Dot",      "Rice",          "SmallRice", "Capsule",    "Talisman", "Crystal",
      "SmallStar", "LargeStar", "SmallOrb", "MediumOrb",     "LargeOrb",  "LargeGlow",  "RingOrb",  "Ellipse",
      "Butterfly", "Kunai",     "Knife",    "Arrow",         "Heart",     "BlackHeart", "Germ",     "Drop",
      "Lightning", "Coin",      "Fire",     "FourPointStar", "RoundGlow", "HexGlow"};
  // Random and Custom are matched before the lookup, so their values need no slot in the table.
  if (v == BulletStyle::Random) return "Random";
  if (v == BulletStyle::Custom) return "Custom";
  return Pick(kNames, static_cast<int>(v));
}

std::string EnumName(ColorStyle v) {
  static constexpr std::array<const char*, 8> kNames = {"Red",  "Orange", "Yellow", "Green",
                                                        "Cyan", "Blue",   "Purple", "White"};
  return Pick(kNames, static_cast<int>(v));
}

std::string EnumName(LaserType v) {
  static constexpr std::array<const char*, 3> kNames = {"Line", "Segment", "Bend"};
  return Pick(kNames, static_cast<int>(v));
}

std::string EnumName(DropItemType v) {
  switch (v) {
    case DropItemType::ScorePoint: return "ScorePoint";
    case DropItemType::PowerPoint: return "PowerPoint";
    case DropItemType::Spell: return "Spell";
    case DropItemType::Life: return "Life";
    case DropItemType::StarShard: return "StarShard";
    case DropItemType::ScorePoint_Green: return "ScorePoint_Green";
    case DropItemType::BulletScore: return "BulletScore";
  }
  return std::to_string(static_cast<int>(v));
}

}  // namespace qv
