#pragma once
// The UI's frame work, shared by the canvas, the raycaster and the tests:
// brings canvases up to date, collects every drawn graphic in draw order per
// sorting canvas, and draws them (screen canvases after the world cameras,
// world canvases with the world cameras).

#include <cstdint>
#include <vector>

#include "engine/math_types.h"

namespace eng {

class Canvas;
class CanvasGroup;
class CameraView;
class Graphic;
class Renderer;

// Registers the UI components under their class names for templates and
// scenes from data (Engine::Init calls it).
void RegisterUIComponentTypes();

class UIPass {
 public:
  // A run of graphics that sort together: a root canvas, or a nested one
  // that overrides sorting.
  struct Unit {
    Canvas* root = nullptr;
    Canvas* sorter = nullptr;
    int layer = 0;
    int order = 0;
    std::size_t sequence = 0;
    std::vector<Graphic*> graphics;    // back to front
    std::vector<float> alpha;          // canvas-group alpha per graphic
    std::vector<CanvasGroup*> groups;  // every canvas group met in it
    bool filtered = false;             // it holds a raycast filter
  };

  static UIPass& Get();
  // Plugs the pass into the frame loop and the renderer (once per process).
  static void EnsureInstalled();

  // Updates canvases and collects the units for this frame (once per frame
  // unless forced).
  void Collect(bool force = false);
  const std::vector<Unit>& Units() const { return units_; }

  // Everything a pointer raycast reads, folded into one number (the
  // collected graphics and groups read as they are now): the same number
  // at the same point gives the same hits. 0 when a raycast filter is met:
  // it decides by rules of its own, so only a raycast can tell.
  std::uint64_t HitSignature();

  // Builds this frame's geometry; world canvases submit it to the cameras.
  void Prepare();
  // Draws the screen-space canvases (the renderer's post-camera pass).
  void DrawScreen(Renderer& renderer);

  // Quads drawn by the last DrawScreen / Prepare (tests, stats).
  std::size_t LastScreenQuads() const { return lastScreenQuads_; }
  // Graphics whose geometry was built since the process started; a graphic
  // whose inputs did not change keeps what it built (tests count them).
  std::uint64_t MeshBuilds() const { return meshBuilds_; }

 private:
  UIPass();
  ~UIPass();
  struct Impl;
  Impl* impl_;
  std::vector<Unit> units_;
  std::uint64_t collectedFrame_ = ~0ull;
  std::size_t lastScreenQuads_ = 0;
  std::uint64_t meshBuilds_ = 0;
};

}  // namespace eng
