/*
 * Carries a stage background from loading its scene to showing its picture behind the field.
 * PlaySceneBackground::Build creates the play scene's pieces, and BackgroundManager then loads or
 * unloads a scene beside them, one operation at a time. BackgroundRenderer sizes the shared render
 * texture from ScreenAreaMark's bounds under the main camera, and the background cameras fetch it
 * through the renderer's static instance. BackgroundCamera looks for the texture only at the
 * moment it attaches, so the texture has to exist by then, while SpellBgCamera keeps trying each
 * frame. Flight and drift components move what those cameras see.
 */
#include "presentation/background_scene.h"

#include <cmath>
#include <utility>

#include "effects/shake_controller.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "presentation/background_masks.h"
#include "presentation/hud.h"
#include "presentation/ui_mgr.h"
#include "stg/stg_math.h"

namespace qv {

// ---- manager ----

void BackgroundManager::OnDestroy() {
  // A newer manager may already hold the slot; clearing it without the test would lose that one.
  if (instance_ == this) instance_ = nullptr;
}

// A call made while busy is dropped together with its callback, so done is never called for it.
// loaded_ has room for one name, so the old scene has to be unloaded before the next is loaded.
void BackgroundManager::LoadBackgroundScene(const std::string& sceneName, std::function<void()> done) {
  if (!IsIdle()) return;
  // Set before the routine starts, so a second call in the same frame already finds the manager
  // busy.
  state_ = LoadState::LoadingScene;
  StartRoutine(LoadRoutine(sceneName, std::move(done)));
}

void BackgroundManager::UnloadBackgroundScene(std::function<void()> done) {
  if (!IsIdle()) return;
  if (!loaded_) {
    if (done) done();
    return;
  }
  state_ = LoadState::UnloadingScene;
  StartRoutine(UnloadRoutine(std::move(done)));
}

// Both parameters are taken by value: the routine outlives the call that started it, and a
// reference could dangle after the first co_await.
eng::Routine BackgroundManager::LoadRoutine(std::string name, std::function<void()> done) {
  // Background scenes are built in code; any other name is a data fault.
  if (!eng::SceneManager::HasBuilder(name)) {
    // The stage plays on over the plain field colour.
    eng::Log::Error("BackgroundManager: no background scene \"{0}\"; the stage plays without one", name);
  } else {
    // The scene stays beside the play scene, never the active one: the
    // plane, bosses and effects made afterwards must land in the play scene,
    // or unloading the background would take them with it.
    co_await eng::SceneManager::LoadSceneAsync(name, eng::LoadSceneMode::Additive);
    // The name is kept only if the scene really arrived; after a failed load, unloading finds
    // nothing to do and just calls its callback.
    if (eng::SceneManager::GetSceneByName(name)) loaded_ = name;
  }
  // Idle again before the callback runs, so done may itself start the next load or unload. It also
  // runs when the scene has no builder, so the stage is not left waiting.
  state_ = LoadState::None;
  if (done) done();
}

eng::Routine BackgroundManager::UnloadRoutine(std::function<void()> done) {
  // UnloadBackgroundScene has already checked that loaded_ holds a name.
  const std::string name = *loaded_;
  co_await eng::SceneManager::UnloadSceneAsync(name);
  state_ = LoadState::None;
  loaded_.reset();
  if (done) done();
}

// ---- area marker ----

void ScreenAreaMark::Awake() {
  renderer_ = GetComponent<eng::MeshRenderer>();
  instance_ = this;
}

void ScreenAreaMark::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

eng::Bounds ScreenAreaMark::GetBounds() {
  if (!renderer_.Get()) renderer_ = GetComponent<eng::MeshRenderer>();
  eng::MeshRenderer* r = renderer_.Get();
  return r ? r->GetBounds() : eng::Bounds{};
}

void ScreenAreaMark::Show() {
  if (eng::MeshRenderer* r = renderer_.Get()) r->SetEnabled(true);
}

void ScreenAreaMark::Hide() {
  if (eng::MeshRenderer* r = renderer_.Get()) r->SetEnabled(false);
}

// ---- renderer ----

int BackgroundRenderer::RoundHalfEven(float v) {
  const double fl = std::floor(double(v));
  const double frac = double(v) - fl;
  double r = fl;
  // A tie goes up only from an odd floor: 541.5 has floor 541 and becomes 542. The test is against
  // 0 rather than 1 because fmod of a negative odd floor is -1, so -0.5, with floor -1, correctly
  // becomes 0.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(fl, 2.0) != 0.0)) r = fl + 1.0;
  return static_cast<int>(r);
}

std::optional<eng::Vec2> BackgroundRenderer::TextureSizeForArea() {
  ScreenAreaMark* mark = ScreenAreaMark::GetInstance();
  eng::Camera* camera = eng::Camera::GetMain();
  if (!mark || !camera) {
    eng::Log::Error("BackgroundRenderer: no play-area marker or main camera; no background texture");
    return std::nullopt;
  }
  const eng::Bounds b = mark->GetBounds();
  const eng::Vec3 lo = camera->WorldToScreenPoint(b.Min());
  const eng::Vec3 hi = camera->WorldToScreenPoint(b.Max());
  const int w = RoundHalfEven(hi.x - lo.x);
  const int h = RoundHalfEven(hi.y - lo.y);
  // A marker without a renderer has empty bounds, so both corners project to the same point and
  // the size comes out as 0 x 0.
  if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
    eng::Log::Error("BackgroundRenderer: play area of {0} x {1} pixels; no background texture", w, h);
    return std::nullopt;
  }
  return eng::Vec2(float(w), float(h));
}

