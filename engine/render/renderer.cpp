/*
 * Turns the registered cameras and renderables into backend passes. For a drawn camera the shared
 * frame list is cleared, refilled by the renderables and sprite batches that match its culling
 * mask, built and executed. The engine's Render phase enters through OnEngineRender, which settles
 * the backend, the screen size and the offscreen target before RenderFrame runs. Walked
 * renderables sit in a vector ordered by serial; taking one out leaves a null hole, and Compact
 * closes the holes before the next walk.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/frame_target.h"
#include "engine/render/gl_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/world.h"

namespace eng {

namespace {

// A camera that draws nothing only clears, and a following camera that
// clears all of its pixels on the same target leaves nothing of that clear
// (a full-screen clear costs a software renderer a pass of its own).
bool Overwritten(const CameraView& view, const CameraView& next, Vec2 screen) {
  // A culling mask of 0 leaves only the clear to lose. The next camera must clear colour too,
  // since a depth-only clear would let this one's colour show through.
  if (view.cullingMask != 0 || next.clearFlags != CameraClearFlags::SolidColor) return false;
  if (view.targetTexture != next.targetTexture) return false;
  const IntRect a = view.PixelRect(screen), b = next.PixelRect(screen);
  // True when b contains a. With a spanning x 0 to 540, a b that starts at x 10 fails on 10 <= 0
  // and the clear is kept.
  return b.x <= a.x && b.y <= a.y && b.x + b.width >= a.x + a.width && b.y + b.height >= a.y + a.height;
}

}  // namespace

Renderer& Renderer::Instance() {
  static Renderer r;
  return r;
}

Renderer::Renderer() : backend_(std::make_unique<NullBackend>()) {}

Renderer::~Renderer() = default;

SpriteBatch& Renderer::BatchFor(int layer) {
  // The mask wraps the index into the 32 slots, so layer 33 shares slot 1.
  auto& b = batches_[std::size_t(layer & 31)];
  if (!b) b = std::make_unique<SpriteBatch>(layer & 31);
  return *b;
}

// Batch members being destroyed draw nothing from the moment Destroy is called.
void Renderer::PrepareBatches() {
  bool any = false;
  for (auto& b : batches_)
    if (b) {
      b->Prepare();
      any = any || b->MemberCount() > 0;
    }
  // With no members in any batch there is nothing to hide, which saves walking the pending
  // destroys and their casts.
  if (!any) return;
  // Components that are not sprite renderers fail the cast and are left alone. RenderFrame calls
  // ShowAll on the batches once the cameras and post passes are done.
  auto hide = [](Component* c) {
    if (auto* r = dynamic_cast<SpriteRenderer*>(c)) r->HideFromBatchThisFrame();
  };
  for (const Ref<Object>& ref : World::PendingDestroys()) {
    Object* o = ref.Get();
    if (!o) continue;
    if (o->Kind() == ObjectKind::GameObject) {
      for (Component* c : static_cast<GameObject*>(o)->Components()) hide(c);
    } else if (o->Kind() == ObjectKind::Component) {
      hide(static_cast<Component*>(o));
    }
  }
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backendChosen_ = backend != nullptr;
  // A backend set by hand is not the hook's own, so OnEngineShutdown leaves it in place.
  autoGl_ = false;
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void Renderer::InstallEngineHooks() {
  // A second run would add another Render hook and draw every frame twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // PNG decoding touches no device; the upload waits for the first draw.
  Resources::RegisterLoader<Texture>(
      "Texture", {".png"},
      [](const ResourceSource& src, std::string& error) {
        auto t = Texture::LoadPngFromMemory(src.bytes, src.Name(), src.file.string());
        if (!t) error = "not a readable PNG";
        return t;
      },
      ResourceLoaderOptions{.anyThread = true});
  Resources::RegisterLoader<Sprite>(
      "Sprite", {".png"},
      [](const ResourceSource& src, std::string& error) {
        auto s = Sprite::FromTexture(Texture::LoadPngFromMemory(src.bytes, src.Name(), src.file.string()));
        if (!s) error = "not a readable PNG";
        return s;
      },
      ResourceLoaderOptions{.anyThread = true});
  Resources::RegisterLoader<SpriteSheet>(
      "SpriteSheet", {".json"},
      [](const ResourceSource& src, std::string& error) {
        const std::string text(src.bytes.begin(), src.bytes.end());
        auto sheet = SpriteSheet::LoadFromText(text, src.file.parent_path().string(), src.Name());
        if (!sheet) error = "not a usable sprite sheet";
        return sheet;
      },
      ResourceLoaderOptions{.anyThread = true});
  ENG_REGISTER_COMPONENT(SpriteRenderer);
  ENG_REGISTER_COMPONENT(Camera);
  ENG_REGISTER_COMPONENT(MeshFilter);
  ENG_REGISTER_COMPONENT(MeshRenderer);
  FrameTarget::InstallEngineHooks();
  FrameHooks::Add(FramePhase::Render, [] { Instance().OnEngineRender(); });
  FrameHooks::Add(FramePhase::Shutdown, [] { Instance().OnEngineShutdown(); });
}

void Renderer::OnEngineRender() {
  Platform* p = Engine::GetPlatform();
  // Returning here also leaves a requested screenshot pending until a frame is really drawn.
  if (!p || !frameDrawing_) return;
  // Tested on each drawn frame until a context turns up; from then on backendChosen_ stops the
  // search.
  if (!backendChosen_ && p->HasGlContext() && GlBackend::ContextAvailable()) {
    backend_ = std::make_unique<GlBackend>();
    backendChosen_ = true;
    autoGl_ = true;
  }
  const int windowW = p->DrawableWidth(), windowH = p->DrawableHeight();
  const PixelSize frame = FrameTarget::FrameSize(windowW, windowH);
  SetScreenSize(frame.width, frame.height);
  // Must follow SetScreenSize, which copies the screen size into window_ while no target is set.
  window_ = {float(std::max(windowW, 1)), float(std::max(windowH, 1))};
  screenTarget_ = FrameTarget::TargetFor(windowW, windowH);
  RenderFrame();
  screenTarget_.reset();
  window_ = screen_;
  if (!screenshotPath_.empty()) {
    const std::string path = std::move(screenshotPath_);
    // A moved-from string has unspecified contents; clearing it keeps the next frame from writing
    // the screenshot again.
    screenshotPath_.clear();
    if (SaveScreenshot(path)) Log::Info("Renderer: screenshot written to {0}", path);
  }
}

void Renderer::OnEngineShutdown() {
  if (autoGl_) {
    // A NullBackend takes the place of the GL one, so backend_ never becomes null.
    backend_ = std::make_unique<NullBackend>();
    backendChosen_ = false;
    autoGl_ = false;
  }
  screenshotPath_.clear();
}

void Renderer::SetScreenSize(int width, int height) {
  // A window reporting 0 x 0 is stored as 1 x 1, so neither side is ever zero.
  screen_ = {float(std::max(width, 1)), float(std::max(height, 1))};
  if (!screenTarget_) window_ = screen_;
}

void Renderer::BeginFrame() {
  // A frame left open is closed first, which stores its draw count before the counter restarts.
  if (inFrame_) EndFrame();
  inFrame_ = true;
  drawCalls_ = 0;
  backend_->BeginFrame(int(window_.x), int(window_.y));
  // What no camera covers shows the window's clear colour, as on the window.
  if (screenTarget_) {
    const float* c = Engine::Config().clearColor;
    backend_->ClearTarget(screenTarget_.get(), true, true, Color(c[0], c[1], c[2], c[3]));
  }
}

void Renderer::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  backend_->EndFrame();
  lastDrawCalls_ = drawCalls_;
}

void Renderer::RenderCamera(const CameraView& camera, RenderList& list) {
  if (!inFrame_) BeginFrame();
  // Build comes before Execute and the count below, because both use the batches it cuts.
  list.Build();
  RenderPass pass;
  pass.cameraName = camera.name;
  // A camera's own texture wins over the frame's offscreen target; with neither, the target is
  // null.
  pass.target = camera.targetTexture ? camera.targetTexture.get() : screenTarget_.get();
  pass.viewport = camera.PixelRect(screen_);
  pass.clearColor = camera.clearFlags == CameraClearFlags::SolidColor;
  // SolidColor clears colour and depth, Nothing clears neither, and any other flag clears depth
  // alone.
  pass.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
  pass.clearValue = camera.backgroundColor;
  pass.viewProjection = camera.ViewProjection(screen_);
  pass.list = &list;
  backend_->Execute(pass);
  drawCalls_ += list.Batches().size();
}

void Renderer::Compact() {
  if (holes_ == 0) return;
  holes_ = 0;
  // Packs in place, keeping the order: [A, null, B] becomes [A, B] and B's slot goes from 2 to 1.
  // Writing is never ahead of reading, so no entry is lost.
  std::size_t out = 0;
  for (Renderable* r : renderables_) {
    if (!r) continue;
    r->renderSlot_ = std::int32_t(out);
    renderables_[out++] = r;
  }
  renderables_.resize(out);
}

void Renderer::RenderFrame() {
  BeginFrame();
  Compact();
  PrepareBatches();
  std::vector<const CameraView*> views;
  for (CameraSource* c : cameras_) {
    if (!c) continue;
    if (const CameraView* v = c->GetView()) views.push_back(v);
  }
  std::stable_sort(views.begin(), views.end(),
                   [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
  for (std::size_t v = 0; v < views.size(); ++v) {
    const CameraView* view = views[v];
    // Only the view drawn directly after this one counts, as anything drawn in between could still
    // use the clear.
    if (v + 1 < views.size() && Overwritten(*view, *views[v + 1], screen_)) continue;
    frameList_.Clear();
    // An index survives the vector growing during Submit, where an iterator might not. The
    // prefetch reaches from 128 bytes before the pointer to 256 after it in steps of 64.
    for (std::size_t i = 0; i < renderables_.size(); ++i) {
      // Many renderers outgrow the caches: ask for the ones a little ahead
      // (the bytes around the interface cover the component's own fields).
      if (i + 8 < renderables_.size())
        if (const auto ahead = reinterpret_cast<std::uintptr_t>(renderables_[i + 8]))
          for (std::uintptr_t k = 0; k < 7; ++k)
            __builtin_prefetch(reinterpret_cast<const void*>(ahead - 128 + 64 * k));
      const Renderable* r = renderables_[i];
      // A renderable removed while submitting leaves a hole; skip it.
      if (!r || !(r->RenderLayerBit() & view->cullingMask) || !r->IsRenderVisible()) continue;
      frameList_.SetSubmitSerial(r->renderSerial_);
      r->Submit(frameList_);
    }
    for (const auto& b : batches_)
      if (b) frameList_.AddBatch(*b, view->cullingMask);
    RenderCamera(*view, frameList_);
  }
  // Copy: a pass may remove itself.
  const auto passes = postPasses_;
  // Still inside the frame, so a pass may call RenderCamera and its draw calls are counted with
  // the cameras'.
  for (const auto& p : passes) p.second(*this);
  for (auto& b : batches_)
    if (b) b->ShowAll();
  // Presented after the post passes, so what they drew to the target is included.
  if (screenTarget_) FrameTarget::Present(*this, screenTarget_, int(window_.x), int(window_.y));
  EndFrame();
}

int Renderer::AddPostCameraPass(std::function<void(Renderer&)> pass) {
  // Ids start at 1.
  postPasses_.emplace_back(++nextPostPass_, std::move(pass));
  return nextPostPass_;
}

void Renderer::RemovePostCameraPass(int id) {
  std::erase_if(postPasses_, [id](const auto& p) { return p.first == id; });
}

void Renderer::AddRenderable(Renderable* r) {
  // A nonzero serial marks a registered renderable even when it is not walked, so adding it twice
  // changes nothing.
  if (!r || r->scanned_ || r->renderSerial_) return;
  r->renderSerial_ = ++nextSerial_;
  r->renderSlot_ = std::int32_t(renderables_.size());
  r->scanned_ = true;
  // The newest serial is the largest, so appending keeps the vector sorted.
  renderables_.push_back(r);
  ++liveRenderables_;
}

void Renderer::SetScanned(Renderable* r, bool scanned) {
  if (!r || !r->renderSerial_ || r->scanned_ == scanned) return;
  r->scanned_ = scanned;
  if (!scanned) {
    const auto slot = std::size_t(r->renderSlot_);
    if (r->renderSlot_ >= 0 && slot < renderables_.size() && renderables_[slot] == r) {
      // Nulling the entry instead of erasing it keeps the indices of a walk in progress valid.
      renderables_[slot] = nullptr;
      ++holes_;
    }
    r->renderSlot_ = -1;
    return;
  }
  // Back where its serial puts it.
  Compact();
  // The comparison dereferences every entry it visits, hence no holes may remain. With serials 1,
  // 2, 5 in place, serial 3 goes in at index 2 and 5 moves to slot 3.
  auto at = std::lower_bound(renderables_.begin(), renderables_.end(), r, [](const Renderable* a, const Renderable* b) {
    return a->renderSerial_ < b->renderSerial_;
  });
  at = renderables_.insert(at, r);
  for (auto it = at; it != renderables_.end(); ++it) (*it)->renderSlot_ = std::int32_t(it - renderables_.begin());
}

void Renderer::RemoveRenderable(Renderable* r) {
  if (!r || !r->renderSerial_) return;
  // Has to run before the serial is zeroed, since SetScanned ignores a renderable without one. For
  // one already not walked it does nothing, and the live count still drops.
  SetScanned(r, false);
  --liveRenderables_;
  r->renderSerial_ = 0;
}

void Renderer::AddCamera(CameraSource* c) {
  if (!c || c->cameraSlot_ >= 0) return;
  c->cameraSlot_ = std::int32_t(cameras_.size());
  cameras_.push_back(c);
}

void Renderer::RemoveCamera(CameraSource* c) {
  if (!c || c->cameraSlot_ < 0) return;
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
  // Erasing shifts the later cameras down, so the slots are renumbered. A slot of -1 means not
  // registered, which lets the camera be added again.
  for (std::size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->cameraSlot_ = std::int32_t(i);
  c->cameraSlot_ = -1;
}

void Renderer::ClearRenderTexture(const RenderTexture& target, const Color& value) {
  backend_->ClearTarget(&target, true, true, value);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!backend_->ReadPixels(nullptr, px, w, h)) {
    Log::Error("Renderer: SaveScreenshot(): the {0} backend has no pixels to read", backend_->Name());
    return false;
  }
  return WritePngFile(path, w, h, px);
}

}  // namespace eng
