/*
 * Keeps one sorting layer's quads as records ordered by key, then serial, in four parallel vectors
 * (quads, keys, serials, owners) that must change together. A member that joins or changes order
 * waits on pending_, one whose matrix changed waits on stale_, and Prepare works through both
 * lists. Changes that leave the order alone are written straight into the record. Member::at links
 * a handle to its record, or holds a negative state when there is none, so code that moves records
 * must rewrite it.
 */
#include "engine/render/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/game_object.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"

namespace eng {

namespace {

bool Before(std::uint64_t keyA, std::uint64_t serialA, std::uint64_t keyB, std::uint64_t serialB) {
  return keyA < keyB || (keyA == keyB && serialA < serialB);
}

}  // namespace

// Copies the first 32 bytes of the style as raw words, so the four Vec2 must stay its leading
// members; the pointers are hashed by themselves.
std::size_t SpriteBatch::StyleHash::operator()(const Style& s) const {
  std::uint32_t words[8];
  std::memcpy(words, &s, sizeof(words));
  std::size_t h = std::hash<const void*>()(s.material) ^ (std::hash<const void*>()(s.texture) << 1) ^
                  (std::hash<const void*>()(s.properties) << 2);
  for (std::uint32_t w : words) h = h * 1099511628211ull ^ w;
  return h;
}

std::uint32_t SpriteBatch::StyleIndex(const Style& s) {
  auto [it, added] = styleIndex_.try_emplace(s, std::uint32_t(styles_.size()));
  if (!added) return it->second;
  styles_.push_back(s);
  Lanes l{};
  for (int k = 0; k < 4; ++k) {
    l.minX[k] = s.min.x;
    l.minY[k] = s.min.y;
    l.sizeX[k] = s.size.x;
    l.sizeY[k] = s.size.y;
    l.u0[k] = s.uv0.x;
    l.u1[k] = s.uv1.x;
  }
  l.v0v1[0] = s.uv0.y;
  l.v0v1[1] = s.uv1.y;
  // try_emplace keeps the first index seen: if styles 0 and 2 differ only in corners and style 1
  // has another texture, their groups are 0, 1, 0.
  l.group = groups_.try_emplace({s.material, s.texture, s.properties}, it->second).first->second;
  lanes_.push_back(l);
  return it->second;
}

// Leaves c0, c1 and c3 alone, so Restate can pass in a copy of a live record, but zeroes the
// flags. The renderer must have a sprite.
void SpriteBatch::Describe(const SpriteRenderer& r, std::uint64_t& key, Quad& quad) {
  const Sprite& sprite = *r.sprite_;
  const Material* m = r.material_ ? r.material_ : RenderList::DefaultSpriteMaterial();
  const MaterialPropertyBlock* props = r.BlockOrNull();
  Vec2 mn, mx;
  RenderList::FlippedCorners(sprite, r.flipX_, r.flipY_, mn, mx);
  const Texture* texture = RenderList::MainTextureOf(m, props, sprite.GetTexture().get());
  quad.style = StyleIndex({mn, mx - mn, sprite.UvMin(), sprite.UvMax(), m, texture, props});
  quad.rgba = r.color_ == Color::White() ? 0xFFFFFFFFu : PackColor(r.color_);
  quad.flags = 0;
  quad.renderLayer = std::uint8_t(r.renderLayer_);
  key = RenderList::SortKey(r.layer_, r.order_, m, texture);
}

// The columns the list reads from the world matrix. Those of x and y depend
// on the position only in the signs of their zeros, and such zeros never
// reach a vertex: each is added to the position column, which is never -0
// on the plain path. So a plain move needs only the new position.
void SpriteBatch::TakeColumns(Member& m, Quad& quad) {
  const Transform* t = m.renderer->GetTransform();
  const Mat4& world = t->GetLocalToWorldMatrix();
  quad.c0 = Vec3(world[0]);
  quad.c1 = Vec3(world[1]);
  quad.c3 = Vec3(world[3]);
  const Vec3 scale = t->GetLocalScale();
  m.plain =
      m.listening && t->PlainPlacement() && std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z);
  m.stale = false;
  // Without notices the member goes straight back on the list, and the next Prepare reads its
  // matrix again. Prepare iterates a swapped-out list, so this push does not disturb its loop.
  if (!m.listening) MarkStale(m);
}

