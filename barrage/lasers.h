#pragma once
// Lasers: data-driven bullets that are never used up by a hit, can be grazed
// again every few steps and are erased at several points along their length.
// Three kinds: the line laser that aims and opens at its emitter, the segment
// laser that flies with a beam trailing behind its head, and the bent laser
// whose trail is drawn as a mesh built in world coordinates.

#include <cstdint>
#include <memory>
#include <vector>

#include "barrage/bullet_object_cs.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace eng {
class MeshFilter;
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace qv {

// One renderer of a multi-sprite object and what it lets colour and
// blending change.
struct SPRendererInfo {
  eng::Ref<eng::SpriteRenderer> spRenderer;
  bool canSetColor = true;
  bool canSetAddtiveMode = true;
  static void Describe(eng::FieldList<SPRendererInfo>& f);
};

// The renderer operations shared by multi-sprite bullets and lasers, on
// their renderer list.
struct MultiSpriteSet {
  std::vector<SPRendererInfo>& infos;

  void SortByOrder();
  eng::SpriteRenderer* First() const;
  void SetVisible(bool visible);
  void SetColor(const eng::Color& color);
  eng::Color GetColor() const;
  void SetAlpha(float alpha);
  float GetAlpha() const;
  void SetAdditive(bool additive);
  void SetSortingLayer(std::string_view layer);
  std::string GetSortingLayer() const;
  void SetSortingOrder(std::int32_t order);
  std::int32_t GetSortingOrder() const;
  void SetFlipX(bool flip);
};

class LaserObject_CS : public BulletObject_CS {
 public:
  static constexpr std::int32_t kGrazeCooldown = 8;

  std::int32_t grazeCooldown = 0;
  std::vector<eng::Vec3> erasePoints;

  // The four sprites of the laser asset entry; the factory calls it on
  // every hand-out, before Setup.
  virtual void SetLaserSprites(std::shared_ptr<eng::Sprite> sprite, std::shared_ptr<eng::Sprite> head,
                               std::shared_ptr<eng::Sprite> tail, std::shared_ptr<eng::Sprite> shootPoint) = 0;
  virtual void CollectErasePoints(std::vector<eng::Vec3>& points) {}

  void Recycle() override;
  bool CanHit() const override { return true; }
  void OnHitPlayer() override;
  void OnGrazed() override;
  void Erase(bool dropItem) override;
  void DropEraseItem() override;
  void PlayEraseEffect() override;

 protected:
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;
  // Points from `from` along `dir` up to `length`, one per 32 units, kept
  // when inside the play field; the start alone when shorter than 32.
  static void PointsAlong(eng::Vec2 from, eng::Vec2 to, std::vector<eng::Vec3>& points);
};

// The renderer operations of a multi-sprite object, on any bullet base.
template <class Base>
class MultiSpriteOps : public Base {
 public:
  std::vector<SPRendererInfo> spriteRendererInfos;

  void SetVisible(bool visible) override { Sprites().SetVisible(visible); }
  void SetColor(const eng::Color& color) override { Sprites().SetColor(color); }
  eng::Color GetColor() const override { return Sprites().GetColor(); }
  void SetAlpha(float alpha) override { Sprites().SetAlpha(alpha); }
  float GetAlpha() const override { return Sprites().GetAlpha(); }
  void SetAdditive(bool additive) override { Sprites().SetAdditive(additive); }
  void SetSortingLayer(std::string_view layer) override { Sprites().SetSortingLayer(layer); }
  std::string GetSortingLayer() const override { return Sprites().GetSortingLayer(); }
  void SetSortingOrder(std::int32_t order) override { Sprites().SetSortingOrder(order); }
  std::int32_t GetSortingOrder() const override { return Sprites().GetSortingOrder(); }
  void SetFlipX(bool flip) override { Sprites().SetFlipX(flip); }

 protected:
  MultiSpriteSet Sprites() const { return {const_cast<std::vector<SPRendererInfo>&>(spriteRendererInfos)}; }
  void OnPreInitialize() override { Sprites().SortByOrder(); }
  eng::SpriteRenderer* FindSpriteRenderer() override { return Sprites().First(); }
};

class LaserObject_CS_MultiSprites : public MultiSpriteOps<LaserObject_CS> {};

class BulletObject_CS_MultiSprites : public MultiSpriteOps<BulletObject_CS> {
 public:
  static void Describe(eng::FieldList<BulletObject_CS_MultiSprites>& f);
};

class BendLaser : public LaserObject_CS {
 public:
  static constexpr float CollisionRadiusFactor = 2.0f;
  // A trail longer than this is data gone wrong (a huge height scale).
  static constexpr std::int32_t kMaxTrailPoints = 4096;

  eng::Ref<eng::Transform> laserRendererObj;
  std::int32_t maxPoints = 20;
  std::vector<eng::Vec3> trailPoints;
  float textureWidth = 16.0f;
  float widthScale = 1.0f;
  std::int32_t edgeSkip = 2;
  std::vector<eng::Vec3> vertices;
  std::vector<std::uint32_t> triangles;
  std::vector<eng::Vec2> uvs;
  bool moved = false;
  eng::MaterialPropertyBlock propertyBlock;
  eng::Color laserColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool colorDirty = false;

  static void Describe(eng::FieldList<BendLaser>& f);

  const eng::Bounds& GetMeshBounds() const { return meshBounds_; }
  const std::shared_ptr<eng::Mesh>& GetMesh() const { return mesh_; }
  eng::MeshRenderer* GetMeshRenderer() const { return meshRenderer_.Get(); }

  void SetLaserSprites(std::shared_ptr<eng::Sprite> sprite, std::shared_ptr<eng::Sprite> head,
                       std::shared_ptr<eng::Sprite> tail, std::shared_ptr<eng::Sprite> shootPoint) override;
  void CollectErasePoints(std::vector<eng::Vec3>& points) override;
  void UpdateMotion() override;
  void SetScale(float x, float y) override;
  void SetScaleX(float x) override;
  void SetScaleY(float y) override;

  bool HitTest(const STGCollider* other) const override;
  bool HitTestRaw(const STGCollider* other) const override;
  bool HitTestCircle(eng::Vec2 point, float radius) const override;
  // Its tests follow the trail, not the hit shape.
  bool HitTestsUseCollider() const override { return false; }
  bool HitTestCircleRaw(eng::Vec2 point, float radius) const override;
  bool HitTestBox(const OBB& box) const override;
  bool IsInScreenWithMargin(float marginX, float marginY) const override;

  void SetVisible(bool visible) override;
  void SetColor(const eng::Color& color) override;
  eng::Color GetColor() const override { return laserColor; }
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return laserColor.a; }
  void SetAdditive(bool additive) override;
  void SetSortingLayer(std::string_view layer) override;
  std::string GetSortingLayer() const override;
  void SetSortingOrder(std::int32_t order) override;
  std::int32_t GetSortingOrder() const override;

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void AppendTrailPoint();
  void RebuildMesh();
  void UpdateMeshIncremental(bool removedOldest);
  eng::Vec3 NormalAt(std::size_t k) const;
  void PairAt(std::size_t k, eng::Vec3& a, eng::Vec3& b) const;
  void RebuildIndicesAndUvs();
  void UploadMesh();
  void WriteColorBlock();
  void ResetRendererPose();
  // Trail points that collide: none when the trail is too short.
  template <class F>
  bool AnyTestedPoint(F&& hit) const;

  // The child may go first when the scene is torn down.
  eng::Ref<eng::MeshFilter> meshFilter_;
  eng::Ref<eng::MeshRenderer> meshRenderer_;
  std::shared_ptr<eng::Mesh> mesh_;
  eng::Bounds meshBounds_;
};

