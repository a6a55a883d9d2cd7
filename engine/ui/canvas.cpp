/*
 * Places and scales root canvases, gathers the graphics under them into sorted units, and turns
 * those into mesh draws. Once per frame Prepare forces a Collect, which first updates scale,
 * placement and layout and then walks each live root canvas; the resulting draws go either to a
 * world renderable or to per-camera screen groups that DrawScreen renders after the cameras. Event
 * code may trigger Collect earlier in the frame, and HitSignature condenses what was collected
 * into one number. Draws hold raw pointers, so the pass keeps the meshes and textures alive until
 * the next Prepare.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/render/camera_view.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pass.h"

namespace eng {
namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other translation units.
std::vector<Canvas*>& EnabledList() {
  static std::vector<Canvas*> list;
  return list;
}

// CameraSource is reached by a cast across the component's bases; a null component casts to null
// and so gives no view.
const CameraView* ViewOf(Component* c) {
  auto* src = dynamic_cast<CameraSource*>(c);
  return src ? src->GetView() : nullptr;
}

}  // namespace

// ---- Canvas ----

Canvas::Canvas() = default;
// Erases here as well as in OnDisable, so the list keeps no dangling pointer whichever way the
// canvas goes; erasing an absent entry does nothing.
Canvas::~Canvas() { std::erase(EnabledList(), this); }

void Canvas::OnEnable() {
  if (std::find(EnabledList().begin(), EnabledList().end(), this) == EnabledList().end()) EnabledList().push_back(this);
  if (IsRootCanvas()) {
    // The scaler runs first because the placement divides the pixel size by the scale factor it
    // sets.
    if (auto* s = GetComponent<CanvasScaler>(); s && s->IsEnabled()) s->Apply();
    UpdateRootPlacement();
  }
}

void Canvas::OnDisable() { std::erase(EnabledList(), this); }

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList(); }

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  if (IsActiveAndEnabled() && IsRootCanvas()) UpdateRootPlacement();
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

// A disabled canvas above does not count, so switching off the outer canvas makes the nested one a
// root.
bool Canvas::IsRootCanvas() const {
  for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent())
    if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsEnabled()) return false;
  return true;
}

// Goes on to the top and keeps the last enabled canvas met, so the result is the outermost one,
// not the nearest.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent())
    if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsEnabled()) root = c;
  return root;
}

// Climbs to the nearest enabled canvas that sets its own sorting, or else to the root. Nested
// canvases without overrideSorting are passed over because they draw in the order of the one
// above.
Canvas* Canvas::SortingCanvas() {
  for (Transform* t = GetTransform(); t; t = t->GetParent()) {
    auto* c = t->GetGameObject()->GetComponent<Canvas>();
    if (!c || !c->IsEnabled()) continue;
    if (c->overrideSorting || c->IsRootCanvas()) return c;
  }
  return this;
}

float Canvas::ScaleFactor() {
  Canvas* root = RootCanvas();
  // The root's own root is itself, so this recursion goes one step deep at most.
  return root == this ? scaleFactor_ : root->ScaleFactor();
}

void Canvas::SetScaleFactor(float f) {
  // Written as a negated comparison so NaN is refused too. UpdateRootPlacement divides by this
  // factor, so a bad value leaves the old one in place.
  if (!(f > 0.0f) || !std::isfinite(f)) return;
  scaleFactor_ = f;
}

const CameraView* Canvas::DrawCamera() {
  Canvas* root = RootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  return ViewOf(root->worldCamera_.Get());
}

const CameraView* Canvas::EventCamera() { return DrawCamera(); }

// The answer comes from the root, whichever canvas is asked. A camera canvas without a view falls
// through to the whole screen, while a world canvas gives its rect in its own units rather than
// pixels.
Rect Canvas::PixelRect() {
  Canvas* root = RootCanvas();
  const Vec2 screen = UIScreenSize();
  if (root->renderMode_ == RenderMode::ScreenSpaceCamera) {
    if (const CameraView* v = root->DrawCamera()) {
      const IntRect r = v->PixelRect(screen);
      return {float(r.x), float(r.y), float(r.width), float(r.height)};
    }
  }
  if (root->renderMode_ == RenderMode::WorldSpace) {
    RectTransform* rt = root->GetRectTransform();
    return rt ? rt->GetRect() : Rect{};
  }
  return {0, 0, screen.x, screen.y};
}

void Canvas::UpdateRootPlacement() {
  if (renderMode_ == RenderMode::WorldSpace || !IsRootCanvas()) return;
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const Rect px = PixelRect();
  // The size shrinks by s and the scale grows by it, so the canvas still covers the same pixels:
  // 1920 x 1080 with s = 2 becomes a 960 x 540 rect scaled by 2.
  const float s = scaleFactor_;
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({px.width / s, px.height / s});
  const CameraView* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? DrawCamera() : nullptr;
  if (!cam) {
    rt->SetLocalRotation(Quat(1, 0, 0, 0));
    rt->SetLocalScale(Vec3(s, s, s));
    rt->SetPosition({px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0.0f});
    return;
  }
  // World units per screen pixel on the plane the canvas sits on.
  const float d = planeDistance;
  // The visible height in world units divided by its height in pixels. An orthographic size of 5
  // over 1000 pixels gives 0.01, and with s = 2 the canvas scale k is 0.02. In perspective the
  // visible height grows with the distance d.
  float unitsPerPixel = 1.0f;
  if (cam->orthographic) {
    unitsPerPixel = px.height > 0 ? 2.0f * cam->orthographicSize / px.height : 1.0f;
  } else {
    unitsPerPixel = px.height > 0 ? 2.0f * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f) / px.height : 1.0f;
  }
  const float k = s * unitsPerPixel;
  rt->SetRotation(cam->rotation);
  rt->SetLocalScale(Vec3(k, k, k));
  // A camera under its own canvas would chase the canvas every frame: it
  // takes its place at the plane distance instead, and the canvas stays.
  Transform* camera = worldCamera_ ? worldCamera_->GetTransform() : nullptr;
  if (camera && camera->IsChildOf(rt)) {
    camera->SetPosition(rt->GetPosition() - cam->rotation * Vec3(0, 0, d));
    return;
  }
  rt->SetPosition(cam->position + cam->rotation * Vec3(0, 0, d));
}

void Canvas::UpdateCanvases() {
  // Works on a copy, since a canvas enabled or disabled during the loop changes the list itself.
  const auto canvases = EnabledList();
  for (Canvas* c : canvases) {
    if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    if (auto* s = c->GetComponent<CanvasScaler>(); s && s->IsEnabled()) s->Apply();
    c->UpdateRootPlacement();
  }
  // Layout groups under a live root canvas, parents before children (a
  // parent's layout may size a child group; siblings do not meet).
  struct Due {
    int depth;
    VerticalLayoutGroup* group;
  };
  std::vector<Due> due;
  for (VerticalLayoutGroup* g : VerticalLayoutGroup::Enabled()) {
    if (!g->IsActiveAndEnabled()) continue;
    Canvas* root = nullptr;
    int depth = 0;
    // The climb does not stop at the first canvas: it ends with the outermost enabled one in root,
    // and with depth counting every transform up to the top, so depths compare across canvases.
    for (Transform* t = g->GetTransform(); t; t = t->GetParent(), ++depth)
      if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsEnabled()) root = c;
    if (root && root->IsActiveAndEnabled()) due.push_back({depth, g});
  }
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.depth < b.depth; });
  for (const Due& d : due) d.group->SetLayoutIfChanged();
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blending the logarithms gives a geometric mean, so doubling one side and halving the other
  // cancel out at 0.5. Screen 1600 x 600 against reference 800 x 600 has lw = 1 and lh = 0; a
  // match of 0.5 gives 2^0.5, about 1.41.
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float lw = std::log2(screen.x / referenceResolution.x);
  const float lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::Apply() {
  auto* c = GetComponent<Canvas>();
  // World canvases keep the size they were given. For the other modes PixelRect does not depend on
  // the scale factor, so applying this repeatedly does not feed back on itself.
  if (!c || !c->IsRootCanvas() || c->GetRenderMode() == RenderMode::WorldSpace) return;
  const Rect px = c->PixelRect();
  c->SetScaleFactor(ComputeScaleFactor({px.width, px.height}));
}

// ---- CanvasGroup ----

float CanvasGroup::AlphaAt(const GameObject* go) {
  float a = 1.0f;
  for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent()) {
    auto* g = t->GetGameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->IsEnabled()) continue;
    // A group that ignores its parents still contributes its own alpha before the climb stops. Two
    // nested groups at 0.5 give 0.25, or 0.5 if the inner one ignores its parents.
    a *= g->alpha;
    if (g->ignoreParentGroups) break;
  }
  return a;
}

// One enabled group that is not interactable is enough to refuse, unless a nearer group with
// ignoreParentGroups ends the climb first. With no groups, or a null object, the answer is true.
bool CanvasGroup::InteractableAt(const GameObject* go) {
  for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent()) {
    auto* g = t->GetGameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->IsEnabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

// ---- UIPass ----

namespace {

// Draws what the world canvases built this frame into every world camera.
class WorldCanvasDrawer : public Renderable {
 public:
  std::vector<MeshDraw> draws;
  bool IsRenderVisible() const override { return !draws.empty(); }
  void Submit(RenderList& list) const override {
    for (const MeshDraw& d : draws) list.AddMesh(d);
  }
};

}  // namespace

struct UIPass::Impl {
  // BlockFor hands out addresses of these values, which a std::map keeps in place while further
  // textures are added during the frame.
  std::map<const Texture*, MaterialPropertyBlock> blocks;
  std::vector<std::shared_ptr<Texture>> frameTextures;  // kept alive until the frame is drawn
  std::vector<std::shared_ptr<Mesh>> frameMeshes;       // the same for the graphics' meshes
  struct ScreenGroup {
    const CameraView* camera;  // null: overlay
    std::vector<MeshDraw> draws;
  };
  std::vector<ScreenGroup> groups;
  std::vector<std::unique_ptr<RenderList>> lists;
  WorldCanvasDrawer world;
  UIMeshBuilder builder;
  std::size_t screenQuads = 0;

  // Graphics that share a texture share one block, made the first time the texture is met in a
  // frame. Without a texture the draw gets no property block.
  const MaterialPropertyBlock* BlockFor(const std::shared_ptr<Texture>& t) {
    if (!t) return nullptr;
    auto [it, fresh] = blocks.try_emplace(t.get());
    if (fresh) {
      it->second.SetMainTexture(t);
      frameTextures.push_back(t);
    }
    return &it->second;
  }
};

UIPass& UIPass::Get() {
  static UIPass* pass = new UIPass();  // outlives static teardown of the renderer
  return *pass;
}

UIPass::UIPass() : impl_(new Impl) {}
UIPass::~UIPass() { delete impl_; }

void UIPass::EnsureInstalled() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Before the renderer's own Render hook draws the cameras.
  FrameHooks::Add(
      FramePhase::Render, [] { Get().Prepare(); }, -100);
  FrameHooks::Add(FramePhase::Shutdown, [] {
    UIPass& p = Get();
    p.units_.clear();
    p.impl_->world.draws.clear();
    p.impl_->groups.clear();
    p.impl_->blocks.clear();
    p.impl_->frameTextures.clear();
    p.impl_->frameMeshes.clear();
    // No real frame count reaches this value, so the next Collect rebuilds the units instead of
    // taking the emptied list as current.
    p.collectedFrame_ = ~0ull;
  });
  // The renderer is given the address of a member of Impl, which stays valid because the pass is
  // never deleted.
  Renderer::Instance().AddRenderable(&Get().impl_->world);
  Renderer::Instance().AddPostCameraPass([](Renderer& r) { Get().DrawScreen(r); });
}

namespace {

// Depth-first, parent before children, so later entries draw over earlier ones. The unit is passed
// by index because adding a unit may move the vector's storage, and by value so that siblings of
// an overriding canvas go on in their parent's unit.
void Walk(GameObject* go, std::size_t unitIndex, float alpha, bool isRoot, std::vector<UIPass::Unit>& units,
          std::size_t& sequence) {
  if (!go->ActiveInHierarchy()) return;
  if (!isRoot) {
    if (auto* c = go->GetComponent<Canvas>()) {
      if (!c->IsEnabled()) return;  // a switched-off canvas hides what it holds
      if (c->overrideSorting) {
        UIPass::Unit u;
        u.root = units[unitIndex].root;
        u.sorter = c;
        u.layer = c->sortingLayer;
        u.order = c->sortingOrder;
        u.sequence = sequence++;
        units.push_back(std::move(u));
        unitIndex = units.size() - 1;
      }
    }
  }
  if (auto* g = go->GetComponent<CanvasGroup>()) {
    units[unitIndex].groups.push_back(g);
    // A disabled group is still recorded for HitSignature, which hashes its enabled flag, but
    // leaves alpha alone. An ignoring group replaces the inherited alpha instead of multiplying
    // it.
    if (g->IsEnabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  }
  Transform* t = go->GetTransform();
  for (Component* c : go->Components()) {
    if (c == t) continue;
    auto* gr = dynamic_cast<Graphic*>(c);
    if (!gr && !c->IsDestroying() && dynamic_cast<RaycastFilter*>(c)) units[unitIndex].filtered = true;
    if (!gr || c->IsDestroying() || !gr->IsEnabled()) continue;
    // The two vectors run in parallel: alpha[i] belongs to graphics[i], so they must be filled
    // together.
    units[unitIndex].graphics.push_back(gr);
    units[unitIndex].alpha.push_back(alpha);
  }
  for (int i = 0; i < t->GetChildCount(); ++i)
    Walk(t->GetChild(i)->GetGameObject(), unitIndex, alpha, false, units, sequence);
}

}  // namespace

void UIPass::Collect(bool force) {
  const std::uint64_t frame = Time::FrameCount();
  // Callers that ask repeatedly in one frame share a single walk. Prepare passes force because
  // objects may have changed since an earlier call in the same frame.
  if (!force && frame == collectedFrame_) return;
  collectedFrame_ = frame;
  // Must come before the walk, so that rects and matrices read from the units reflect this frame's
  // scale and layout.
  Canvas::UpdateCanvases();
  ++Graphic::passCount_;
  units_.clear();
  std::size_t sequence = 0;
  const auto canvases = Canvas::Enabled();
  for (Canvas* c : canvases) {
    if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    Unit u;
    u.root = c;
    u.sorter = c;
    u.layer = c->sortingLayer;
    u.order = c->sortingOrder;
    u.sequence = sequence++;
    units_.push_back(std::move(u));
    Walk(c->GetGameObject(), units_.size() - 1, 1.0f, true, units_, sequence);
  }
  for (Unit& u : units_)
    for (std::size_t i = 0; i < u.graphics.size(); ++i) {
      u.graphics[i]->depth_ = int(i);
      // Graphics reached in this pass carry the current pass number; one left out keeps an older
      // number and can be told apart by it. Depth restarts at 0 in each unit.
      u.graphics[i]->drawnIn_ = Graphic::passCount_;
      u.graphics[i]->drawRoot_ = u.root;
    }
}

namespace {

// Folds words into a 64-bit number (multiply and rotate, per word).
struct SignatureHash {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void Word(std::uint64_t w) {
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  template <class T>
  void Bytes(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    // Zeroed first so the padding up to a whole word is the same each time: a 12-byte value fills
    // one word and half of the second.
    std::uint64_t words[(sizeof(T) + 7) / 8] = {};
    std::memcpy(words, &v, sizeof(T));
    for (std::uint64_t w : words) Word(w);
  }
  void Pointer(const void* p) { Word(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
};

void HashView(SignatureHash& h, const CameraView* v) {
  h.Pointer(v);
  if (!v) return;
  h.Word(v->orthographic);
  h.Bytes(std::array<float, 5>{v->orthographicSize, v->fieldOfView, v->nearClip, v->farClip, v->depth});
  h.Bytes(v->position);
  h.Bytes(v->rotation);
  h.Bytes(v->viewport);
  h.Pointer(v->targetTexture.get());
}

// Canvas groups and filters above the root canvas, which the collection
// does not walk.
bool HashAboveRoot(SignatureHash& h, Canvas* root) {
  // Returning false means a filter was met, whose verdict cannot be hashed; the caller then gives
  // up on the signature.
  for (Transform* t = root->GetTransform()->GetParent(); t; t = t->GetParent()) {
    for (Component* c : t->GetGameObject()->Components()) {
      if (c->IsDestroying()) continue;
      if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
        h.Pointer(g);
        h.Word(std::uint64_t(g->IsEnabled()) | std::uint64_t(g->blocksRaycasts) << 1 |
               std::uint64_t(g->ignoreParentGroups) << 2);
      } else if (dynamic_cast<RaycastFilter*>(c)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Equal non-zero results mean that the hashed inputs to hit testing are unchanged, barring a hash
// collision. Zero is kept for "cannot tell", returned when a raycast filter is involved, which is
// why a hash that comes out as 0 is turned into 1.
std::uint64_t UIPass::HitSignature() {
  Collect();
  SignatureHash h;
  h.Bytes(UIScreenSize());
  for (GraphicRaycaster* r : GraphicRaycaster::All()) {
    h.Pointer(r);
    h.Word(std::uint64_t(r->IsActiveAndEnabled()) | std::uint64_t(r->ignoreReversedGraphics) << 1);
    HashView(h, r->EventCamera());
  }
  for (const Unit& u : units_) {
    if (u.filtered) return 0;
    h.Pointer(u.root);
    h.Pointer(u.sorter);
    // The cast to 32 bits stops a negative order from spreading its sign into the layer's half:
    // order -1 fills the low 32 bits only.
    h.Word(std::uint64_t(std::uint32_t(u.layer)) << 32 | std::uint32_t(u.order));
    // Only a root canvas's own unit has root equal to sorter, so the ancestors are hashed once per
    // root and not again for nested overriding canvases.
    if (u.root == u.sorter && !HashAboveRoot(h, u.root)) return 0;
    for (CanvasGroup* g : u.groups) {
      h.Pointer(g);
      h.Word(std::uint64_t(g->IsEnabled()) | std::uint64_t(g->blocksRaycasts) << 1 |
             std::uint64_t(g->ignoreParentGroups) << 2);
    }
    for (Graphic* g : u.graphics) {
      h.Pointer(g);
      h.Word(std::uint64_t(g->raycastTarget) | std::uint64_t(g->IsActiveAndEnabled()) << 1 |
             std::uint64_t(std::uint32_t(g->Depth())) << 32);
      h.Bytes(g->GetTransform()->GetLocalToWorldMatrix());
      if (RectTransform* rt = g->GetRectTransform()) h.Bytes(rt->GetRect());
    }
  }
  return h.h == 0 ? 1 : h.h;
}

void UIPass::Prepare() {
  const float dt = Time::DeltaTime(), udt = Time::UnscaledDeltaTime();
  Collect(true);
  Impl& m = *impl_;
  m.blocks.clear();
  m.frameTextures.clear();
  m.frameMeshes.clear();
  m.groups.clear();
  m.world.draws.clear();
  m.screenQuads = 0;

  // Screen units sort by camera (lower depth first, overlays last), then by
  // sorting layer and order, then by where they were met.
  std::vector<const Unit*> order;
  for (const Unit& u : units_) order.push_back(&u);
  // World units come first with key 0, then camera canvases by camera depth, then overlays with
  // key 2. A camera canvas that has no view sorts with the overlays, matching the null camera its
  // group gets below.
  auto cameraKey = [](const Unit* u) -> std::pair<int, float> {
    const CameraView* v = u->root->DrawCamera();
    if (u->root->GetRenderMode() == RenderMode::WorldSpace) return {0, 0.0f};
    return v ? std::pair<int, float>{1, v->depth} : std::pair<int, float>{2, 0.0f};
  };
  std::stable_sort(order.begin(), order.end(), [&](const Unit* a, const Unit* b) {
    const auto ka = cameraKey(a), kb = cameraKey(b);
    if (ka != kb) return ka < kb;
    if (a->layer != b->layer) return a->layer < b->layer;
    if (a->order != b->order) return a->order < b->order;
    return a->sequence < b->sequence;
  });

  int drawIndex = 0;
  for (const Unit* u : order) {
    const bool world = u->root->GetRenderMode() == RenderMode::WorldSpace;
    const CameraView* cam = world ? nullptr : u->root->DrawCamera();
    Impl::ScreenGroup* group = nullptr;
    if (!world) {
      // Neighbouring units with the same camera share a group and thus one camera render. Only the
      // last group is compared, because joining an earlier one would break the sorted order.
      if (m.groups.empty() || m.groups.back().camera != cam) m.groups.push_back({cam, {}});
      group = &m.groups.back();
    }
    for (std::size_t i = 0; i < u->graphics.size(); ++i) {
      Graphic* g = u->graphics[i];
      // Ticked before the colour is read, so this frame's step shows at once, and before the alpha
      // test, so a fade keeps advancing while a group hides the graphic.
      g->TickFade(dt, udt);
      const float a = u->alpha[i];
      if (a <= 0.0f) continue;
      const Color tint = g->GetRendererColor();
      Graphic::Built& b = g->built_;
      UIMeshInputs inputs;
      const bool describable = g->DescribeMeshInputs(inputs);
      // The multiplier is part of the compared inputs, so a change of group alpha alone rebuilds
      // the mesh: tint alpha 0.8 under group alpha 0.5 gives 0.4.
      inputs.multiplier = Color(tint.r, tint.g, tint.b, tint.a * a);
      // Meshes are reused while the described inputs stay equal. A graphic that cannot describe
      // its inputs leaves valid false below and so is rebuilt every time it is drawn.
      if (!describable || !b.valid || !(b.inputs == inputs)) {
        m.builder.Clear();
        m.builder.SetColorMultiplier(inputs.multiplier);
        g->PopulateMesh(m.builder);
        ++meshBuilds_;
        b.used = 0;
        for (const UIMeshBuilder::Piece& p : m.builder.Pieces()) {
          if (p.triangles.empty()) continue;
          // Mesh objects from earlier builds are refilled before new ones are made; used counts
          // those that hold current geometry.
          if (b.used == b.meshes.size()) {
            b.meshes.push_back(std::make_shared<Mesh>("UI"));
            b.textures.emplace_back();
          }
          Mesh* mesh = b.meshes[b.used].get();
          mesh->Clear();
          mesh->vertices = p.vertices;
          mesh->uv = p.uv;
          mesh->colors = p.colors;
          mesh->triangles = p.triangles;
          b.textures[b.used] = p.texture;
          ++b.used;
        }
        // Lets go of textures from a longer earlier build, while the spare meshes stay for reuse.
        for (std::size_t k = b.used; k < b.textures.size(); ++k) b.textures[k].reset();
        b.inputs = std::move(inputs);
        b.valid = describable;
      }
      const Mat4 worldM = g->GetTransform()->GetLocalToWorldMatrix();
      for (std::size_t k = 0; k < b.used; ++k) {
        // The draw below holds a bare pointer, so this shared reference keeps the mesh alive even
        // if its graphic is destroyed before drawing.
        m.frameMeshes.push_back(b.meshes[k]);
        MeshDraw d;
        d.mesh = b.meshes[k].get();
        d.material = g->GetMaterial().get();
        d.properties = m.BlockFor(b.textures[k]);
        d.world = worldM;
        if (world) {
          // World draws are sorted by the renderer and carry the unit's layer, held to 0..31, and
          // its order. Screen units are already sorted, so they all use layer 0 and a running
          // index that preserves that order.
          d.layer = std::clamp(u->layer, 0, 31);
          d.order = u->order;
          m.world.draws.push_back(d);
        } else {
          d.layer = 0;
          d.order = drawIndex++;
          group->draws.push_back(d);
          m.screenQuads += d.mesh->vertices.size() / 4;
        }
      }
    }
  }
}

void UIPass::DrawScreen(Renderer& renderer) {
  Impl& m = *impl_;
  lastScreenQuads_ = m.screenQuads;
  const Vec2 screen = renderer.ScreenSize();
  for (std::size_t gi = 0; gi < m.groups.size(); ++gi) {
    Impl::ScreenGroup& g = m.groups[gi];
    if (g.draws.empty()) continue;
    if (m.lists.size() <= gi) m.lists.push_back(std::make_unique<RenderList>());
    RenderList& list = *m.lists[gi];
    list.Clear();
    for (const MeshDraw& d : g.draws) list.AddMesh(d);
    CameraView view;
    if (g.camera) {
      view = *g.camera;
    } else {
      view.name = "UI Overlay";
      view.orthographic = true;
      // Half the screen height, with the camera at the screen's centre, makes one world unit one
      // pixel: at 1080 pixels the size is 540 and y spans 0 to 1080. This matches the pixel
      // positions UpdateRootPlacement gives overlay canvases at z = 0.
      view.orthographicSize = screen.y * 0.5f;
      view.position = {screen.x * 0.5f, screen.y * 0.5f, -1000.0f};
      view.nearClip = 0.1f;
      view.farClip = 3000.0f;
      view.targetTexture = nullptr;
    }
    // Changed on the copy, not on the camera's own view; clearing here would wipe the scene
    // already drawn and the groups before this one.
    view.clearFlags = CameraClearFlags::Nothing;
    renderer.RenderCamera(view, list);
  }
}

}  // namespace eng
