#pragma once
// What a graphics backend must do: run a camera's pass (clear, then the
// list's batches), clear a render texture, and read pixels back.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math_types.h"
#include "engine/render/camera_view.h"
#include "engine/render/render_list.h"
#include "engine/render/texture.h"

namespace eng {

struct RenderPass {
  std::string cameraName;
  const RenderTexture* target = nullptr;  // null: the screen
  IntRect viewport;
  bool clearColor = false;
  bool clearDepth = false;
  Color clearValue = Color::Black();
  Mat4 viewProjection{1.0f};
  const RenderList* list = nullptr;  // already built
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;

  virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
  virtual void Execute(const RenderPass& pass) = 0;
  virtual void EndFrame() = 0;

  // Clears a render texture (null: the screen) outside any camera pass.
  virtual void ClearTarget(const RenderTexture* target, bool color, bool depth, const Color& value) = 0;
  // RGBA rows, bottom row first. False when the backend has no pixels.
  virtual bool ReadPixels(const RenderTexture* target, std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace eng
