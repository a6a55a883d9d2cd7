/*
 * Converts between wall-clock stamps, record texts and the coordinate spaces of the game world,
 * the screen and the UI canvas. The time and text helpers touch no UI, while the geometry helpers
 * look up the UI camera or root canvas on each call that needs one and return a fallback when it
 * is absent. A world point reaches the canvas in three steps: a camera projects it to the screen,
 * the UI camera casts a ray through that pixel onto the canvas plane, and the root transform turns
 * the hit into local units. Length and offset conversions run two points through that chain.
 */
#include "flow/stg_util.h"

#include <charconv>

#include <cmath>

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "presentation/ui_camera.h"
#include "windows/ui_manager.h"

namespace qv {

std::int64_t StgUtil::GetUnixTimeNow() { return DateTimeToUnixSeconds(eng::DateTime::Now()); }

std::int64_t StgUtil::DateTimeToUnixSeconds(const eng::DateTime& local) { return local.ToEpochSeconds(); }

eng::DateTime StgUtil::UnixSecondsToDateTime(std::int64_t seconds) { return eng::DateTime::FromEpochSeconds(seconds); }

// The whole text must be one signed decimal number: from_chars skips no spaces and takes no plus
// sign, and the end check turns down "12a", where parsing stops after the 2. `out` may be null,
// and it is written on failure too.
bool StgUtil::TryParseUnixSeconds(std::string_view text, eng::DateTime* out) {
  std::int64_t seconds = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  const bool ok = !text.empty() && ec == std::errc() && ptr == end;
  if (out) *out = ok ? UnixSecondsToDateTime(seconds) : eng::DateTime{};
  return ok;
}

std::string StgUtil::FormatSecondsHms(std::int64_t s) {
  // The sign once, in front; the parts from the magnitude (unsigned, so the
  // most negative value has one too).
  const std::uint64_t a = s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
  // 3725 gives h = 1, m = 62 - 60 = 2 and sec = 125 - 120 = 5, hence "01:02:05"; -5 gives
  // "-00:00:05".
  const std::uint64_t h = a / 3600;
  const std::uint64_t m = a / 60 - h * 60;
  const std::uint64_t sec = a % 3600 - m * 60;
  return fmt::format("{0}{1:02}:{2:02}:{3:02}", s < 0 ? "-" : "", h, m, sec);
}

std::string StgUtil::ToNonBreakingSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // No multi-byte UTF-8 sequence contains the byte 0x20, so testing single bytes cannot split a
    // character.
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
  // Seeded once, on the first call; later calls continue the same sequence.
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

eng::Vec2 StgUtil::GetUIScreenSize() {
  if (UIManager* manager = UIManager::PeekInstance()) return manager->GetCanvasSize();
  return eng::Renderer::Instance().ScreenSize();
}

eng::Camera* StgUtil::GetUICamera() {
  UIManager* manager = UIManager::PeekInstance();
  UICamera* marker = manager ? manager->uiCamera.Get() : nullptr;
  return marker ? marker->m_CurrentCamera.Get() : nullptr;
}

eng::Vec3 StgUtil::WorldToUIScreenPoint(eng::Vec3 point) {
  eng::Camera* camera = GetUICamera();
  return camera ? camera->WorldToScreenPoint(point) : eng::Vec3(0.0f);
}

namespace {
eng::Canvas* RootCanvas() {
  UIManager* manager = UIManager::PeekInstance();
  return manager ? manager->rootCanvas.Get() : nullptr;
}
}  // namespace

eng::Vec3 StgUtil::WorldToUIRootLocal(eng::Vec3 point) {
  eng::Canvas* canvas = RootCanvas();
  return canvas ? canvas->GetTransform()->InverseTransformPoint(point) : point;
}

eng::Vec3 StgUtil::ScreenToUIWorldPoint(eng::Vec2 screen) {
  eng::Camera* camera = GetUICamera();
  eng::Canvas* canvas = RootCanvas();
  if (!camera || !canvas) return eng::Vec3(0.0f);
  const eng::Transform* plane = canvas->GetTransform();
  const eng::Vec3 normal = plane->GetRotation() * eng::Vec3(0.0f, 0.0f, 1.0f);
  const eng::Ray ray = camera->ScreenPointToRay(screen);
  const float facing = glm::dot(ray.direction, normal);
  // A ray nearly parallel to the canvas has no usable hit, and dividing by a tiny `facing` would
  // blow up the distance.
  if (std::abs(facing) < 1e-6f) return eng::Vec3(0.0f);
  const float distance = glm::dot(plane->GetPosition() - ray.origin, normal) / facing;
  // A negative distance means the plane lies behind the ray's origin.
  if (distance < 0.0f) return eng::Vec3(0.0f);
  return ray.GetPoint(distance);
}

eng::Vec3 StgUtil::WorldToUIWorldPoint(const eng::Camera* camera, eng::Vec3 point) {
  if (!camera) camera = eng::Camera::GetMain();
  if (!camera) return eng::Vec3(0.0f);
  const eng::Vec3 screen = camera->WorldToScreenPoint(point);
  return ScreenToUIWorldPoint({screen.x, screen.y});
}

float StgUtil::WorldLengthToUILength(float length, const eng::Camera* camera) {
  // A null camera leaves the length unchanged here, whereas WorldToUIWorldPoint alone would take
  // the main camera.
  if (!camera || !RootCanvas()) return length;
  const eng::Vec3 a = WorldToUIRootLocal(WorldToUIWorldPoint(camera, eng::Vec3(0.0f)));
  const eng::Vec3 b = WorldToUIRootLocal(WorldToUIWorldPoint(camera, eng::Vec3(length, 0.0f, 0.0f)));
  return glm::distance(a, b);
}

float StgUtil::UILengthToWorldLength(float length) {
  eng::Canvas* canvas = RootCanvas();
  if (!canvas) return length;
  const eng::Transform* t = canvas->GetTransform();
  return glm::distance(t->TransformPoint(eng::Vec3(0.0f)), t->TransformPoint(eng::Vec3(length, 0.0f, 0.0f)));
}

eng::Vec2 StgUtil::WorldOffsetToUIOffset(const eng::Camera* camera, eng::Vec3 offset) {
  const eng::Vec3 a = WorldToUIRootLocal(WorldToUIWorldPoint(camera, eng::Vec3(0.0f)));
  const eng::Vec3 b = WorldToUIRootLocal(WorldToUIWorldPoint(camera, offset));
  return {b.x - a.x, b.y - a.y};
}

float StgUtil::ScreenPixelsToWorld(float pixels, const eng::Camera* camera, float depth) {
  if (!camera) return 0.0f;
  const float halfScreen = eng::Renderer::Instance().ScreenSize().y * 0.5f;
  if (halfScreen <= 0.0f) return 0.0f;
  // The orthographic size covers half the screen height: with size 5 and 1080 pixels, 54 pixels
  // make 5 / 540 * 54 = 0.5 units at any depth.
  if (camera->IsOrthographic()) return camera->GetOrthographicSize() / halfScreen * pixels;
  const float half = camera->GetFieldOfView() * 0.5f;
  if (half <= 0.0f) return 0.0f;
  // The inner quotient is the focal length in pixels, with the angle turned into radians. A 90
  // degree field on 1000 pixels gives 500, so at depth 10 a span of 50 pixels covers 10 / 500 * 50
  // = 1 unit.
  return std::abs(depth) / (halfScreen / std::tan(half * 0.017453292f)) * pixels;
}

float StgUtil::ScreenPixelsToWorldAt(float pixels, const eng::Camera* camera, eng::Vec3 worldPoint) {
  if (!camera) return 0.0f;
  const eng::Transform* t = camera->GetTransform();
  // Undoing the camera's position and then its rotation leaves the depth along the view axis in z.
  const eng::Vec3 view = glm::inverse(t->GetRotation()) * (worldPoint - t->GetPosition());
  return ScreenPixelsToWorld(pixels, camera, view.z);
}

eng::Bounds StgUtil::BoundsToScreenBounds(const eng::Bounds& box, const eng::Camera* camera) {
  if (!camera) return {};
  eng::Vec3 center = camera->WorldToScreenPoint(box.center);
  const eng::Vec3 size = camera->WorldToScreenPoint(box.Max()) - camera->WorldToScreenPoint(box.Min());
  center.z = 0.0f;
  return {center, eng::Vec3(std::abs(size.x), std::abs(size.y), 0.0f) * 0.5f};
}

}  // namespace qv
