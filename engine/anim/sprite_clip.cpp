/*
 * Turns a playback time into a frame of a sprite clip and builds clips from JSON. Building reads
 * the fields into a plain struct, checks them, then looks up each frame name through a resolver
 * the caller supplies, so sprites need not come from Resources.
 */
#include "engine/anim/sprite_clip.h"

#include <cmath>

#include "engine/resources.h"

namespace eng {

namespace {

struct SpriteClipData {
  std::string sheet;
  std::vector<std::string> frames;
  float frameRate = 12.0f;
  bool loop = true;
  static void Describe(FieldList<SpriteClipData>& f) {
    f.Add("sheet", &SpriteClipData::sheet)
        .Add("frames", &SpriteClipData::frames)
        .Add("frameRate", &SpriteClipData::frameRate)
        .Add("loop", &SpriteClipData::loop);
  }
};

}  // namespace

float SpriteAnimationClip::Length() const {
  // The negated test also catches a NaN rate, and the division below never sees zero.
  if (frames.empty() || !(frameRate > 0.0f)) return 0.0f;
  return static_cast<float>(frames.size()) / frameRate;
}

int SpriteAnimationClip::FrameIndexAt(float seconds, bool wrap) const {
  const int count = static_cast<int>(frames.size());
  if (count == 0) return -1;
  // Zero, negative and NaN times all show the first frame.
  if (!(seconds > 0.0f) || !(frameRate > 0.0f)) return 0;
  // A time a hair short of a frame boundary (float sums of frame deltas)
  // already shows the next frame.
  const double f = std::floor(double(seconds) * double(frameRate) + 1e-3);
  // The comparison is made in double before the cast, so a huge time cannot overflow the int. With
  // 4 frames at 12 per second, 0.5 seconds gives f = 6: held, that is frame 3; wrapped, it is
  // frame 2.
  if (!wrap) return f >= count ? count - 1 : static_cast<int>(f);
  return static_cast<int>(std::fmod(f, double(count)));
}

const Sprite* SpriteAnimationClip::FrameAt(float seconds, bool wrap) const {
  const int i = FrameIndexAt(seconds, wrap);
  return i < 0 ? nullptr : frames[static_cast<std::size_t>(i)].get();
}

SpriteAnimationClip::SpriteResolver SpriteAnimationClip::ResourceResolver() {
  return [](const std::string& sheetPath, const std::string& spriteName) -> std::shared_ptr<Sprite> {
    auto sheet = Resources::Load<SpriteSheet>(sheetPath);
    // A sheet that did not load gives null as well, so FromJson reports it as a missing sprite.
    return sheet ? sheet->Find(spriteName) : nullptr;
  };
}

std::shared_ptr<SpriteAnimationClip> SpriteAnimationClip::FromJson(const Json& json, const std::string& source,
                                                                   const SpriteResolver& resolve, std::string& error) {
  SpriteClipData data;
  if (!TryReadFields(json, data, {}, &error)) return nullptr;
  // Infinity passes the first test, hence the second.
  if (!(data.frameRate > 0.0f) || !std::isfinite(data.frameRate)) {
    error = "frameRate: must be a number above 0";
    return nullptr;
  }
  if (data.frames.empty()) {
    error = "frames: a clip needs at least one frame";
    return nullptr;
  }
  if (data.sheet.empty() || !Resources::IsValidPath(data.sheet)) {
    error = "sheet: \"" + data.sheet + "\" is not a resource path";
    return nullptr;
  }
  auto clip = std::make_shared<SpriteAnimationClip>();
  clip->name = source;
  clip->frameRate = data.frameRate;
  clip->loop = data.loop;
  clip->frames.reserve(data.frames.size());
  for (std::size_t i = 0; i < data.frames.size(); ++i) {
    auto sprite = resolve ? resolve(data.sheet, data.frames[i]) : nullptr;
    if (!sprite) {
      // One missing sprite rejects the whole clip, as leaving it out would shift the timing of the
      // later frames. The index counts from 0.
      error = "frames[" + std::to_string(i) + "]: no sprite \"" + data.frames[i] + "\" in " + data.sheet;
      return nullptr;
    }
    clip->frames.push_back(std::move(sprite));
  }
  return clip;
}

}  // namespace eng
