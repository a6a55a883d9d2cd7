#pragma once
// A backend that draws nothing and writes down what it was asked to draw,
// for tests that check draw order and batching without a GPU.

#include <string>
#include <vector>

#include "engine/render/backend.h"

namespace eng {

class NullBackend : public RenderBackend {
 public:
  struct DrawCall {
    std::string camera;
    std::string target;  // "" for the screen
    int firstLayer, lastLayer;
    int firstOrder, lastOrder;
    std::string material;
    std::string shader;
    std::string texture;  // "" when none
    std::uint32_t vertexCount, indexCount, itemCount;
  };
  struct Clear {
    std::string target;
    bool color, depth;
    Color value;
  };

  const char* Name() const override { return "null"; }
  void BeginFrame(int screenWidth, int screenHeight) override;
  void Execute(const RenderPass& pass) override;
  void EndFrame() override { ++frames_; }
  void ClearTarget(const RenderTexture* target, bool color, bool depth, const Color& value) override;
  bool ReadPixels(const RenderTexture*, std::vector<std::uint8_t>&, int&, int&) override { return false; }

  // Everything recorded since the last BeginFrame.
  const std::vector<DrawCall>& Draws() const { return draws_; }
  const std::vector<Clear>& Clears() const { return clears_; }
  const std::vector<std::string>& Passes() const { return passes_; }
  int Frames() const { return frames_; }

 private:
  std::vector<DrawCall> draws_;
  std::vector<Clear> clears_;
  std::vector<std::string> passes_;
  int frames_ = 0;
};

}  // namespace eng