void BackgroundRenderer::Awake() {
  instance_ = this;
  renderer_ = GetComponent<eng::MeshRenderer>();
  // Looks for the nearest ShakeObject on this object or above it. A shake moves the quad, so the
  // published matrix is renewed after each offset and once more at the end. The handlers capture
  // this, so their ids are kept for OnDestroy to remove them.
  for (eng::Transform* t = GetTransform(); t; t = t->GetParent()) {
    if (auto* s = t->GetGameObject()->GetComponent<ShakeObject>()) {
      shake_ = s;
      offsetHandler_ = s->onOffsetApplied.Add([this] { UpdateMatrix(); });
      endHandler_ = s->onShakeEnded.Add([this] { UpdateMatrix(); });
      break;
    }
  }
}

void BackgroundRenderer::CreateTexture() {
  if (triedCreate_) return;
  // Set before the size is measured, so a failed attempt is logged once and not repeated.
  triedCreate_ = true;
  const std::optional<eng::Vec2> size = TextureSizeForArea();
  if (!size) return;
  texture_ = std::make_shared<eng::RenderTexture>(kTextureName, int(size->x), int(size->y), 24);
  texture_->SetFilter(eng::FilterMode::Bilinear);
  texture_->SetWrap(eng::WrapMode::Clamp);
  ClearTexture();
  // An instance, because QuadObject gives out the shared Sprites/Default material, and the
  // background picture must not appear on its other users.
  if (eng::MeshRenderer* r = renderer_.Get()) r->GetMaterialInstance()->SetMainTexture(texture_);
  eng::ShaderGlobals::EnableKeyword(kKeyword);
  eng::ShaderGlobals::SetGlobalTexture(kGlobalTexture, texture_);
  UpdateMatrix();
  if (eng::Camera* c = clearCamera.Get()) {
    c->SetTargetTexture(texture_);
    c->SetEnabled(true);
  }
}

