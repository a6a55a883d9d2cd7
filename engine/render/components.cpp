/*
 * Connects scene objects to the renderer: renderer components and cameras register themselves on
 * construction and unregister on destruction. A sprite renderer either hands a draw to the list
 * through Submit or, when batched, holds a membership in its layer's SpriteBatch that SyncBatch
 * brings up to date. Mesh renderers look up their mesh from the MeshFilter at each use. Cameras
 * copy their transform into their CameraView before it is used for drawing or point conversions.
 */
#include <algorithm>
#include <limits>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"

namespace eng {

// ------------------------------------------------------------ RendererComponent

RendererComponent::RendererComponent() { Renderer::Instance().AddRenderable(this); }

RendererComponent::~RendererComponent() { Renderer::Instance().RemoveRenderable(this); }

void RendererComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
  instanced_ = false;
  // The pointer is read before the move empties the argument.
  material_ = material.get();
  materialOwner_ = std::move(material);
  Changed();
}

// Takes no ownership: the caller must keep the material alive while this renderer uses it.
void RendererComponent::SetSharedMaterial(Material* material) {
  instanced_ = false;
  materialOwner_.reset();
  material_ = material;
  Changed();
}

Material* RendererComponent::GetMaterialInstance() {
  if (instanced_) return material_;
  const Material* from = material_ ? material_ : RenderList::DefaultSpriteMaterial();
  auto copy = std::make_shared<Material>(*from);
  copy->SetName(from->Name() + " (Instance)");
  SetSharedMaterial(std::move(copy));
  // Set after SetSharedMaterial, which clears the flag; without this line the next call would copy
  // the copy.
  instanced_ = true;
  return material_;
}

void RendererComponent::SetSortingLayerName(std::string_view name) {
  layer_ = SortingLayers::Resolve(name);
  Changed();
}

std::string RendererComponent::GetSortingLayerName() const { return std::string(SortingLayers::NameOf(layer_)); }

void RendererComponent::SetSortingLayerIndex(int index) {
  layer_ = index >= 0 && index < SortingLayers::Count() ? index : SortingLayers::kDefault;
  Changed();
}

void RendererComponent::SetRenderLayer(int layer) {
  // Object layers are bits of a 32-bit culling mask, so 40 becomes 31 and -1 becomes 0.
  renderLayer_ = std::clamp(layer, 0, 31);
  Changed();
}

bool RendererComponent::BaseVisible() const {
  const GameObject* go = GetGameObject();
  return enabled_ && go && go->ActiveInHierarchy() && !IsDestroying() && !go->IsDestroying();
}

Bounds RendererComponent::WorldBounds(const Mat4& world, Vec3 localMin, Vec3 localMax) {
  Vec3 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
  // The bits of i pick the corner: 5 is binary 101, so max x, min y, max z. All eight are needed
  // because a rotation can make any of them an extreme.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? localMax.x : localMin.x, (i & 2) ? localMax.y : localMin.y,
                      (i & 4) ? localMax.z : localMin.z);
    const Vec3 p = Vec3(world * Vec4(corner, 1.0f));
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  return Bounds::FromMinMax(mn, mx);
}

// ------------------------------------------------------------ SpriteRenderer

void SpriteRenderer::Describe(FieldList<SpriteRenderer>& f) {
  f.Add("sheet", &SpriteRenderer::sheetRef_)
      .Add("sprite", &SpriteRenderer::spriteName_)
      .Add("color", &SpriteRenderer::color_)
      .Add("flipX", &SpriteRenderer::flipX_)
      .Add("flipY", &SpriteRenderer::flipY_)
      .Add("sortingLayer", &SpriteRenderer::sortingLayerName_)
      .Add("sortingOrder", &SpriteRenderer::order_)
      .Add("shader", &SpriteRenderer::shaderName_);
}

// Turns the names held in the template fields into a sprite, layer and material. An empty name
// leaves what is already set; an unknown sprite or shader is logged and also leaves it.
void SpriteRenderer::Awake() {
  if (!spriteName_.empty()) {
    auto sheet = sheetRef_.Get();
    if (auto sprite = sheet ? sheet->Find(spriteName_) : nullptr)
      sprite_ = std::move(sprite);
    else
      Log::Error("SpriteRenderer: Awake(): no sprite \"{0}\" in \"{1}\"", spriteName_, sheetRef_.Path());
  }
  if (!sortingLayerName_.empty()) SetSortingLayerName(sortingLayerName_);
  if (!shaderName_.empty()) {
    if (Material* m = Material::SharedForShader(shaderName_))
      SetSharedMaterial(m);
    else
      Log::Error("SpriteRenderer: Awake(): no shader \"{0}\"", shaderName_);
  }
  Changed();
}

SpriteRenderer::~SpriteRenderer() {
  if (batch_) batch_->Leave(batchMember_);
}

void SpriteRenderer::SetBatched(bool batched) {
  if (batched == batched_) return;
  batched_ = batched;
  // Only batched sprite renderers watch.
  Component::ActivationWatch = [](Component* c) { static_cast<SpriteRenderer*>(c)->SyncBatch(); };
  watchesActivation_ = batched;
  // The order keeps the renderer from being in both places: it is out of the scan before it joins
  // a batch, and out of the batch before the scan takes it back.
  if (batched) Renderer::Instance().SetScanned(this, false);
  SyncBatch();
  if (!batched) Renderer::Instance().SetScanned(this, true);
}

