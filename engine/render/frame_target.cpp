/*
 * Keeps the requested frame size and the offscreen texture that goes with it in one static State.
 * TargetFor gives the texture for the frame's screen passes, and Present afterwards draws that
 * texture over the window through the backend. Texture and sprite are made together and dropped
 * together, and a hook installed once clears them at shutdown.
 */
#include "engine/render/frame_target.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app.h"
#include "engine/render/material.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

struct State {
  PixelSize requested;
  std::shared_ptr<RenderTexture> texture;
  std::shared_ptr<Sprite> sprite;
  RenderList list;
  bool hooked = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void FrameTarget::SetSize(int width, int height) {
  State& s = S();
  // Both sides are stored or neither: (1280, 0) becomes {0, 0}. That is why the tests below can
  // look at the width alone.
  s.requested = width > 0 && height > 0 ? PixelSize{width, height} : PixelSize{};
  // Cameras and the UI answer screen questions before the next frame draws
  // (a texture sized from the play area, a layout): give them the new size now.
  if (Platform* p = Engine::GetPlatform()) {
    const PixelSize f = FrameSize(p->DrawableWidth(), p->DrawableHeight());
    Renderer::Instance().SetScreenSize(f.width, f.height);
  }
}

PixelSize FrameTarget::RequestedSize() { return S().requested; }

PixelSize FrameTarget::FrameSize(int windowWidth, int windowHeight) {
  const PixelSize r = S().requested;
  return r.width > 0 ? r : PixelSize{windowWidth, windowHeight};
}

bool FrameTarget::IsOffscreen(int windowWidth, int windowHeight) {
  const PixelSize r = S().requested;
  return r.width > 0 && !(r == PixelSize{windowWidth, windowHeight});
}

std::shared_ptr<RenderTexture> FrameTarget::TargetFor(int windowWidth, int windowHeight) {
  State& s = S();
  if (!IsOffscreen(windowWidth, windowHeight)) {
    s.texture.reset();
    s.sprite.reset();
    return nullptr;
  }
  // Made again only when the size differs, so frames of one size reuse the texture.
  if (!s.texture || s.texture->Width() != s.requested.width || s.texture->Height() != s.requested.height) {
    s.texture = std::make_shared<RenderTexture>("FrameRT", s.requested.width, s.requested.height, 24);
    s.texture->SetFilter(FilterMode::Bilinear);
    s.texture->SetWrap(WrapMode::Clamp);
    s.sprite = Sprite::FromTexture(s.texture, {0.0f, 0.0f}, 1.0f);
  }
  return s.texture;
}

void FrameTarget::Present(Renderer& renderer, const std::shared_ptr<RenderTexture>& frame, int windowWidth,
                          int windowHeight) {
  State& s = S();
  // A frame that is no longer the current texture is not drawn, as the sprite shows the current
  // one.
  if (!frame || frame != s.texture || !s.sprite) return;
  // At least 1, since the projection divides by w and h.
  const float w = float(std::max(windowWidth, 1)), h = float(std::max(windowHeight, 1));
  s.list.Clear();
  SpriteDraw d;
  d.sprite = s.sprite.get();
  // No blending: the window shows the frame's texels as they are.
  d.material = Material::SharedForShader("Sprites/Opaque");
  // Stretches the texel-sized quad to the window: a 640 wide frame in a 1280 wide window is scaled
  // by 2.
  d.world = glm::scale(Mat4(1.0f), Vec3(w / float(frame->Width()), h / float(frame->Height()), 1.0f));
  s.list.AddSprite(d);
  s.list.Build();
  RenderPass pass;
  pass.cameraName = "FrameTarget";
  pass.target = nullptr;
  pass.viewport = {0, 0, int(w), int(h)};
  pass.clearColor = true;
  pass.clearDepth = true;
  pass.clearValue = Color::Black();
  pass.viewProjection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
  pass.list = &s.list;
  renderer.Backend().Execute(pass);
}

void FrameTarget::InstallEngineHooks() {
  State& s = S();
  if (s.hooked) return;
  s.hooked = true;
  // The texture belongs to the backend that drew it, which goes at shutdown.
  FrameHooks::Add(FramePhase::Shutdown, [] {
    State& st = S();
    st.requested = {};
    // The list goes before the sprite because its draw holds a raw pointer to it.
    st.list.Clear();
    st.sprite.reset();
    st.texture.reset();
  });
}

}  // namespace eng