void BackgroundRenderer::ClearTexture() {
  if (texture_) eng::Renderer::Instance().ClearRenderTexture(*texture_, eng::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

// Runs at creation and after shake events; code that moves this object in another way has to call
// it too.
void BackgroundRenderer::UpdateMatrix() {
  eng::ShaderGlobals::SetGlobalMatrix(kGlobalMatrix, GetTransform()->GetWorldToLocalMatrix());
}

void BackgroundRenderer::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  if (texture_) {
    if (eng::Camera* c = clearCamera.Get(); c && c->GetTargetTexture() == texture_) c->SetTargetTexture(nullptr);
    texture_.reset();
    // With the keyword off and the globals reset, shaders no longer sample a texture that is going
    // away.
    eng::ShaderGlobals::DisableKeyword(kKeyword);
    eng::ShaderGlobals::SetGlobalTexture(kGlobalTexture, nullptr);
    eng::ShaderGlobals::SetGlobalMatrix(kGlobalMatrix, eng::Mat4(1.0f));
  }
  if (ShakeObject* s = shake_.Get()) {
    s->onOffsetApplied.Remove(offsetHandler_);
    s->onShakeEnded.Remove(endHandler_);
  }
}

// ---- cameras ----

void BackgroundCamera::Awake() {
  camera_ = GetComponent<eng::Camera>();
  // Covers a type set before Awake; for one set afterwards, bg::Camera switches the camera off
  // itself.
  if (ctrlType == CtrlType::Manual)
    if (eng::Camera* c = camera_.Get()) c->SetEnabled(false);
}

void BackgroundCamera::Start() {
  if (ctrlType == CtrlType::Auto) Attach();
}

void BackgroundCamera::Attach() {
  attached_ = true;
  eng::Camera* c = camera_.Get();
  if (!c) return;
  c->SetEnabled(true);
  if (BackgroundRenderer* r = BackgroundRenderer::GetInstance(); r && r->GetTexture())
    c->SetTargetTexture(r->GetTexture());
}

void BackgroundCamera::Detach() {
  attached_ = false;
  if (eng::Camera* c = camera_.Get()) {
    // Disabled before its target is dropped, since a camera without a target texture would draw to
    // the screen.
    c->SetEnabled(false);
    c->SetTargetTexture(nullptr);
  }
}

void BackgroundCamera::SetViewport(eng::Vec2 min, eng::Vec2 max) {
  if (eng::Camera* c = camera_.Get()) c->SetRect(eng::Rect{min.x, min.y, max.x - min.x, max.y - min.y});
}

void BackgroundCamera::OnDestroy() {
  if (eng::Camera* c = camera_.Get()) c->SetTargetTexture(nullptr);
}

void SpellBgCamera::LateUpdate() {
  if (done_) return;
  BackgroundRenderer* r = BackgroundRenderer::GetInstance();
  eng::Camera* c = camera_.Get();
  if (!r || !r->GetTexture() || !c) return;
  c->SetTargetTexture(r->GetTexture());
  done_ = true;
}

// ---- camera flight ----

float BgCameraMoveController::NextZ(float z, float speed, float loopStart, float loopEnd) {
  float next = z + speed;
  // Subtracting the loop's length keeps the overshoot, so the pace stays even: 47.95 + 0.12 =
  // 48.07 becomes 0.07, not 0. One length is taken off per step, so the speed has to stay below
  // it.
  if (next >= loopEnd) next = next - loopEnd + loopStart;
  return next;
}

void TextureDrift::Update() {
  auto* r = GetComponent<eng::RendererComponent>();
  eng::Material* m = r ? r->GetSharedMaterial() : nullptr;
  if (!m) return;
  // texture is a property name such as _MistTex, whose offset the stacked shader reads from
  // _MistTex_ST.zw. The shared material is changed, so everything drawn with it drifts together.
  m->SetTextureOffset(texture, m->GetTextureOffset(texture) + speed * eng::Time::DeltaTime());
}

void BgCameraMoveController::Start() {
  eng::Vec3 p = GetTransform()->GetPosition();
  // This sets world z while FixedUpdate steps local z; the two agree when the rig's parent is at
  // the origin, unturned and unscaled.
  p.z = loopPosStart;
  GetTransform()->SetPosition(p);
}

void BgCameraMoveController::FixedUpdate() {
  if (!startMove) return;
  eng::Vec3 p = GetTransform()->GetLocalPosition();
  p.z = NextZ(p.z, moveSpeed, loopPosStart, loopPosEnd);
  GetTransform()->SetLocalPosition(p);
}

// ---- the play scene's pieces ----

namespace {

// Used for both the marker and the renderer, so the texture is measured on the same area that
// shows it. The uv covers 0 to 1 once, fitting the whole picture to the field.
std::shared_ptr<eng::Mesh> AreaQuad() {
  auto mesh = std::make_shared<eng::Mesh>("play area");
  const float x = PlayfieldBounds::halfWidth, y = PlayfieldBounds::halfHeight;
  mesh->vertices = {{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, y, 0.0f}, {-x, y, 0.0f}};
  mesh->uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateBounds();
  return mesh;
}

eng::GameObject* QuadObject(const char* name, const std::shared_ptr<eng::Mesh>& mesh) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetSharedMaterial(eng::Material::SharedForShader("Sprites/Default"));
  r->SetSortingLayerName("Default");
  return go;
}

// Awake may wait for the scene's activation batch, so the renderer is set
// up here rather than through the mask.
template <class Mask>
void MaskObject(const char* name, int order, float alpha, bool shown) {
  eng::GameObject* go = eng::GameObject::Create(name);
  auto* r = go->AddComponent<eng::SpriteRenderer>();
  r->SetSprite(eng::SpriteRef("Sprites/Effects/effects", "white").Get());
  r->SetColor(eng::Color(0.0f, 0.0f, 0.0f, alpha));
  r->SetSortingLayerName("bg_normal");
  r->SetSortingOrder(order);
  r->SetEnabled(shown);
  // The white sprite is 8 units wide; a little more than the field, for shake.
  go->GetTransform()->SetLocalScale(
      {PlayfieldBounds::halfWidth * 2.0f / 8.0f + 4.0f, PlayfieldBounds::halfHeight * 2.0f / 8.0f + 4.0f, 1.0f});
  go->AddComponent<Mask>();
}

}  // namespace