class LineLaser : public LaserObject_CS {
 public:
  static constexpr std::int32_t fadeFrames = 8;

  eng::Ref<eng::SpriteRenderer> body;
  eng::Ref<eng::SpriteRenderer> shootPoint;
  eng::Ref<eng::Transform> shootPointRoot;
  std::int32_t aimTime = 0;
  float startWidth = 1.0f;
  float startAlpha = 1.0f;
  bool showShootPoint = true;
  float shootPointScale = 1.0f;
  float spriteLength = 0.0f;
  eng::Vec2 shootPointBaseScale{1.0f, 1.0f};
  float widthFactor = 1.0f;
  float alphaFactor = 1.0f;
  bool isActive = false;

  static void Describe(eng::FieldList<LineLaser>& f);

  void SetLaserSprites(std::shared_ptr<eng::Sprite> sprite, std::shared_ptr<eng::Sprite> head,
                       std::shared_ptr<eng::Sprite> tail, std::shared_ptr<eng::Sprite> shootPoint) override;
  void ApplyData(const BulletRuntimeData& d) override;
  void CollectErasePoints(std::vector<eng::Vec3>& points) override;
  bool IsCollisionDisabled() const override { return !isActive || BulletObject_CS::IsCollisionDisabled(); }

 protected:
  eng::SpriteRenderer* FindSpriteRenderer() override { return body.Get(); }
  void OnInitialized() override;
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;

 private:
  void SetWidthFactor(float v);
  void SetAlphaFactor(float v);
  // Linear ramps of the two factors towards a target over fadeFrames steps.
  std::int32_t fadeStepsLeft_ = 0;
  float widthStep_ = 0.0f, alphaStep_ = 0.0f, fadeTarget_ = 1.0f;
};

class SegmentLaser : public LaserObject_CS_MultiSprites {
 public:
  enum class ShootPointState : std::int32_t { None = 0, WaitHide = 1, Hide = 2 };

  eng::Ref<eng::SpriteRenderer> body, head, shootPoint;
  eng::Ref<eng::Transform> headRoot, shootPointRoot;
  float baseBodyLength = 64.0f;
  bool showShootPoint = true;
  float shootPointScale = 1.0f;
  bool showHead = true;
  float headScale = 1.0f;
  eng::Vec2 headBaseScale{1.0f, 1.0f}, shootPointBaseScale{1.0f, 1.0f};
  eng::Vec2 tailPosition{0.0f, 0.0f};
  eng::Vec2 shootPointPosition{0.0f, 0.0f};
  ShootPointState shootPointState = ShootPointState::None;

  static void Describe(eng::FieldList<SegmentLaser>& f);

  void SetLaserSprites(std::shared_ptr<eng::Sprite> sprite, std::shared_ptr<eng::Sprite> head,
                       std::shared_ptr<eng::Sprite> tail, std::shared_ptr<eng::Sprite> shootPoint) override;
  void ApplyData(const BulletRuntimeData& d) override;
  void UpdateMotion() override;
  void SetVisible(bool visible) override;
  void CollectErasePoints(std::vector<eng::Vec3>& points) override;

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnDespawn() override;

 private:
  void UpdateBody();
};

}  // namespace qv
