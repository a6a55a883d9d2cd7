#pragma once
// Small helpers of the game layer: time stamps of scores and replays, the
// play-time text of the records screen, non-breaking dialog text, and
// get-or-add for components.

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/datetime.h"
#include "engine/game_object.h"
#include "engine/math_types.h"
#include "engine/render/mesh.h"

namespace eng {
class Camera;
}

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

  // count items picked with the unseeded platform generator (never for
  // gameplay). Without repeats each pick is removed from the list it picks
  // from: the list itself, or a copy when copy is set. Absent when the list
  // is absent or shorter than count.
  template <typename T>
  static std::optional<std::vector<T>> PickRandom(std::vector<T>* list, int count, bool copy, bool repeat);
  template <typename T>
  static std::optional<std::vector<T>> PickRandom(std::span<const T> items, int count, bool repeat) {
    std::vector<T> copy(items.begin(), items.end());
    return PickRandom(&copy, count, false, repeat);
  }

  // Screen conversions.
  // World length of a number of screen pixels at a depth in front of the
  // camera; 0 without a camera (or a field of view that is not above 0).
  static float ScreenPixelsToWorld(float pixels, const eng::Camera* camera, float depth);
  // The same at a world point's depth in the camera's view space.
  static float ScreenPixelsToWorldAt(float pixels, const eng::Camera* camera, eng::Vec3 worldPoint);
  // The box seen on screen: centred on its centre's screen point, sized by the
  // screen distance between its corners, depth 0; empty without a camera.
  static eng::Bounds BoundsToScreenBounds(const eng::Bounds& box, const eng::Camera* camera);

 private:
  static std::mt19937& PlatformRandom();
};

template <typename T>
std::optional<std::vector<T>> StgUtil::PickRandom(std::vector<T>* list, int count, bool copy, bool repeat) {
  if (!list || count < 0 || static_cast<std::size_t>(count) > list->size()) return std::nullopt;
  std::vector<T> copied;
  std::vector<T>* from = list;
  if (copy) {
    copied = *list;
    from = &copied;
  }
  std::vector<T> picked;
  picked.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count && !from->empty(); ++i) {
    std::uniform_int_distribution<std::size_t> index(0, from->size() - 1);
    const std::size_t at = index(PlatformRandom());
    picked.push_back((*from)[at]);
    if (!repeat) from->erase(from->begin() + static_cast<std::ptrdiff_t>(at));
  }
  return picked;
}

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
