/*
 * Converts time stamps, text and screen lengths, keeping no state but one random generator.
 * Parsing goes through the same conversion as the other stamps, so all agree on the epoch.
 * ScreenPixelsToWorldAt only works out a depth and leaves the rest to ScreenPixelsToWorld.
 */
#include "core/stg_util.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"

namespace qv {

std::int64_t StgUtil::GetUnixTimeNow() { return DateTimeToUnixSeconds(eng::DateTime::Now()); }

std::int64_t StgUtil::DateTimeToUnixSeconds(const eng::DateTime& local) { return local.ToEpochSeconds(); }

eng::DateTime StgUtil::UnixSecondsToDateTime(std::int64_t seconds) { return eng::DateTime::FromEpochSeconds(seconds); }

bool StgUtil::TryParseUnixSeconds(std::string_view text, eng::DateTime* out) {
  std::int64_t seconds = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  // The whole text must be used up: "12x" yields 12 but stops at the x, so it fails. A number too
  // large for 64 bits fails through ec.
  const bool ok = !text.empty() && ec == std::errc() && ptr == end;
  if (out) *out = ok ? UnixSecondsToDateTime(seconds) : eng::DateTime{};
  return ok;
}

std::string StgUtil::FormatSecondsHms(std::int64_t s) {
  // The sign once, in front; the parts from the magnitude (unsigned, so the
  // most negative value has one too).
  const std::uint64_t a = s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
  // For 3725 seconds: h = 1, m = 62 - 60 = 2, sec = 125 - 120 = 5, giving "01:02:05".
  const std::uint64_t h = a / 3600;
  const std::uint64_t m = a / 60 - h * 60;
  const std::uint64_t sec = a % 3600 - m * 60;
  return fmt::format("{0}{1:02}:{2:02}:{3:02}", s < 0 ? "-" : "", h, m, sec);
}

std::string StgUtil::ToNonBreakingSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ')
      out += "\xC2\xA0";
    else
      out += c;
  }
  return out;
}

bool StgUtil::IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::mt19937& StgUtil::PlatformRandom() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

float StgUtil::ScreenPixelsToWorld(float pixels, const eng::Camera* camera, float depth) {
  if (!camera) return 0.0f;
  const float halfScreen = eng::Renderer::Instance().ScreenSize().y * 0.5f;
  if (halfScreen <= 0.0f) return 0.0f;
  if (camera->IsOrthographic()) return camera->GetOrthographicSize() / halfScreen * pixels;
  const float half = camera->GetFieldOfView() * 0.5f;
  if (half <= 0.0f) return 0.0f;
  // At a 90 degree field of view, 1000 pixels of height and depth 10, one pixel spans 10 / 500 =
  // 0.02 units. The depth's sign is dropped, so a point behind the camera gives a length too.
  return std::abs(depth) / (halfScreen / std::tan(half * 0.017453292f)) * pixels;
}

float StgUtil::ScreenPixelsToWorldAt(float pixels, const eng::Camera* camera, eng::Vec3 worldPoint) {
  if (!camera) return 0.0f;
  const eng::Transform* t = camera->GetTransform();
  const eng::Vec3 view = glm::inverse(t->GetRotation()) * (worldPoint - t->GetPosition());
  return ScreenPixelsToWorld(pixels, camera, view.z);
}

eng::Bounds StgUtil::BoundsToScreenBounds(const eng::Bounds& box, const eng::Camera* camera) {
  if (!camera) return {};
  eng::Vec3 center = camera->WorldToScreenPoint(box.center);
  const eng::Vec3 size = camera->WorldToScreenPoint(box.Max()) - camera->WorldToScreenPoint(box.Min());
  center.z = 0.0f;
  // The corners can swap order on screen, hence the absolute values; the half is there because
  // Bounds is built from half sizes.
  return {center, eng::Vec3(std::abs(size.x), std::abs(size.y), 0.0f) * 0.5f};
}

}  // namespace qv
