#pragma once
// The frame drawn at a size of its own. By default every frame draws straight
// into the window. With a size set that differs from the window's pixels, the
// renderer aims every camera and post-camera pass that would draw on the
// screen at an offscreen texture of that size and, once they are done, scales
// that texture over the whole window (bilinear) in one more pass. The screen
// that cameras, the UI and pointer positions see is then the set size, so the
// whole frame lays itself out for it; the window keeps its own size, and a
// screenshot reads the window. With no size set, or the window's own, nothing
// of this runs: no texture, no extra pass. Cleared at engine shutdown.

#include <memory>

namespace eng {

class RenderTexture;
class Renderer;

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

class FrameTarget {
 public:
  // Either side 0 or less: the window's own size.
  static void SetSize(int width, int height);
  // What SetSize left, {0, 0} when nothing is set.
  static PixelSize RequestedSize();
  // The size a frame is drawn at on a window of these pixels.
  static PixelSize FrameSize(int windowWidth, int windowHeight);
  // True when a frame on a window of these pixels goes through the texture.
  static bool IsOffscreen(int windowWidth, int windowHeight);

  // The renderer's side. The texture this frame's screen passes draw into,
  // made or remade at the frame size; null when the frame goes straight to
  // the window (the texture is then let go).
  static std::shared_ptr<RenderTexture> TargetFor(int windowWidth, int windowHeight);
  // The pass that scales the frame's texture over the whole window.
  static void Present(Renderer& renderer, const std::shared_ptr<RenderTexture>& frame, int windowWidth,
                      int windowHeight);
  static void InstallEngineHooks();
};

}  // namespace eng