// Works out which batch this renderer belongs in now, null when unbatched, without a sprite,
// disabled or inactive, and moves it there. A change to one of those inputs or to the layer has to
// be followed by a call here.
void SpriteRenderer::SyncBatch() {
  SpriteBatch* want = nullptr;
  if (batched_ && sprite_ && enabled_) {
    const GameObject* go = GetGameObject();
    if (go && go->ActiveInHierarchy()) want = &Renderer::Instance().BatchFor(layer_);
  }
  if (want == batch_) {
    if (batch_) batch_->Restate(batchMember_);
    return;
  }
  // Whoever drives the transform writes to the batch and handle it knew.
  if (Transform* t = GetTransform()) t->InterruptDrive();
  if (batch_) batch_->Leave(batchMember_);
  batch_ = want;
  // batchMember_ has a meaning only while batch_ is set, and only for that batch.
  if (batch_) batchMember_ = batch_->Join(this);
}

void SpriteRenderer::OnTransformChanged(const Transform& changed, bool movedOnly) {
  if (batch_) batch_->Moved(batchMember_, changed, movedOnly);
}

bool SpriteRenderer::HearsTransform() const {
  const Transform* t = GetTransform();
  // Compared as the Listener base, whose address can differ from that of the whole object.
  return t && t->GetListener() == static_cast<const Transform::Listener*>(this);
}

void SpriteRenderer::HideFromBatchThisFrame() {
  if (batch_) batch_->HideThisFrame(batchMember_);
}

Bounds SpriteRenderer::GetBounds() const {
  const Transform* t = GetTransform();
  if (!t) return {};
  // No sprite: a zero-size box at the object's position.
  if (!sprite_) return {t->GetPosition(), Vec3(0)};
  return WorldBounds(t->GetLocalToWorldMatrix(), Vec3(sprite_->LocalMin(), 0), Vec3(sprite_->LocalMax(), 0));
}

void SpriteRenderer::Submit(RenderList& list) const {
  SpriteDraw d;
  d.sprite = sprite_.get();
  d.color = color_;
  d.flipX = flipX_;
  d.flipY = flipY_;
  d.material = material_;
  d.properties = BlockOrNull();
  d.layer = layer_;
  d.order = order_;
  // Precondition: the component sits on an object with a transform. The draw carries raw pointers,
  // so the sprite and material must outlive the list's use of them.
  d.world = GetTransform()->GetLocalToWorldMatrix();
  list.AddSprite(d);
}

// ------------------------------------------------------------ MeshRenderer

const Mesh* MeshRenderer::FindMesh() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f ? f->GetMesh().get() : nullptr;
}

bool MeshRenderer::IsRenderVisible() const {
  const Mesh* m = FindMesh();
  return m && !m->triangles.empty() && BaseVisible();
}

Bounds MeshRenderer::GetBounds() const {
  const Transform* t = GetTransform();
  if (!t) return {};
  const Mesh* m = FindMesh();
  if (!m || m->vertices.empty()) return {t->GetPosition(), Vec3(0)};
  return WorldBounds(t->GetLocalToWorldMatrix(), m->GetBounds().Min(), m->GetBounds().Max());
}

void MeshRenderer::Submit(RenderList& list) const {
  MeshDraw d;
  d.mesh = FindMesh();
  d.material = material_;
  d.properties = BlockOrNull();
  d.layer = layer_;
  d.order = order_;
  d.world = GetTransform()->GetLocalToWorldMatrix();
  list.AddMesh(d);
}

// ------------------------------------------------------------ Camera

namespace {
std::vector<Camera*>& CameraList() {
  // Created on first use, so a camera constructed during static initialisation finds it ready.
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::Describe(FieldList<Camera>& f) { f.Add("main", &Camera::main_).Add("view", &Camera::view_); }

Camera::Camera() {
  CameraList().push_back(this);
  Renderer::Instance().AddCamera(this);
}

Camera::~Camera() {
  Renderer::Instance().RemoveCamera(this);
  auto& list = CameraList();
  // Removing keeps the others in creation order, which decides GetMain when several qualify.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::GetMain() {
  for (Camera* c : CameraList()) {
    if (c->main_ && c->GetView()) return c;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::All() { return CameraList(); }

// Overwrites position, rotation and name on each call, so values set for them through Settings()
// do not last; without a transform or object the old ones stay.
const CameraView& Camera::Synced() const {
  if (const Transform* t = GetTransform()) {
    view_.position = t->GetPosition();
    view_.rotation = t->GetRotation();
  }
  if (const GameObject* go = GetGameObject()) view_.name = go->GetName();
  return view_;
}

const CameraView* Camera::GetView() const {
  const GameObject* go = GetGameObject();
  // A null view means the camera takes no part: GetMain skips it.
  if (!enabled_ || !go || !go->ActiveInHierarchy() || IsDestroying() || go->IsDestroying()) return nullptr;
  return &Synced();
}

// No sync is needed: the pixel rectangle depends on the viewport and target size, not on
// placement.
int Camera::PixelWidth() const { return view_.PixelRect(Renderer::Instance().ScreenSize()).width; }
int Camera::PixelHeight() const { return view_.PixelRect(Renderer::Instance().ScreenSize()).height; }

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return Synced().WorldToScreenPoint(world, Renderer::Instance().ScreenSize());
}
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  return Synced().WorldToViewportPoint(world, Renderer::Instance().ScreenSize());
}
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return Synced().ScreenToWorldPoint(screen, Renderer::Instance().ScreenSize());
}
Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return Synced().ScreenPointToRay(screen, Renderer::Instance().ScreenSize());
}

}  // namespace eng
