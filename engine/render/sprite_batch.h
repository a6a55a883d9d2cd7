#pragma once
// The sprites of one sorting layer whose renderers opted into batching (the
// play field's pooled objects). A member joins while it can draw (active,
// enabled, with a sprite) and leaves when it cannot; the batch keeps one
// compact record per member, in draw order: sorted by the render list's key
// (order, material, texture), ties by the renderer's registration, so the
// list merges a whole layer's run instead of sorting its sprites. The
// renderer's setters and its transform keep the record current; the quad's
// vertices come from the record with the same arithmetic, bit for bit, as a
// sprite the list is handed one by one. Main thread only.

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/math_types.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace eng {

class SpriteRenderer;
class Transform;

class SpriteBatch {
 public:
  // What a quad draws with; many members share one.
  struct Style {
    Vec2 min, size;  // local corners after flips; size = max - min
    Vec2 uv0, uv1;
    const Material* material;
    const Texture* texture;
    const MaterialPropertyBlock* properties;  // null or non-empty
    bool operator==(const Style&) const = default;
  };
  // A style's corner and uv terms, each repeated over four lanes, for
  // writing quads a vertex row at a time.
  struct Lanes {
    alignas(16) float minX[4];
    float minY[4], sizeX[4], sizeY[4];
    float u0[4], u1[4];
    float v0v1[4];  // uv0.y, uv1.y, 0, 0
    // The first style drawing with the same material, texture and property
    // block: styles of one group never need a new draw call between them.
    std::uint32_t group;
  };
  // One member's quad: the world matrix columns the vertices need.
  struct Quad {
    Vec3 c0, c1, c3;
    std::uint32_t rgba;
    std::uint32_t style;
    std::uint8_t flags;  // kGone, kHidden
    std::uint8_t renderLayer;
  };
  static constexpr std::uint8_t kGone = 1;    // the member left; the slot waits for compaction
  static constexpr std::uint8_t kHidden = 2;  // not drawn this frame (being destroyed)

  explicit SpriteBatch(int layer) : layer_(layer) {}
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  int Layer() const { return layer_; }

  // Membership, by the renderer: Join gives the member's handle.
  std::uint32_t Join(SpriteRenderer* renderer);
  void Leave(std::uint32_t member);
  // The renderer's drawing state changed (colour, sprite, flips, order, material ...).
  void Restate(std::uint32_t member);
  // Its transform (the renderer's own) changed; movedOnly when only the
  // local position did.
  void Moved(std::uint32_t member, const Transform& t, bool movedOnly);
  // The same for a member whose position alone changed, given directly by
  // the driver of its plain transform, which has no transform read to
  // spare. (A renderer that leaves its batch interrupts the drive first.)
  void MovedTo(std::uint32_t member, const Vec3& position) {
    Member& m = handles_[member];
    if (m.at < 0 || m.stale) return;
    if (m.plain)
      quads_[std::size_t(m.at)].c3 = position;
    else
      MarkStale(m);
  }
  // The same for a driven member whose rotation may have changed too: its
  // columns are taken again from the transform at the next Prepare, as when
  // the transform tells of a turn.
  void Turned(std::uint32_t member) {
    Member& m = handles_[member];
    if (m.at >= 0 && !m.stale) MarkStale(m);
  }

  // Once a frame before the cameras: takes in the members that joined or
  // changed order, refreshes the quads whose matrix went stale, compacts.
  void Prepare();
  // Keeps a member out of this frame's draws (ShowAll undoes it).
  void HideThisFrame(std::uint32_t member);
  void ShowAll();

  std::size_t MemberCount() const { return members_; }

  // The records, in draw order; entries flagged kGone or kHidden draw nothing.
  std::size_t Size() const { return quads_.size(); }
  const Quad* Quads() const { return quads_.data(); }
  const std::uint64_t* Keys() const { return keys_.data(); }
  const std::uint64_t* Serials() const { return serials_.data(); }
  const Style& StyleOf(std::uint32_t style) const { return styles_[style]; }
  const Lanes* StyleLanes() const { return lanes_.data(); }

 private:
  struct Member {
    SpriteRenderer* renderer = nullptr;  // null: free handle
    std::int32_t at = -1;                // record index, or kPending / kOut
    bool stale = false;                  // matrix columns need a refresh
    bool plain = false;                  // columns were made with no parent (or an identity one) and finite values
    bool listening = false;              // its transform tells it about changes
  };
  static constexpr std::int32_t kPending = -1;
  static constexpr std::int32_t kOut = -2;
  static constexpr std::int32_t kTaking = -3;

  struct StyleHash {
    std::size_t operator()(const Style& s) const;
  };
  struct Fresh {
    std::uint64_t key, serial;
    std::uint32_t member;
    Quad quad;
  };

  // Key, style, colour and layer of the renderer as it is now.
  void Describe(const SpriteRenderer& r, std::uint64_t& key, Quad& quad);
  void TakeColumns(Member& m, Quad& quad);
  std::uint32_t StyleIndex(const Style& s);
  void Drop(std::uint32_t member);
  void Repend(std::uint32_t member);
  void Wait(std::uint32_t member);
  void MarkStale(Member& m);
  void Tidy();
  void Compact();
  void Rebuild(std::vector<Fresh>& fresh);

  int layer_;
  std::size_t members_ = 0;
  std::vector<Member> handles_;
  // A min-heap: the lowest free handle goes first, so members that join in
  // list order walk the handle table forward however the pool churned.
  std::vector<std::uint32_t> freeHandles_;
  std::vector<std::uint32_t> pending_;
  std::vector<std::uint32_t> stale_;
  std::vector<std::uint32_t> hidden_;
  std::size_t gone_ = 0;

  std::vector<Quad> quads_;
  std::vector<std::uint64_t> keys_, serials_;
  std::vector<std::uint32_t> owners_;  // member handle of each record

  std::vector<Style> styles_;
  std::vector<Lanes> lanes_;
  std::map<std::tuple<const Material*, const Texture*, const MaterialPropertyBlock*>, std::uint32_t> groups_;
  std::unordered_map<Style, std::uint32_t, StyleHash> styleIndex_;
};

}  // namespace eng
