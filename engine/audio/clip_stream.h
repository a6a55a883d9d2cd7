#pragma once
// A clip's samples in the order a voice plays them: from a seek point on,
// wrapping at the clip's end when looping, and jumping at the loop points
// without a gap. It reads ahead in chunks (decoding them, or only planning
// them for a voice that makes no sound) and maps the play point, which the
// device moves on as it plays, back to a position in the clip. Every backend
// shares it, so a jump lands on the same sample everywhere.

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace eng {

// An intro and a loop in sample frames: play reaches `firstEnd`, goes on at
// `start`, and from then on every arrival at `end` goes back to `start`.
// Inactive unless 0 <= start < end.
struct LoopPoints {
  std::int64_t firstEnd = -1;
  std::int64_t start = 0;
  std::int64_t end = -1;
  bool Active() const { return start >= 0 && end > start && firstEnd >= 0; }
  bool operator==(const LoopPoints&) const = default;
};

class ClipStream {
 public:
  // Decodes only when Read is handed somewhere to put the samples.
  explicit ClipStream(std::shared_ptr<const AudioClip> clip);
  ~ClipStream();

  const AudioClip& Clip() const { return *clip_; }

  void SetLooping(bool loop);
  // The first jump is due again. What was read ahead is read anew from the
  // play point.
  void SetLoopPoints(const LoopPoints& points);
  const LoopPoints& Points() const { return points_; }

  // Drops everything read ahead; play goes on from `frame` (clamped to the
  // clip). Jumps already taken stay taken.
  void Seek(std::int64_t frame);

  // Reads up to `frames` frames that follow what was read before, into `out`
  // (channels x frames values) or, with `out` null, only planning them.
  // Returns the frames read; 0 once a clip that does not loop is read to
  // its end.
  int Read(std::int16_t* out, int frames);

  // The play point moves on by `frames` (at most Buffered()).
  void Advance(std::int64_t frames);
  // Read ahead of the play point.
  std::int64_t Buffered() const { return buffered_; }

  // The clip position `ahead` frames past the play point (within Buffered()),
  // or of the play point itself. The clip's length once it has played out.
  std::int64_t Position(std::int64_t ahead = 0) const;
  // Loop-point jumps passed since SetLoopPoints, at Position(ahead).
  int JumpsTaken(std::int64_t ahead = 0) const;
  // Everything read has been played and nothing more follows.
  bool PlayedOut() const { return ended_ && buffered_ == 0; }

 private:
  struct Segment {
    std::int64_t clipFrame;
    std::int64_t frames;
    int jumps;  // loop-point jumps before it
  };

  void Reset(std::int64_t frame, int jumps);

  std::shared_ptr<const AudioClip> clip_;
  std::unique_ptr<ClipReader> reader_;
  bool looping_ = false;
  LoopPoints points_;
  std::deque<Segment> segments_;  // read ahead, oldest first
  std::int64_t playedInFront_ = 0;
  std::int64_t buffered_ = 0;
  std::int64_t readAt_ = 0;
  int readJumps_ = 0;
  bool ended_ = false;
  std::int64_t readerAt_ = -1;  // where the reader stands, -1 unknown
};

}  // namespace eng
