/*
 * Implements the sprite set used by multi-part bullets and the lasers: a shared base, a bent laser
 * drawn as a mesh along its trail, a fixed line laser that widens and fades, and a segment laser
 * stretched between a moving head and a trailing tail. Each laser is pooled, so OnSpawn and
 * OnDespawn reset what the last use left behind. A step runs the bullet update first, then the
 * laser's own shape work. On erasure, CollectErasePoints samples the shape once, and the drops and
 * effects are placed at those points.
 */
#include "barrage/lasers.h"

#include <algorithm>
#include <cmath>

#include "barrage/bullet_factory.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/item_object.h"
#include "stg/sorting_order_counter.h"
#include "stg/stg_materials.h"
#include "stg/stg_math.h"

namespace qv {

namespace {

const eng::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

float Len(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A root whose children must not inherit the laser's own scale.
void KeepUnscaled(eng::Transform* root, const eng::Vec3& scale) {
  // The root gets the inverse of its parent's scale: a laser scaled to 4 gives 0.25, and the two
  // cancel. A zero scale has no inverse, so 1 is used.
  if (!root) return;
  auto inv = [](float s) { return s == 0.0f ? 1.0f : 1.0f / s; };
  root->SetLocalScale({inv(scale.x), inv(scale.y), 1.0f});
}

void Show(eng::SpriteRenderer* r, bool on) {
  if (r) r->SetEnabled(on);
}

void LogCapOnce(float value) {
  // The flag is shared by all bent lasers, so a bad record logs one line instead of one per laser
  // and step.
  static bool logged = false;
  if (logged) return;
  logged = true;
  eng::Log::Error("BendLaser: a trail of {0} points is capped at {1}", value, BendLaser::kMaxTrailPoints);
}

}  // namespace

// ---- multi-sprite renderer set ----

void SPRendererInfo::Describe(eng::FieldList<SPRendererInfo>& f) {
  f.Add("spRenderer", &SPRendererInfo::spRenderer)
      .Add("canSetColor", &SPRendererInfo::canSetColor)
      .Add("canSetAddtiveMode", &SPRendererInfo::canSetAddtiveMode);
}

// The stable sort keeps renderers with equal orders in their listed order. The order matters
// later, since First and SetSortingOrder both go by position in the list.
void MultiSpriteSet::SortByOrder() {
  std::stable_sort(infos.begin(), infos.end(), [](const SPRendererInfo& a, const SPRendererInfo& b) {
    const eng::SpriteRenderer* ra = a.spRenderer.Get();
    const eng::SpriteRenderer* rb = b.spRenderer.Get();
    if (!ra || !rb) return ra && !rb;  // entries without a renderer go last
    return ra->GetSortingOrder() < rb->GetSortingOrder();
  });
}

eng::SpriteRenderer* MultiSpriteSet::First() const {
  for (const SPRendererInfo& i : infos)
    if (eng::SpriteRenderer* r = i.spRenderer.Get()) return r;
  return nullptr;
}

void MultiSpriteSet::SetVisible(bool visible) {
  for (SPRendererInfo& i : infos) Show(i.spRenderer.Get(), visible);
}

void MultiSpriteSet::SetColor(const eng::Color& color) {
  for (SPRendererInfo& i : infos)
    if (eng::SpriteRenderer* r = i.spRenderer.Get(); r && i.canSetColor) r->SetColor(color);
}

eng::Color MultiSpriteSet::GetColor() const {
  const eng::SpriteRenderer* r = First();
  return r ? r->GetColor() : kWhite;
}

// Alpha goes to each renderer, even one whose canSetColor is off, so the parts fade together while
// fixed colours keep their hue.
void MultiSpriteSet::SetAlpha(float alpha) {
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  for (SPRendererInfo& i : infos)
    if (eng::SpriteRenderer* r = i.spRenderer.Get()) {
      eng::Color c = r->GetColor();
      c.a = a;
      r->SetColor(c);
    }
}

float MultiSpriteSet::GetAlpha() const {
  const eng::SpriteRenderer* r = First();
  return r ? r->GetColor().a : 1.0f;
}

void MultiSpriteSet::SetAdditive(bool additive) {
  for (SPRendererInfo& i : infos)
    if (eng::SpriteRenderer* r = i.spRenderer.Get(); r && i.canSetAddtiveMode)
      BaseObject::ApplyBlendMaterial(r, additive);
}

void MultiSpriteSet::SetSortingLayer(std::string_view layer) {
  for (SPRendererInfo& i : infos)
    if (eng::SpriteRenderer* r = i.spRenderer.Get()) r->SetSortingLayerName(layer);
}

std::string MultiSpriteSet::GetSortingLayer() const {
  const eng::SpriteRenderer* r = First();
  return r ? r->GetSortingLayerName() : std::string();
}

// Only the first renderer takes the given order. Each later one draws its own from the counter of
// the first one's layer, so the layer should be set before the order.
void MultiSpriteSet::SetSortingOrder(std::int32_t order) {
  eng::SpriteRenderer* first = nullptr;
  for (SPRendererInfo& i : infos) {
    eng::SpriteRenderer* r = i.spRenderer.Get();
    if (!r) continue;
    if (!first) {
      first = r;
      r->SetSortingOrder(order);
    } else {
      r->SetSortingOrder(SortingOrderCounter::NextOrder(first->GetSortingLayerName()));
    }
  }
}

// Searches from the back, so with several renderers this is the order handed out last, not the one
// passed to SetSortingOrder.
std::int32_t MultiSpriteSet::GetSortingOrder() const {
  for (auto it = infos.rbegin(); it != infos.rend(); ++it)
    if (const eng::SpriteRenderer* r = it->spRenderer.Get()) return r->GetSortingOrder();
  return 0;
}

void MultiSpriteSet::SetFlipX(bool flip) {
  for (SPRendererInfo& i : infos)
    if (eng::SpriteRenderer* r = i.spRenderer.Get()) {
      eng::Transform* t = r->GetGameObject()->GetTransform();
      eng::Vec3 s = t->GetLocalScale();
      // Sets the sign outright instead of negating it, so repeating a call does not flip the
      // sprite back. The size of the local x scale becomes 1.
      s.x = flip ? -1.0f : 1.0f;
      t->SetLocalScale(s);
    }
}

void BulletObject_CS_MultiSprites::Describe(eng::FieldList<BulletObject_CS_MultiSprites>& f) {
  f.Add("spriteRendererInfos", &BulletObject_CS_MultiSprites::spriteRendererInfos);
}

// ---- laser base ----

void LaserObject_CS::OnSpawn() {
  BulletObject_CS::OnSpawn();
  grazeCooldown = 0;
}

void LaserObject_CS::OnDespawn() {
  BulletObject_CS::OnDespawn();
  erasePoints.clear();
}

void LaserObject_CS::OnUpdate() {
  BulletObject_CS::OnUpdate();
  // A graze blocks further ones for kGrazeCooldown updates and then the flag drops, so a player
  // staying beside a long laser can graze it again.
  if (!grazed) return;
  if (++grazeCooldown >= kGrazeCooldown) {
    grazeCooldown = 0;
    grazed = false;
  }
}

// The hit is only recorded here; the laser is neither erased nor recycled by it.
void LaserObject_CS::OnHitPlayer() { hasHit = true; }

void LaserObject_CS::OnGrazed() {
  grazed = true;
  grazeCooldown = 0;
}

// Goes to the factory's laser pool; with no factory the object destroys itself.
void LaserObject_CS::Recycle() {
  if (BulletFactory* f = GameContext::bulletFactory)
    f->ReleaseLaser(this);
  else
    DestroySelf();
}

void LaserObject_CS::Erase(bool dropItem) {
  // A laser already back in the pool has no valid shape to sample, so a second erase does nothing.
  if (!IsSpawned()) return;
  erasePoints.clear();
  // Sampled before the base erase, while the position and trail are still intact. DropEraseItem
  // and PlayEraseEffect read this list, and OnDespawn empties it.
  CollectErasePoints(erasePoints);
  BulletObject_CS::Erase(dropItem);
}

void LaserObject_CS::DropEraseItem() {
  // The acquire hook may be unset, in which case nothing drops.
  if (!dropScoreOnErase || !ItemDrops::acquire) return;
  for (const eng::Vec3& p : erasePoints) {
    ItemObject* item = ItemDrops::acquire(DropItemType::BulletScore);
    if (!item) continue;
    // The item is placed before Spawn so that its spawn code sees the final position.
    item->SetPositionAndRotation(p, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    item->Spawn();
  }
}

void LaserObject_CS::PlayEraseEffect() {
  if (!useDestroyEffect) return;
  const eng::Quat rotation = GetTransform()->GetRotation();
  for (const eng::Vec3& p : erasePoints) SpawnEndEffect(p, rotation);
}

void LaserObject_CS::PointsAlong(eng::Vec2 from, eng::Vec2 to, std::vector<eng::Vec3>& points) {
  const float length = Len(to - from);
  // One step for each 32 units of length. A length of 100 gives n = 3 and so four points, at 0,
  // 1/3, 2/3 and 1 of the way.
  const auto n = static_cast<std::int64_t>(length * 0.03125f);
  // Shorter than 32 units: the start alone stands for the whole piece, and it is kept without the
  // playfield test. This also keeps n from being zero in the division below.
  if (n < 1) {
    points.push_back({from.x, from.y, 0.0f});
    return;
  }
  for (std::int64_t i = 0; i <= n; ++i) {
    const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
    const eng::Vec3 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0.0f};
    if (StgMath::IsInPlayfield(p)) points.push_back(p);
  }
}

// ---- bent laser ----

void BendLaser::Describe(eng::FieldList<BendLaser>& f) { f.Add("laserRendererObj", &BendLaser::laserRendererObj); }

void BendLaser::OnInitialized() {
  BulletObject_CS::OnInitialized();
  if (eng::Transform* t = laserRendererObj.Get()) {
    meshFilter_ = t->GetGameObject()->GetComponent<eng::MeshFilter>();
    meshRenderer_ = t->GetGameObject()->GetComponent<eng::MeshRenderer>();
  }
  // Each laser owns its mesh, because the vertices differ per laser. The filter gets it once here
  // and later uploads fill the same object.
  mesh_ = std::make_shared<eng::Mesh>("BendLaserMesh");
  meshBounds_ = {};
  if (eng::MeshFilter* f = meshFilter_.Get()) f->SetMesh(mesh_);
  propertyBlock.Clear();
}

void BendLaser::OnDestroyed() {
  LaserObject_CS::OnDestroyed();
  if (eng::MeshFilter* f = meshFilter_.Get()) f->SetMesh(nullptr);
  mesh_.reset();
  propertyBlock.Clear();
}

// A bent laser uses only the first sprite. With none given, the former texture and width stay.
void BendLaser::SetLaserSprites(std::shared_ptr<eng::Sprite> sprite, std::shared_ptr<eng::Sprite>,
                                std::shared_ptr<eng::Sprite>, std::shared_ptr<eng::Sprite>) {
  if (!sprite) return;
  // The texture's length runs along the trail, so its height is the thickness: 64 pixels at 2
  // pixels per unit give a width of 32.
  textureWidth = sprite->TextureRect().height / sprite->PixelsPerUnit();
  propertyBlock.SetMainTexture(sprite->GetTexture());
  if (eng::MeshRenderer* r = meshRenderer_.Get()) r->SetPropertyBlock(propertyBlock);
}

// The vertices are world positions, so the renderer must stand at the origin unrotated. This is
// repeated after each motion step, or the laser's own movement would be added to the trail a
// second time.
void BendLaser::ResetRendererPose() {
  if (eng::Transform* t = laserRendererObj.Get()) {
    t->SetPosition({0.0f, 0.0f, 0.0f});
    t->SetRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

void BendLaser::WriteColorBlock() {
  propertyBlock.SetMainColor(laserColor);
  if (eng::MeshRenderer* r = meshRenderer_.Get()) r->SetPropertyBlock(propertyBlock);
}

void BendLaser::OnSpawn() {
  LaserObject_CS::OnSpawn();
  // The trail starts as the spawn position alone, so nothing is drawn until a second point joins
  // it.
  trailPoints.assign(1, GetTransform()->GetPosition());
  // The block is written right below, so a colour set during the base spawn needs no second write
  // in OnUpdate.
  colorDirty = false;
  WriteColorBlock();
  ResetRendererPose();
}

void BendLaser::UpdateMotion() {
  BulletObject_CS::UpdateMotion();
  moved = true;
  ResetRendererPose();
}

void BendLaser::OnUpdate() {
  LaserObject_CS::OnUpdate();
  // The base update can end the laser. OnDespawn has then emptied the trail, and appending would
  // start a new one on a pooled object.
  if (!IsSpawned()) return;
  // UpdateMotion and the scale setters raise this flag and the trail is extended here, once per
  // step however many of them ran.
  if (moved) {
    moved = false;
    AppendTrailPoint();
  }
  // Several colour or alpha changes within a step cost one property block write.
  if (colorDirty) {
    colorDirty = false;
    WriteColorBlock();
  }
}

void BendLaser::OnDespawn() {
  LaserObject_CS::OnDespawn();
  trailPoints.clear();
  vertices.clear();
  triangles.clear();
  uvs.clear();
  // Without this the mesh would still hold the old trail when the laser is reused.
  if (mesh_) mesh_->Clear();
  meshBounds_ = {};
  widthScale = 1.0f;
  moved = false;
}

void BendLaser::SetScale(float x, float y) {
  SetScaleX(x);
  SetScaleY(y);
}

// The width enters when a vertex pair is computed. Stretches already built keep their old width
// until their pairs are computed again.
void BendLaser::SetScaleX(float x) {
  widthScale = x;
  moved = true;
}

// For a bent laser the height is the number of trail points to keep, so 12.7 means 12.
void BendLaser::SetScaleY(float y) {
  // Truncated like any count, but a huge or broken height must not make
  // one laser allocate millions of points.
  if (!std::isfinite(y) || y > static_cast<float>(kMaxTrailPoints)) {
    LogCapOnce(y);
    // NaN and negative infinity fall back to one point; positive infinity and heights above the
    // cap get the cap.
    maxPoints = std::isnan(y) || y < 0.0f ? 1 : kMaxTrailPoints;
  } else {
    maxPoints = static_cast<std::int32_t>(y);
  }
  moved = true;
}

void BendLaser::AppendTrailPoint() {
  const eng::Vec3 p = GetTransform()->GetPosition();
  if (trailPoints.empty()) {
    trailPoints.push_back(p);
    return;
  }
  const eng::Vec3 d = p - trailPoints.back();
  // The threshold is 0.05 units, squared. Distance is measured from the last kept point, so slow
  // movement adds up: at 0.02 a step, the third step reaches 0.06 and adds a point. This also
  // keeps near-zero segments, which have no usable direction, out of the trail.
  if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.0025f) return;
  trailPoints.push_back(p);
  bool removed = false;
  // At most one point leaves for each one added, so a trail at its limit slides along at constant
  // length. A negative limit counts as zero, which keeps the conversion to an unsigned size from
  // wrapping.
  if (static_cast<std::size_t>(std::max(maxPoints, 0)) < trailPoints.size()) {
    trailPoints.erase(trailPoints.begin());
    removed = true;
  }
  // One or two points have no inner pair to reuse, so the short trail is rebuilt whole; with a
  // single point RebuildMesh returns at once.
  if (trailPoints.size() < 3)
    RebuildMesh();
  else
    UpdateMeshIncremental(removed);
}

// Gives the unit normal of the trail at point k: the segment direction turned a quarter turn left.
// The two ends use their one segment and inner points the normalised sum of both neighbours. Going
// right and then up, the normals (0, 1) and (-1, 0) give about (-0.71, 0.71), which mitres the
// corner. Needs at least two points.
eng::Vec3 BendLaser::NormalAt(std::size_t k) const {
  auto segNormal = [&](std::size_t a, std::size_t b) {
    const eng::Vec3& p = trailPoints[a];
    const eng::Vec3& q = trailPoints[b];
    const eng::Vec2 n{-(q.y - p.y), q.x - p.x};
    const float l = Len(n);
    return l <= 0.00001f ? eng::Vec2(0.0f, 0.0f) : n / l;
  };
  const std::size_t n = trailPoints.size();
  eng::Vec2 v;
  if (k == 0)
    v = segNormal(0, 1);
  else if (k == n - 1)
    v = segNormal(n - 2, n - 1);
  else {
    const eng::Vec2 sum = segNormal(k - 1, k) + segNormal(k, k + 1);
    const float l = Len(sum);
    // When the trail doubles straight back the two normals cancel. A zero normal then pinches the
    // ribbon at that point instead of dividing by zero.
    v = l <= 0.00001f ? eng::Vec2(0.0f, 0.0f) : sum / l;
  }
  return {v.x, v.y, 0.0f};
}

void BendLaser::PairAt(std::size_t k, eng::Vec3& a, eng::Vec3& b) const {
  // Half the width goes to each side: a texture width of 16 at scale 0.5 gives 4. A negative scale
  // counts as zero, since it would swap the two edges.
  const float h = std::max(0.0f, textureWidth * widthScale) * 0.5f;
  const eng::Vec3 n = NormalAt(k) * h;
  a = trailPoints[k] + n;
  b = trailPoints[k] - n;
}

// The vertices come in pairs, one pair per trail point, and each two neighbouring pairs form a
// quad of two triangles. Six vertices give the quads starting at 0 and 2, so 12 indices.
void BendLaser::RebuildIndicesAndUvs() {
  triangles.clear();
  const std::size_t count = vertices.size();
  for (std::size_t i = 0; i + 2 < count; i += 2) {
    const auto u = static_cast<std::uint32_t>(i);
    triangles.insert(triangles.end(), {u, u + 2, u + 1, u + 1, u + 2, u + 3});
  }
  uvs.clear();
  const std::size_t n = count / 2;
  for (std::size_t k = 0; k < n; ++k) {
    // u runs from 1 at the oldest point to 0 at the newest, so three pairs get 1, 0.5 and 0. It
    // depends on the number of pairs, which is why the coordinates are made anew when the trail
    // grows. A lone pair avoids the division by zero.
    const float u = n > 1 ? 1.0f - static_cast<float>(k) / static_cast<float>(n - 1) : 1.0f;
    uvs.push_back({u, 1.0f});
    uvs.push_back({u, 0.0f});
  }
}

void BendLaser::UploadMesh() {
  if (!mesh_) return;
  mesh_->vertices = vertices;
  mesh_->triangles = triangles;
  mesh_->uv = uvs;
  mesh_->RecalculateBounds();
  // Kept for IsInScreenWithMargin, which needs the extent of the whole trail.
  meshBounds_ = mesh_->GetBounds();
}

void BendLaser::RebuildMesh() {
  if (trailPoints.size() < 2) return;
  vertices.resize(trailPoints.size() * 2);
  for (std::size_t k = 0; k < trailPoints.size(); ++k) PairAt(k, vertices[2 * k], vertices[2 * k + 1]);
  RebuildIndicesAndUvs();
  UploadMesh();
}

// Recomputes only the pairs whose neighbours changed and keeps the rest: the new first pair if the
// oldest point left, the former last pair, and the added one. For a trail of 100 points that is at
// most three pairs instead of 100.
void BendLaser::UpdateMeshIncremental(bool removedOldest) {
  const std::size_t n = trailPoints.size();
  if (n < 3) return;
  // The vertices hold the pairs of the trail before this append.
  if (removedOldest && vertices.size() >= 2) {
    vertices.erase(vertices.begin(), vertices.begin() + 2);
    // The new first point had an averaged normal; with its predecessor gone it takes that of its
    // single segment.
    if (vertices.size() >= 2) PairAt(0, vertices[0], vertices[1]);
  }
  // At this point there must be exactly one pair for each point but the newest. If the mesh is out
  // of step with the trail, it is built from scratch.
  if (vertices.size() != (n - 1) * 2) {
    RebuildMesh();
    return;
  }
  // The former last point was an end and is now an inner point, so its normal has to include the
  // new segment.
  PairAt(n - 2, vertices[vertices.size() - 2], vertices[vertices.size() - 1]);
  eng::Vec3 a, b;
  PairAt(n - 1, a, b);
  vertices.push_back(a);
  vertices.push_back(b);
  RebuildIndicesAndUvs();
  UploadMesh();
}

// Shared by the hit tests: the trail counts as a row of circles, one on each point, and the first
// hit ends the search. edgeSkip points at either end do not hit; with a skip of 2, a trail of 10
// tests points 2 to 7. The count is signed so that a trail shorter than the skipped ends gives an
// empty range instead of wrapping.
template <class F>
bool BendLaser::AnyTestedPoint(F&& hit) const {
  const float r = widthScale * CollisionRadiusFactor;
  // A laser with no width, or a negative one, hits nothing.
  if (r <= 0.0f) return false;
  const auto count = static_cast<std::int64_t>(trailPoints.size());
  for (std::int64_t i = edgeSkip; i <= count - 1 - edgeSkip; ++i) {
    const eng::Vec3& p = trailPoints[static_cast<std::size_t>(i)];
    if (hit(eng::Vec2(p.x, p.y), r)) return true;
  }
  return false;
}

bool BendLaser::HitTestRaw(const STGCollider* other) const {
  if (!other) return false;
  return AnyTestedPoint([&](eng::Vec2 p, float r) { return other->OverlapsCircle(p, r); });
}

// The raw tests ignore the disabled state; this and the other plain tests check it first.
bool BendLaser::HitTest(const STGCollider* other) const { return !IsCollisionDisabled() && HitTestRaw(other); }

bool BendLaser::HitTestCircleRaw(eng::Vec2 point, float radius) const {
  return AnyTestedPoint([&](eng::Vec2 p, float r) { return CollisionMath::CircleOverlapsCircle(p, r, point, radius); });
}

bool BendLaser::HitTestCircle(eng::Vec2 point, float radius) const {
  return !IsCollisionDisabled() && HitTestCircleRaw(point, radius);
}

bool BendLaser::HitTestBox(const OBB& box) const {
  if (IsCollisionDisabled()) return false;
  return AnyTestedPoint([&](eng::Vec2 p, float r) { return CollisionMath::CircleOverlapsOBB(p, r, box); });
}

// Goes by the bounds of the drawn trail rather than the head's position, so a laser whose head has
// left the field still counts as inside while its tail is there.
bool BendLaser::IsInScreenWithMargin(float marginX, float marginY) const {
  const eng::Vec3 mn = meshBounds_.Min(), mx = meshBounds_.Max();
  return StgMath::IsBoundsInPlayfield({mn.x, mn.y}, {mx.x, mx.y}, marginX, marginY);
}

void BendLaser::CollectErasePoints(std::vector<eng::Vec3>& points) {
  // Takes one trail point in eight, so a trail of 20 gives points 0, 8 and 16, less those outside
  // the playfield. The spacing follows the laser's speed, as the points do.
  for (std::size_t i = 0; i < trailPoints.size(); i += 8)
    if (StgMath::IsInPlayfield(trailPoints[i])) points.push_back(trailPoints[i]);
}

void BendLaser::SetVisible(bool visible) {
  if (eng::MeshRenderer* r = meshRenderer_.Get()) r->SetEnabled(visible);
}

// Only stored here; OnUpdate writes it to the property block.
void BendLaser::SetColor(const eng::Color& color) {
  laserColor = color;
  colorDirty = true;
}

void BendLaser::SetAlpha(float alpha) {
  laserColor.a = std::clamp(alpha, 0.0f, 1.0f);
  colorDirty = true;
}

void BendLaser::SetAdditive(bool additive) {
  // The material is shared between lasers. What differs per laser, its colour and texture, lives
  // in the property block.
  if (eng::MeshRenderer* r = meshRenderer_.Get()) r->SetSharedMaterial(StgMaterials::Get(additive));
}

void BendLaser::SetSortingLayer(std::string_view layer) {
  if (eng::MeshRenderer* r = meshRenderer_.Get()) r->SetSortingLayerName(layer);
}

std::string BendLaser::GetSortingLayer() const {
  const eng::MeshRenderer* r = meshRenderer_.Get();
  return r ? r->GetSortingLayerName() : std::string();
}

void BendLaser::SetSortingOrder(std::int32_t order) {
  if (eng::MeshRenderer* r = meshRenderer_.Get()) r->SetSortingOrder(order);
}

std::int32_t BendLaser::GetSortingOrder() const {
  const eng::MeshRenderer* r = meshRenderer_.Get();
  return r ? r->GetSortingOrder() : 0;
}

// ---- line laser ----

void LineLaser::Describe(eng::FieldList<LineLaser>& f) {
  f.Add("body", &LineLaser::body)
      .Add("shootPoint", &LineLaser::shootPoint)
      .Add("shootPointRoot", &LineLaser::shootPointRoot);
}

void LineLaser::OnInitialized() {
  BulletObject_CS::OnInitialized();
  if (eng::SpriteRenderer* r = shootPoint.Get()) {
    const eng::Vec3 s = r->GetGameObject()->GetTransform()->GetLocalScale();
    // Read once from the untouched object. ApplyData multiplies from this base, so reusing a
    // pooled laser does not pile one scale on another.
    shootPointBaseScale = {s.x, s.y};
  }
}

void LineLaser::SetLaserSprites(std::shared_ptr<eng::Sprite> sprite, std::shared_ptr<eng::Sprite>,
                                std::shared_ptr<eng::Sprite>, std::shared_ptr<eng::Sprite> shoot) {
  // Has to come before the sprite is moved into the renderer. CollectErasePoints uses this length
  // to find the far end of the beam.
  if (sprite) spriteLength = sprite->TextureRect().width / sprite->PixelsPerUnit();
  if (eng::SpriteRenderer* r = body.Get()) r->SetSprite(std::move(sprite));
  if (eng::SpriteRenderer* r = shootPoint.Get()) r->SetSprite(std::move(shoot));
}

void LineLaser::ApplyData(const BulletRuntimeData& d) {
  BulletObject_CS::ApplyData(d);
  aimTime = d.laserAimTime.GetValue();
  startWidth = d.laserStartSizeScaleW.GetValue();
  startAlpha = d.laserStartColorAlpha.GetValue();
  showShootPoint = d.laserShowShootPoint;
  shootPointScale = d.laserShootPointScale.GetValue();
  if (eng::SpriteRenderer* r = shootPoint.Get()) {
    r->SetEnabled(showShootPoint);
    r->GetGameObject()->GetTransform()->SetLocalScale(
        {shootPointScale * shootPointBaseScale.x, shootPointScale * shootPointBaseScale.y, 1.0f});
  }
}

void LineLaser::SetWidthFactor(float v) {
  widthFactor = v;
  SetScaleX(sizeScaleW * v);
  // The root's counter-scale depends on the new width, so it follows each change; otherwise the
  // shoot point would be squeezed and stretched with the beam.
  KeepUnscaled(shootPointRoot.Get(), GetTransform()->GetLocalScale());
}

void LineLaser::SetAlphaFactor(float v) {
  alphaFactor = v;
  SetAlpha(colorAlpha * v);
}

void LineLaser::OnSpawn() {
  // A line laser stays where it was fired, so the speed and acceleration from the record are
  // dropped before the base spawn.
  moveSpeed = 0.0f;
  acceleration = 0.0f;
  widthFactor = startWidth;
  alphaFactor = startAlpha;
  fadeStepsLeft_ = 0;
  LaserObject_CS::OnSpawn();
  // Applied after the base spawn, so the thin, faint starting look replaces the full size and
  // alpha of the record.
  SetWidthFactor(widthFactor);
  SetAlphaFactor(alphaFactor);
  // Cleared last, so the laser stays inactive through its aiming time whatever the base spawn set.
  isActive = false;
}

void LineLaser::OnDespawn() {
  LaserObject_CS::OnDespawn();
  Show(shootPoint.Get(), false);
  fadeStepsLeft_ = 0;
  isActive = false;
}

void LineLaser::OnUpdate() {
  LaserObject_CS::OnUpdate();
  if (!IsSpawned()) return;
  // Starts an even change of width and alpha from their present values to one target. From 0.2 to
  // 1 over 10 frames, the step is 0.08.
  auto startFade = [&](float target) {
    fadeTarget_ = target;
    fadeStepsLeft_ = fadeFrames;
    widthStep_ = (target - widthFactor) / static_cast<float>(fadeFrames);
    alphaStep_ = (target - alphaFactor) / static_cast<float>(fadeFrames);
  };
  // The equality lets the beam open on a single frame: with an aim time of 60, on frame 61. It
  // becomes active as the widening starts, not when it ends.
  if (bulletFrame == aimTime + 1) {
    startFade(1.0f);
    isActive = true;
  }
  // The closing fade is placed to end within the lifetime: 200 frames with a fade of 10 start it
  // on frame 190. Standing after the opening test, it wins if both fall on one frame.
  if (bulletFrame == lifeTime - fadeFrames) {
    startFade(0.0f);
    isActive = false;
    Show(shootPoint.Get(), false);
  }
  if (fadeStepsLeft_ > 0) {
    --fadeStepsLeft_;
    // The last step sets the target itself, so rounding in the added steps cannot leave a thin or
    // faint remainder.
    SetWidthFactor(fadeStepsLeft_ == 0 ? fadeTarget_ : widthFactor + widthStep_);
    SetAlphaFactor(fadeStepsLeft_ == 0 ? fadeTarget_ : alphaFactor + alphaStep_);
  }
}

void LineLaser::CollectErasePoints(std::vector<eng::Vec3>& points) {
  const float length = sizeScaleH * spriteLength;
  const eng::Vec3 p = GetTransform()->GetPosition();
  const eng::Vec2 from{p.x, p.y};
  const eng::Vec2 dir = StgMath::AngleToDirection(GetFacingAngle());
  // An infinite or NaN length cannot be turned into a point count, so the beam gives just its
  // origin.
  if (!std::isfinite(length)) {
    points.push_back({p.x, p.y, 0.0f});
    return;
  }
  // Beyond the field nothing is kept anyway: a beam longer than it adds no points.
  PointsAlong(from, from + dir * std::min(length, 4096.0f), points);
}

// ---- segment laser ----

void SegmentLaser::Describe(eng::FieldList<SegmentLaser>& f) {
  f.Add("spriteRendererInfos", &SegmentLaser::spriteRendererInfos)
      .Add("body", &SegmentLaser::body)
      .Add("head", &SegmentLaser::head)
      .Add("shootPoint", &SegmentLaser::shootPoint)
      .Add("headRoot", &SegmentLaser::headRoot)
      .Add("shootPointRoot", &SegmentLaser::shootPointRoot)
      .Add("baseBodyLength", &SegmentLaser::baseBodyLength);
}

void SegmentLaser::OnInitialized() {
  LaserObject_CS_MultiSprites::OnInitialized();
  // A missing renderer gets a base scale of 1, which leaves later products unchanged.
  auto base = [](eng::SpriteRenderer* r) {
    if (!r) return eng::Vec2(1.0f, 1.0f);
    const eng::Vec3 s = r->GetGameObject()->GetTransform()->GetLocalScale();
    return eng::Vec2(s.x, s.y);
  };
  headBaseScale = base(head.Get());
  shootPointBaseScale = base(shootPoint.Get());
}

void SegmentLaser::SetLaserSprites(std::shared_ptr<eng::Sprite> sprite, std::shared_ptr<eng::Sprite> h,
                                   std::shared_ptr<eng::Sprite>, std::shared_ptr<eng::Sprite> shoot) {
  if (eng::SpriteRenderer* r = body.Get()) r->SetSprite(std::move(sprite));
  if (eng::SpriteRenderer* r = head.Get()) r->SetSprite(std::move(h));
  if (eng::SpriteRenderer* r = shootPoint.Get()) r->SetSprite(std::move(shoot));
}

void SegmentLaser::ApplyData(const BulletRuntimeData& d) {
  BulletObject_CS::ApplyData(d);
  showShootPoint = d.laserShowShootPoint;
  shootPointScale = d.laserShootPointScale.GetValue();
  showHead = d.laserShowHead;
  headScale = d.laserHeadScale.GetValue();
  // Switches a part on or off and sets its scale from the base read at initialisation, not from
  // the present scale, so repeated use does not compound.
  auto place = [](eng::SpriteRenderer* r, bool on, float scale, eng::Vec2 base) {
    if (!r) return;
    r->SetEnabled(on);
    r->GetGameObject()->GetTransform()->SetLocalScale({scale * base.x, scale * base.y, 1.0f});
  };
  place(head.Get(), showHead, headScale, headBaseScale);
  place(shootPoint.Get(), showShootPoint, shootPointScale, shootPointBaseScale);
}

void SegmentLaser::OnSpawn() {
  LaserObject_CS_MultiSprites::OnSpawn();
  const eng::Vec3 p = GetTransform()->GetPosition();
  // Head, tail and shoot point all begin at the spawn position; the body grows from there as the
  // head moves away.
  tailPosition = shootPointPosition = {p.x, p.y};
  shootPointState = ShootPointState::WaitHide;
  // Gives the body its zero length now, so a reused laser does not show the length of its last
  // flight.
  UpdateBody();
}

void SegmentLaser::UpdateMotion() {
  LaserObject_CS_MultiSprites::UpdateMotion();
  UpdateBody();
}

// The laser's position is the head. The tail stays at the spawn point until the head is farther
// off than the full length, and is then dragged behind. With sizeScaleH 2 and baseBodyLength 50
// the limit is 100: a head 60 away gives a scale of 1.2, and one 130 away pulls the tail forward
// by 30 and holds the scale at 2.
void SegmentLaser::UpdateBody() {
  const eng::Vec3 p3 = GetTransform()->GetPosition();
  const eng::Vec2 headPos{p3.x, p3.y};
  const float limit = sizeScaleH * baseBodyLength;
  const eng::Vec2 delta = headPos - tailPosition;
  const float d = Len(delta);
  float scaleY;
  if (d <= limit) {
    scaleY = baseBodyLength != 0.0f ? d / baseBodyLength : 0.0f;
  } else {
    const eng::Vec2 dir = d <= 0.00001f ? eng::Vec2(0.0f, 0.0f) : delta / d;
    tailPosition = headPos - dir * limit;
    scaleY = sizeScaleH;
    // The tail has just left the spawn point, so the laser has fully emerged and the shoot point
    // goes dark. The state change makes this happen once per spawn.
    if (shootPointState == ShootPointState::WaitHide) {
      shootPointState = ShootPointState::Hide;
      Show(shootPoint.Get(), false);
    }
  }
  // With head and tail on one spot there is no direction to take, so the former facing stays.
  if (d > 0.0f) {
    facingAngle = StgMath::DirectionToAngle(delta);
    RotateTo(facingAngle);
  }
  SetScaleY(scaleY);
  // Read after SetScaleY, since the head and shoot point must cancel the scale just set.
  const eng::Vec3 s = GetTransform()->GetLocalScale();
  KeepUnscaled(headRoot.Get(), s);
  KeepUnscaled(shootPointRoot.Get(), s);
  // The shoot point is pinned to the spawn position in world space, after the laser has moved and
  // turned, or it would travel along with the head.
  if (eng::Transform* t = shootPointRoot.Get()) t->SetPosition({shootPointPosition.x, shootPointPosition.y, 0.0f});
}

void SegmentLaser::OnDespawn() {
  LaserObject_CS_MultiSprites::OnDespawn();
  shootPointState = ShootPointState::None;
  Show(head.Get(), false);
  Show(shootPoint.Get(), false);
}

void SegmentLaser::SetVisible(bool visible) {
  for (SPRendererInfo& i : spriteRendererInfos) {
    eng::SpriteRenderer* r = i.spRenderer.Get();
    if (!r) continue;
    // Only switching on is selective: a head the record hides and a shoot point that has already
    // gone dark must not come back. Switching off reaches each renderer.
    if (visible && r == head.Get() && !showHead) continue;
    if (visible && r == shootPoint.Get() && shootPointState == ShootPointState::Hide) continue;
    r->SetEnabled(visible);
  }
}

void SegmentLaser::CollectErasePoints(std::vector<eng::Vec3>& points) {
  const eng::Vec3 p = GetTransform()->GetPosition();
  // Samples from the head to the tail's present position, so a laser still emerging gives points
  // just along the part that is out.
  PointsAlong({p.x, p.y}, tailPosition, points);
}

}  // namespace qv
