#pragma once
// OpenGL 3.3 core backend (through libepoxy). Needs a current context when it
// is made and whenever it is used; the SDL platform's window provides one,
// and so does SDL's offscreen video driver through EGL and Mesa.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/backend.h"

namespace eng {

class Shader;

class GlBackend : public RenderBackend {
 public:
  GlBackend();
  ~GlBackend() override;

  // False when no GL 3.3 context is current.
  static bool ContextAvailable();

  const char* Name() const override { return "gl"; }
  void BeginFrame(int screenWidth, int screenHeight) override;
  void Execute(const RenderPass& pass) override;
  void EndFrame() override {}
  void ClearTarget(const RenderTexture* target, bool color, bool depth, const Color& value) override;
  bool ReadPixels(const RenderTexture* target, std::vector<std::uint8_t>& rgba, int& width, int& height) override;

 private:
  struct Uniform {
    int property;  // ShaderProperty id
    int location;
    unsigned type;
    int unit;  // texture unit for samplers, else -1
  };
  struct Program {
    unsigned id = 0;
    int viewProj = -1;
    std::vector<Uniform> uniforms;
    bool ok = false;
  };

  Program* GetProgram(const Shader& shader, std::uint32_t keywordMask);
  unsigned TextureName(const Texture* t);
  bool BindTarget(const RenderTexture* target, int& width, int& height);
  void DrawOne(const DrawBatch& b, const Mat4& viewProj);

  std::shared_ptr<bool> alive_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  unsigned white_ = 0;
  std::size_t vboSize_ = 0, iboSize_ = 0;
  int screenW_ = 0, screenH_ = 0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, Program> programs_;
  std::map<std::uint32_t, std::string> programShaderNames_;
};

}  // namespace eng