std::uint32_t SpriteBatch::Join(SpriteRenderer* renderer) {
  std::uint32_t id;
  if (!freeHandles_.empty()) {
    std::pop_heap(freeHandles_.begin(), freeHandles_.end(), std::greater<>());
    id = freeHandles_.back();
    freeHandles_.pop_back();
  } else {
    id = std::uint32_t(handles_.size());
    handles_.emplace_back();
  }
  Member& m = handles_[id];
  m = Member{};
  m.renderer = renderer;
  Transform* t = renderer->GetTransform();
  // A listener that belongs to someone else is left in place; this member then stays non-listening
  // and is refreshed by polling.
  if (t->GetListener() == nullptr || t->GetListener() == renderer) {
    t->SetListener(renderer);
    m.listening = true;
  }
  ++members_;
  Wait(id);
  return id;
}

// Out of the draw order; the handle stays.
void SpriteBatch::Drop(std::uint32_t id) {
  // The flagged record still names this handle in owners_, and the handle may soon serve another
  // member, so Compact and Rebuild must skip gone records before they write through owners_.
  Member& m = handles_[id];
  if (m.at >= 0) {
    quads_[std::size_t(m.at)].flags |= kGone;
    ++gone_;
  }
  m.at = kOut;  // a waiting entry for it is skipped
}

void SpriteBatch::Leave(std::uint32_t id) {
  Member& m = handles_[id];
  Drop(id);
  if (m.listening) {
    Transform* t = m.renderer->GetTransform();
    if (t && t->GetListener() == m.renderer) t->SetListener(nullptr);
  }
  m.renderer = nullptr;
  freeHandles_.push_back(id);
  std::push_heap(freeHandles_.begin(), freeHandles_.end(), std::greater<>());
  --members_;
}

void SpriteBatch::Repend(std::uint32_t id) {
  Drop(id);
  Wait(id);
}

// Entries left by members that went are dropped once they outnumber the
// members, so frames that are never drawn keep the lists bounded.
void SpriteBatch::Wait(std::uint32_t id) {
  handles_[id].at = kPending;
  pending_.push_back(id);
  if (pending_.size() <= 2 * members_ + 64) return;
  std::size_t out = 0;
  for (std::uint32_t p : pending_) {
    if (handles_[p].at != kPending) continue;
    // Marking the first copy makes a second entry for the same handle fail the test above; the
    // last loop turns the survivors back to pending.
    handles_[p].at = kTaking;
    pending_[out++] = p;
  }
  pending_.resize(out);
  for (std::uint32_t p : pending_) handles_[p].at = kPending;
}

void SpriteBatch::MarkStale(Member& m) {
  m.stale = true;
  // The handle is worked out from the address, so m must be an element of handles_, not a copy.
  stale_.push_back(std::uint32_t(&m - handles_.data()));
  if (stale_.size() <= 2 * handles_.size() + 64) return;
  stale_.clear();
  for (std::size_t i = 0; i < handles_.size(); ++i)
    if (handles_[i].renderer && handles_[i].stale) stale_.push_back(std::uint32_t(i));
}

void SpriteBatch::Restate(std::uint32_t id) {
  Member& m = handles_[id];
  if (m.at < 0) return;  // read when it is taken in
  Quad& q = quads_[std::size_t(m.at)];
  std::uint64_t key;
  Quad now = q;
  Describe(*m.renderer, key, now);
  // A new key may belong elsewhere in the order, so the old record is dropped and the next Prepare
  // places a new one.
  if (key != keys_[std::size_t(m.at)]) return Repend(id);
  // Describe zeroed the flags; restoring them keeps a sprite hidden for this frame hidden.
  now.flags = q.flags;
  q = now;
}

void SpriteBatch::Moved(std::uint32_t id, const Transform& t, bool movedOnly) {
  Member& m = handles_[id];
  if (m.at < 0 || m.stale) return;
  // Plain here, so this takes the matrix-free path (and re-arms the
  // transform's notices).
  if (movedOnly && m.plain && t.PlainPlacement()) {
    quads_[std::size_t(m.at)].c3 = t.GetPosition();
    return;
  }
  MarkStale(m);
}

void SpriteBatch::HideThisFrame(std::uint32_t id) {
  const Member& m = handles_[id];
  if (m.at < 0) return;
  quads_[std::size_t(m.at)].flags |= kHidden;
  // These are record indexes, not handles, so ShowAll has to run before records move; Prepare
  // calls it first.
  hidden_.push_back(std::uint32_t(m.at));
}

void SpriteBatch::ShowAll() {
  for (std::uint32_t at : hidden_) quads_[at].flags &= std::uint8_t(~kHidden);
  hidden_.clear();
}

