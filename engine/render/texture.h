#pragma once
// CPU-side textures and render textures. Pixel rows are stored bottom row
// first (row 0 is the bottom of the picture), RGBA8, which is what OpenGL
// uploads and reads back; PNG files are flipped on the way in and out.

#include "engine/math_types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// The GPU side of a texture, owned by the texture and made by a backend.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

class Texture {
 public:
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Null and an error line when the file is missing or not a readable PNG.
  static std::shared_ptr<Texture> LoadPng(const std::string& path);
  static std::shared_ptr<Texture> LoadPngFromMemory(std::span<const std::uint8_t> bytes, const std::string& name);

  const std::string& Name() const { return name_; }
  std::uint32_t Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Vec2 TexelSize() const { return {1.0f / float(width_), 1.0f / float(height_)}; }

  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Writable pixels; the next draw uploads them again.
  std::vector<std::uint8_t>& MutablePixels() {
    ++version_;
    return pixels_;
  }
  // Bottom-left origin; out-of-range reads give clear black.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // Bumped by every change a backend must re-upload.
  std::uint32_t Version() const { return version_; }

  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode f) {
    filter_ = f;
    ++version_;
  }
  WrapMode Wrap() const { return wrap_; }
  void SetWrap(WrapMode w) {
    wrap_ = w;
    ++version_;
  }

  virtual bool IsRenderTarget() const { return false; }

  // Writes the pixels as a PNG through a temporary file, so a crash never
  // leaves half a file in place of the old one.
  bool SavePng(const std::string& path) const;

  GpuResource* Gpu() const { return gpu_.get(); }
  void SetGpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

 protected:
  std::string name_;
  std::uint32_t id_;
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::uint32_t version_ = 1;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
  mutable std::unique_ptr<GpuResource> gpu_;
};

// A texture that cameras draw into. Its contents live on the GPU; Pixels()
// stays empty (the null backend never fills it).
class RenderTexture : public Texture {
 public:
  RenderTexture(std::string name, int width, int height, int depthBits = 24);
  bool IsRenderTarget() const override { return true; }
  int DepthBits() const { return depthBits_; }

 private:
  int depthBits_;
};

// Shared by the PNG writers: rows given bottom first, flipped into the file.
bool WritePngFile(const std::string& path, int width, int height, std::span<const std::uint8_t> rgbaBottomUp);

}  // namespace eng
