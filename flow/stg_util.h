#pragma once
// Small helpers of the game layer: time stamps of scores and replays, the
// play-time text of the records screen, non-breaking dialog text, and
// get-or-add for components.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/datetime.h"
#include "engine/game_object.h"

namespace qv {

class StgUtil {
 public:
  // Seconds from 1970-01-01 00:00 local wall-clock time to now. The local
  // offset is folded in, so a stamp read back in the same zone shows the
  // same wall-clock time.
  static std::int64_t GetUnixTimeNow();
  static std::int64_t DateTimeToUnixSeconds(const eng::DateTime& local);
  static eng::DateTime UnixSecondsToDateTime(std::int64_t seconds);
  // Absent, empty or malformed text gives 1970-01-01 00:00 and false.
  static bool TryParseUnixSeconds(std::string_view text, eng::DateTime* out);

  // "hh:mm:ss", each at least two digits; hours are not capped.
  static std::string FormatSecondsHms(std::int64_t seconds);
  // Every U+0020 becomes U+00A0 so that lines do not wrap at spaces.
  static std::string ToNonBreakingSpaces(std::string_view text);
  static bool IsAllDigits(std::string_view text);
};

class ComponentUtil {
 public:
  // The object's component of type T, added when missing; null for null.
  template <typename T>
  static T* GetOrAddComponent(eng::GameObject* go) {
    if (!go) return nullptr;
    if (T* existing = go->GetComponent<T>()) return existing;
    return go->AddComponent<T>();
  }
  template <typename T>
  static T* GetOrAddComponent(const eng::Component* component) {
    return component ? GetOrAddComponent<T>(component->GetGameObject()) : nullptr;
  }
};

}  // namespace qv