void SpriteBatch::Compact() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < quads_.size(); ++i) {
    if (quads_[i].flags & kGone) continue;
    // With records A, gone, C, the last moves from index 2 to 1 and its handle's at becomes 1.
    if (out != i) {
      quads_[out] = quads_[i];
      keys_[out] = keys_[i];
      serials_[out] = serials_[i];
      owners_[out] = owners_[i];
      handles_[owners_[out]].at = std::int32_t(out);
    }
    ++out;
  }
  quads_.resize(out);
  keys_.resize(out);
  serials_.resize(out);
  owners_.resize(out);
  gone_ = 0;
}

// Merges the records with the newcomers (both in order), dropping the gone.
void SpriteBatch::Rebuild(std::vector<Fresh>& fresh) {
  std::vector<Quad> quads;
  std::vector<std::uint64_t> keys, serials;
  std::vector<std::uint32_t> owners;
  // Keys 10, 20 (gone) and 30 merged with newcomers 15 and 40 give 3 - 1 + 2 = 4 records: 10, 15,
  // 30, 40.
  const std::size_t n = quads_.size() - gone_ + fresh.size();
  quads.reserve(n);
  keys.reserve(n);
  serials.reserve(n);
  owners.reserve(n);
  std::size_t i = 0, j = 0;
  while (i < quads_.size() || j < fresh.size()) {
    if (i < quads_.size() && (quads_[i].flags & kGone)) {
      ++i;
      continue;
    }
    const bool old =
        j == fresh.size() || (i < quads_.size() && Before(keys_[i], serials_[i], fresh[j].key, fresh[j].serial));
    handles_[old ? owners_[i] : fresh[j].member].at = std::int32_t(quads.size());
    if (old) {
      quads.push_back(quads_[i]);
      keys.push_back(keys_[i]);
      serials.push_back(serials_[i]);
      owners.push_back(owners_[i]);
      ++i;
    } else {
      quads.push_back(fresh[j].quad);
      keys.push_back(fresh[j].key);
      serials.push_back(fresh[j].serial);
      owners.push_back(fresh[j].member);
      ++j;
    }
  }
  quads_.swap(quads);
  keys_.swap(keys);
  serials_.swap(serials);
  owners_.swap(owners);
  gone_ = 0;
}

void SpriteBatch::Prepare() {
  ShowAll();
  // Matrices first: a newcomer takes its columns below.
  std::vector<std::uint32_t> stale;
  stale.swap(stale_);
  for (std::uint32_t id : stale) {
    Member& m = handles_[id];
    if (!m.renderer || m.at < 0 || !m.stale) continue;
    TakeColumns(m, quads_[std::size_t(m.at)]);
  }
  if (!pending_.empty()) {
    std::vector<Fresh> fresh;
    fresh.reserve(pending_.size());
    for (std::uint32_t id : pending_) {
      Member& m = handles_[id];
      if (m.at != kPending) continue;  // gone, or listed twice
      // Leaving kPending at once makes a second entry for this handle skip; the real index is set
      // on placement.
      m.at = kTaking;
      Fresh f{};
      f.member = id;
      f.serial = m.renderer->RenderSerial();
      Describe(*m.renderer, f.key, f.quad);
      fresh.push_back(f);
    }
    pending_.clear();
    if (fresh.empty()) return Tidy();
    std::sort(fresh.begin(), fresh.end(),
              [](const Fresh& a, const Fresh& b) { return Before(a.key, a.serial, b.key, b.serial); });
    for (Fresh& f : fresh) TakeColumns(handles_[f.member], f.quad);
    // Newcomers mostly draw over everything before them (orders count up as
    // objects spawn): then they go at the end.
    if (quads_.empty() || Before(keys_.back(), serials_.back(), fresh.front().key, fresh.front().serial)) {
      // The first newcomer sorts after the last record, so appending keeps the order. A gone last
      // record still serves in that test, as the live ones before it sort no later.
      for (const Fresh& f : fresh) {
        handles_[f.member].at = std::int32_t(quads_.size());
        quads_.push_back(f.quad);
        keys_.push_back(f.key);
        serials_.push_back(f.serial);
        owners_.push_back(f.member);
      }
    } else {
      Rebuild(fresh);
    }
  }
  Tidy();
}

void SpriteBatch::Tidy() {
  // 65 gone of 200 records compacts (260 > 200), 65 of 300 does not, and 64 or fewer wait whatever
  // the batch size.
  if (gone_ > 64 && gone_ * 4 > quads_.size()) Compact();
}

}  // namespace eng
