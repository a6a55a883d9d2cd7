/*
 * Answers shooting questions from fixed tables and small formulas, keeping no state between calls.
 * Speeds, cadences and option angles are looked up by character, while volleys are built around a
 * centre angle the caller passes in. An angle of -90 is the straight shot and also the fallback
 * for arguments the tables do not cover.
 */
#include "actors/character_shooting.h"

#include <array>

namespace qv {

namespace {

// Rows are picked by the numeric value of PlayerCharacter, so their order must follow that enum.
constexpr std::array<CharacterShotTable, 4> kTables{{
    {2.0f, 4.5f, 3, 5},   // Velda
    {2.0f, 5.0f, 3, 1},   // Taskel
    {2.0f, 4.5f, 3, 5},   // Pirell
    {2.0f, 5.0f, 3, 10},  // Wenla
}};

// [count - 1][option]
constexpr float kTaskelNormal[4][4] = {{-90}, {-92, -88}, {-92, -90, -88}, {-92, -90, -90, -88}};
// Short rows are zero-filled, so i must stay below count. With two options, option 0 turns from
// -92 to -83 on focusing, crossing to the other side of -90.
constexpr float kTaskelFocused[4][4] = {{-90}, {-83, -97}, {-83, -90, -97}, {-83, -87, -93, -97}};
constexpr float kPirellNormal[4][4] = {
    {-90}, {-95.16f, -84.84f}, {-95.16f, -90, -84.84f}, {-95.16f, -90, -90, -84.84f}};
constexpr float kWenlaNormal[4][4] = {{-90}, {-135, -45}, {-135, -45, 90}, {-135, -45, 135, 45}};

// The mask keeps the index within the four rows: a value of 5 would read row 1.
int Index(PlayerCharacter c) { return static_cast<int>(c) & 3; }

}  // namespace

const CharacterShotTable& CharacterShooting::Table(PlayerCharacter character) {
  return kTables[static_cast<std::size_t>(Index(character))];
}

float CharacterShooting::OptionAngle(PlayerCharacter character, std::int32_t count, std::int32_t i, bool focused) {
  if (count < 1 || count > 4 || i < 0 || i >= count) return -90.0f;
  switch (character) {
    case PlayerCharacter::Taskel: return (focused ? kTaskelFocused : kTaskelNormal)[count - 1][i];
    case PlayerCharacter::Pirell: return focused ? -90.0f : kPirellNormal[count - 1][i];
    case PlayerCharacter::Wenla: return focused ? -90.0f : kWenlaNormal[count - 1][i];
    default: return -90.0f;
  }
}

VolleyAngles CharacterShooting::Fan(float c, std::int32_t n, float width) {
  VolleyAngles out;
  // Returning here also avoids dividing by zero when n is 1.
  if (n <= 1) {
    out.push_back(c);
    return out;
  }
  const float step = width / static_cast<float>(n - 1);
  for (std::int32_t k = 0; k < n; ++k) out.push_back(c - width / 2.0f + step * static_cast<float>(k));
  return out;
}

VolleyAngles CharacterShooting::OptionVolley(PlayerCharacter character, float c, bool focused) {
  VolleyAngles out;
  switch (character) {
    case PlayerCharacter::Pirell:
      if (focused) {
        out.push_back(c - 1.72f);
        out.push_back(c + 1.72f);
      } else {
        out.push_back(c - 8.59f);
        out.push_back(c);
        out.push_back(c + 8.59f);
      }
      return out;
    // Focused gives c-12, c-6, c, c+6 and c+12; unfocused spans c-60 to c+60 and fills
    // VolleyAngles exactly.
    case PlayerCharacter::Wenla: return focused ? Fan(c, 5, 24.0f) : Fan(c, 15, 120.0f);
    default: out.push_back(c); return out;
  }
}

NeedleShooters CharacterShooting::VeldaNeedleShooters(std::int32_t powerLevel) {
  static constexpr std::int32_t kOrder[5][4] = {{}, {0}, {0, 0}, {0, 1, 2}, {0, 0, 1, 2}};
  NeedleShooters out;
  if (powerLevel < 1 || powerLevel > 4) return out;
  for (std::int32_t k = 0; k < powerLevel; ++k) out.push_back(kOrder[powerLevel][k]);
  return out;
}

std::vector<std::int32_t> CharacterShooting::OptionSortingOrders(PlayerCharacter character, std::int32_t count) {
  // A negative count becomes an empty list; cast directly to size_t it would ask for a huge one.
  std::vector<std::int32_t> orders(static_cast<std::size_t>(count < 0 ? 0 : count), 0);
  if (character == PlayerCharacter::Pirell) {
    if (count == 3)
      orders = {0, 1, 0};
    else if (count == 4)
      orders = {0, 1, 1, 0};
  } else if (character == PlayerCharacter::Wenla && count == 4) {
    orders = {0, 0, 1, 1};
  }
  return orders;
}

}  // namespace qv