void PlaySceneBackground::Build(eng::Camera* fieldCamera) {
  if (fieldCamera) fieldCamera->SetCullingMask(fieldCamera->GetCullingMask() & ~(1u << kBackgroundRenderLayer));
  eng::GameObject::Create("BackgroundManager")->AddComponent<BackgroundManager>();

  std::shared_ptr<eng::Mesh> quad = AreaQuad();
  eng::GameObject* mark = QuadObject("ScreenAreaMark", quad);
  // A layout marker only: never drawn.
  mark->GetComponent<eng::MeshRenderer>()->SetEnabled(false);
  mark->AddComponent<ScreenAreaMark>();

  eng::GameObject* clear = eng::GameObject::Create("BackgroundClearCamera");
  auto* clearCam = clear->AddComponent<eng::Camera>();
  // Draws no objects; its only work is the black clear, done ahead of the scene cameras by its
  // lower depth.
  clearCam->SetCullingMask(0);
  clearCam->SetDepth(-100.0f);
  clearCam->SetBackgroundColor(eng::Color(0.0f, 0.0f, 0.0f, 1.0f));
  // Off until it has the texture: it must never clear the screen.
  clearCam->SetEnabled(false);

  eng::GameObject* bg = QuadObject("BackgroundRenderer", quad);
  bg->GetComponent<eng::MeshRenderer>()->SetSortingOrder(-30000);
  auto* renderer = bg->AddComponent<BackgroundRenderer>();
  // Set before the renderer's Start, which hands this camera the texture and switches it on.
  renderer->clearCamera = clearCam;

  MaskObject<SpellBlackMask>("SpellBlackMask", 10, 0.0f, false);
  // Starts shown and fully black, so the background stays covered until this mask is changed.
  MaskObject<BackgroundMask>("BackgroundMask", 20, 1.0f, true);
}

// ---- layout tool ----

void CameraParamsConfigCtrl::Describe(eng::FieldList<CameraParamsConfigCtrl>& f) {
  f.Add("position", &CameraParamsConfigCtrl::position)
      .Add("orthographicSize", &CameraParamsConfigCtrl::orthographicSize)
      .Add("position2", &CameraParamsConfigCtrl::position2)
      .Add("orthographicSize2", &CameraParamsConfigCtrl::orthographicSize2);
}

eng::Rect CameraParamsConfigCtrl::GetHudPlayAreaRect() {
  UIMgr* ui = UIMgr::PeekInstance();
  PlayUIScreenAreaMark* mark = ui ? ui->GetGameObject()->GetComponentInChildren<PlayUIScreenAreaMark>(true) : nullptr;
  return mark ? mark->GetScreenRect() : eng::Rect{};
}

eng::Rect CameraParamsConfigCtrl::GetWorldPlayAreaRect(const eng::Camera& camera) {
  ScreenAreaMark* mark = ScreenAreaMark::GetInstance();
  if (!mark) return {};
  const eng::Bounds b = mark->GetBounds();
  const eng::Vec3 lo = camera.WorldToScreenPoint(b.Min());
  const eng::Vec3 hi = camera.WorldToScreenPoint(b.Max());
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float CameraParamsConfigCtrl::PixelsToWorld(float pixels, const eng::Camera& camera) {
  const int h = camera.PixelHeight();
  // An orthographic view is twice its size tall: at size 5 and 1000 pixels, one pixel is 0.01
  // units.
  return h > 0 ? 2.0f * camera.GetOrthographicSize() / float(h) * pixels : 0.0f;
}

bool CameraParamsConfigCtrl::ApplyToRect(eng::Camera& camera, const eng::Rect& hud) {
  const eng::Rect world = GetWorldPlayAreaRect(camera);
  if (hud.height <= 0.0f || world.height <= 0.0f) {
    eng::Log::Error("CameraParamsConfigCtrl: no HUD field frame or play-area marker to fit the camera to");
    return false;
  }
  // A larger size makes the area smaller on screen: at size 5 with a 600-pixel area and a
  // 500-pixel HUD frame, the size becomes 6 and the area shrinks to 500 pixels.
  camera.SetOrthographicSize(camera.GetOrthographicSize() * world.height / hud.height);
  // Resizing moves the area on screen, so the offset is measured after it.
  const eng::Vec2 off = hud.Center() - GetWorldPlayAreaRect(camera).Center();
  eng::Transform* t = camera.GetTransform();
  const eng::Vec3 p = t->GetPosition();
  // Subtracted because the picture moves against the camera: to shift the area right, the camera
  // goes left.
  t->SetPosition({p.x - PixelsToWorld(off.x, camera), p.y - PixelsToWorld(off.y, camera), p.z});
  return true;
}

bool CameraParamsConfigCtrl::Apply() {
  auto* camera = GetComponent<eng::Camera>();
  if (!camera) {
    eng::Log::Error("CameraParamsConfigCtrl: Apply(): no camera on {0}", GetGameObject()->GetName());
    return false;
  }
  return ApplyToRect(*camera, GetHudPlayAreaRect());
}

}  // namespace qv
