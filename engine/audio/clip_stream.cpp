/*
 * Turns a clip, a loop flag and loop points into a queue of segments, each a stretch of
 * consecutive clip frames. Read appends segments at the back and moves readAt_; Advance uses them
 * up from the front; Position and JumpsTaken walk the same queue to map a play point to a clip
 * frame. Seeks and changes of looping or loop points go through Reset, which empties the queue, so
 * a caller has to read again before it can advance.
 */
#include "engine/audio/clip_stream.h"

#include <algorithm>

namespace eng {

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}

ClipStream::~ClipStream() = default;

void ClipStream::SetLooping(bool loop) {
  if (loop == looping_) return;
  looping_ = loop;
  // Both arguments are worked out from the old queue before Reset clears it.
  Reset(Position(), JumpsTaken());
}

void ClipStream::SetLoopPoints(const LoopPoints& points) {
  const std::int64_t at = Position();
  points_ = points;
  Reset(at, 0);
}

void ClipStream::Seek(std::int64_t frame) { Reset(frame, JumpsTaken()); }

void ClipStream::Reset(std::int64_t frame, int jumps) {
  segments_.clear();
  playedInFront_ = 0;
  buffered_ = 0;
  readAt_ = std::clamp<std::int64_t>(frame, 0, clip_->Samples());
  readJumps_ = jumps;
  ended_ = false;
}

int ClipStream::Read(std::int16_t* out, int frames) {
  const std::int64_t length = clip_->Samples();
  const int channels = clip_->Channels();
  int done = 0;
  // Two turns without progress mean a loop with nothing in it.
  int idle = 0;
  // One empty turn is normal: a looping stream standing at the clip's end wraps to 0 and reads on
  // in the next turn.
  while (done < frames && !ended_ && idle < 2) {
    std::int64_t limit = length;
    bool jumpHere = false;
    // With firstEnd 1000, start 400 and end 900, frames 0 to 999 play, then 400 to 899 over and
    // over. A read position already beyond the jump point misses it and runs on to the clip's end.
    if (points_.Active()) {
      const std::int64_t jumpAt = readJumps_ == 0 ? points_.firstEnd : points_.end;
      if (readAt_ <= jumpAt && jumpAt <= limit) {
        limit = jumpAt;
        jumpHere = true;
      }
    }
    const int n = static_cast<int>(std::min<std::int64_t>(frames - done, limit - readAt_));
    if (n > 0) {
      idle = 0;
      if (out) {
        if (!reader_) reader_ = ClipReader::Open(clip_);
        if (reader_) {
          if (readerAt_ != readAt_) reader_->Seek(readAt_);
          std::int16_t* to = out + static_cast<std::ptrdiff_t>(done) * channels;
          const int got = reader_->Read(to, n);
          std::fill(to + static_cast<std::ptrdiff_t>(got) * channels, to + static_cast<std::ptrdiff_t>(n) * channels,
                    std::int16_t{0});
          readerAt_ = readAt_ + got;
        } else {
          std::fill(out + static_cast<std::ptrdiff_t>(done) * channels,
                    out + static_cast<std::ptrdiff_t>(done + n) * channels, std::int16_t{0});
        }
      } else {
        readerAt_ = -1;
      }
      // Jump counts must match too: a jump to the very next frame, as when firstEnd equals start,
      // would otherwise merge and hide the jump from JumpsTaken.
      if (!segments_.empty() && segments_.back().jumps == readJumps_ &&
          segments_.back().clipFrame + segments_.back().frames == readAt_) {
        segments_.back().frames += n;
      } else {
        segments_.push_back({readAt_, n, readJumps_});
      }
      readAt_ += n;
      buffered_ += n;
      done += n;
    } else {
      ++idle;
    }
    if (readAt_ < limit) continue;
    if (jumpHere) {
      readAt_ = points_.start;
      ++readJumps_;
    } else if (looping_) {
      readAt_ = 0;
    } else {
      ended_ = true;
    }
  }
  return done;
}

void ClipStream::Advance(std::int64_t frames) {
  frames = std::min(frames, buffered_);
  buffered_ -= frames;
  // buffered_ equals the frames of all segments less playedInFront_; both sides drop by the same
  // amount here.
  while (frames > 0 && !segments_.empty()) {
    const std::int64_t take = std::min(frames, segments_.front().frames - playedInFront_);
    playedInFront_ += take;
    frames -= take;
    if (playedInFront_ == segments_.front().frames) {
      // The next read starts where this segment's successor does.
      if (segments_.size() == 1) break;
      segments_.pop_front();
      playedInFront_ = 0;
    }
  }
}

std::int64_t ClipStream::Position(std::int64_t ahead) const {
  ahead += playedInFront_;
  for (const Segment& s : segments_) {
    if (ahead < s.frames) return s.clipFrame + ahead;
    ahead -= s.frames;
  }
  // Past everything read: where the next read starts.
  return ended_ ? clip_->Samples() : readAt_;
}

int ClipStream::JumpsTaken(std::int64_t ahead) const {
  ahead += playedInFront_;
  for (const Segment& s : segments_) {
    if (ahead < s.frames) return s.jumps;
    ahead -= s.frames;
  }
  return readJumps_;
}

}  // namespace eng
