#pragma once
// The renderer front end: owns the backend, knows the screen size, and draws
// a frame either from explicit (camera, list) pairs or from the registered
// cameras and renderables (the scene components register themselves).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math_types.h"
#include "engine/render/backend.h"
#include "engine/render/camera_view.h"
#include "engine/render/render_list.h"

namespace eng {

class SpriteBatch;

// Something that adds draws to a camera's list: sprite and mesh renderers.
class Renderable {
 public:
  virtual ~Renderable() = default;
  // Bit of the object layer the renderer sits on, tested against a camera's culling mask.
  virtual std::uint32_t RenderLayerBit() const { return 1u; }
  // False skips the renderer this frame (disabled, inactive, nothing to draw).
  virtual bool IsRenderVisible() const = 0;
  virtual void Submit(RenderList& list) const = 0;
  // Registration number: equal draws keep this order.
  std::uint64_t RenderSerial() const { return renderSerial_; }

 private:
  friend class Renderer;
  std::int32_t renderSlot_ = -1;
  std::uint64_t renderSerial_ = 0;
  bool scanned_ = false;
};

// Something that contributes a camera: the camera component.
class CameraSource {
 public:
  virtual ~CameraSource() = default;
  // Null when the camera should not draw this frame.
  virtual const CameraView* GetView() const = 0;

 private:
  friend class Renderer;
  std::int32_t cameraSlot_ = -1;
};

class Renderer {
 public:
  static Renderer& Instance();

  // Plugs the renderer into the engine's frame loop (Engine::Init calls it;
  // once per process): each Render phase draws the registered cameras with
  // RenderFrame, on OpenGL when the platform has a context and nobody set a
  // backend, else on the null backend; the Shutdown phase drops that GL
  // backend while its context still exists. Also registers the texture,
  // sprite and sprite sheet resource loaders.
  static void InstallEngineHooks();

  // Null puts a NullBackend in place and lets the engine hook choose again.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& Backend() { return *backend_; }

  // The screen the cameras and the UI draw for. The engine's frame sets it
  // each frame: the window's pixels, or the frame target's size when the
  // frame draws offscreen and is scaled over the window (frame_target.h).
  void SetScreenSize(int width, int height);
  Vec2 ScreenSize() const { return screen_; }
  // The window's pixels behind that screen (equal to it unless offscreen).
  Vec2 WindowSize() const { return window_; }

  // Off, the engine's Render phase draws nothing: long headless runs that
  // only look at the game's state skip building the frames nobody sees.
  void SetFrameDrawing(bool on) { frameDrawing_ = on; }
  bool FrameDrawing() const { return frameDrawing_; }

  // Explicit path: BeginFrame, any number of RenderCamera, EndFrame.
  void BeginFrame();
  void RenderCamera(const CameraView& camera, RenderList& list);
  void EndFrame();

  // Registered path, one call per rendered frame: every enabled camera by
  // ascending depth (ties in registration order) draws every visible
  // renderable on its culling mask.
  void RenderFrame();

  // Runs after every camera of RenderFrame, before the frame ends: the UI
  // draws its screen-space canvases here, over the world. Returns an id.
  int AddPostCameraPass(std::function<void(Renderer&)> pass);
  void RemovePostCameraPass(int id);

  void AddRenderable(Renderable* r);
  void RemoveRenderable(Renderable* r);
  // A registered renderable the frame does not walk (its sprites come from a
  // batch) or walks again, in registration order.
  void SetScanned(Renderable* r, bool scanned);
  // The batch of a sorting layer (0..31), made on first use.
  SpriteBatch& BatchFor(int layer);
  void AddCamera(CameraSource* c);
  void RemoveCamera(CameraSource* c);
  std::size_t RenderableCount() const { return liveRenderables_; }

  // Clears colour and depth of a render texture to a colour.
  void ClearRenderTexture(const RenderTexture& target, const Color& value);
  // Reads the screen back and writes a PNG; false (and a log line) when the
  // backend has no pixels or the file cannot be written.
  bool SaveScreenshot(const std::string& path);

  // Writes a PNG of the screen right after the next engine-driven frame.
  void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

  // Draw calls issued by the last frame.
  std::size_t LastFrameDrawCalls() const { return lastDrawCalls_; }

 private:
  bool frameDrawing_ = true;
  Renderer();
  ~Renderer();
  void PrepareBatches();
  void Compact();
  void OnEngineRender();
  void OnEngineShutdown();

  std::unique_ptr<RenderBackend> backend_;
  bool backendChosen_ = false;  // set by hand, or the engine hook's GL pick
  bool autoGl_ = false;
  std::string screenshotPath_;
  Vec2 screen_{540, 960};
  Vec2 window_{540, 960};
  // The frame's offscreen texture while a frame draws through one.
  std::shared_ptr<RenderTexture> screenTarget_;
  bool inFrame_ = false;
  std::vector<Renderable*> renderables_;  // the walked ones, by serial; null = removed
  std::size_t holes_ = 0;
  std::size_t liveRenderables_ = 0;  // registered, walked or not
  std::uint64_t nextSerial_ = 0;
  std::array<std::unique_ptr<SpriteBatch>, 32> batches_;
  std::vector<CameraSource*> cameras_;
  std::vector<std::pair<int, std::function<void(Renderer&)>>> postPasses_;
  int nextPostPass_ = 0;
  RenderList frameList_;
  std::size_t drawCalls_ = 0, lastDrawCalls_ = 0;
};

}  // namespace eng
