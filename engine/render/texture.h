#pragma once
// CPU-side textures and render textures. Pixel rows are stored bottom row
// first (row 0 is the bottom of the picture), RGBA8, which is what OpenGL
// uploads and reads back; PNG files are flipped on the way in and out.
//
// An image read from a file drops its CPU copy once a backend has uploaded
// it: the GPU holds the picture, and a copy on each side doubled the memory
// of every art file. A texture that is read or rewritten on the CPU says so
// with KeepPixels() (or PixelUse::Keep at load); a read of a dropped copy
// logs once and gives clear pixels. Textures made in code keep theirs.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math_types.h"

namespace eng {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };
// Whether an image keeps its CPU pixels after the first upload.
enum class PixelUse { DropAfterUpload, Keep };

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
  // A texture that drops its pixels re-reads its file when a new backend
  // must upload it again (or KeepPixels() is asked late).
  static std::shared_ptr<Texture> LoadPng(const std::string& path, PixelUse use = PixelUse::DropAfterUpload);
  // Without a file to read again the pixels are kept.
  static std::shared_ptr<Texture> LoadPngFromMemory(std::span<const std::uint8_t> bytes, const std::string& name,
                                                    const std::string& file = {},
                                                    PixelUse use = PixelUse::DropAfterUpload);

  const std::string& Name() const { return name_; }
  std::uint32_t Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Vec2 TexelSize() const { return {1.0f / float(width_), 1.0f / float(height_)}; }

  // Empty for a render texture, and (with one log line) for a dropped copy.
  const std::vector<std::uint8_t>& Pixels() const;
  // Writable pixels; the next draw uploads them again. Keeps them from then on.
  std::vector<std::uint8_t>& MutablePixels();
  // Pins the CPU copy for readers; a copy already dropped is read again from
  // its file. False when there is none to be had.
  bool KeepPixels();
  bool KeepsPixels() const { return keep_; }
  bool PixelsDropped() const { return dropped_; }
  // Every alpha is 255; known after the copy is dropped too.
  bool IsOpaque() const;
  // Bottom-left origin; out-of-range reads give clear black.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // Bumped by every change a backend must apply again (pixels, filter, wrap).
  std::uint32_t Version() const { return version_; }
  // Bumped only when the pixels change.
  std::uint32_t PixelVersion() const { return pixelVersion_; }

  // Backend side. The pixels to upload (null for none, as for a render
  // texture); a dropped copy is read again from its file, for a backend that
  // never had it. Uploaded() then drops the copy unless it is kept.
  const std::vector<std::uint8_t>* PixelsForUpload() const;
  void Uploaded() const;
  // For a texture nothing draws for a while (a hidden screen): lets the GPU
  // copy go, and the CPU copy too when its file gives it again, so the next
  // draw uploads it afresh. A render texture (its picture lives on the GPU
  // alone) and one with no way to be made again keep both. True when
  // something went.
  bool Evict() const;

  FilterMode Filter() const { return filter_; }
  // Setting what is already set changes nothing (a shared sheet texture is
  // set again from a loader thread).
  void SetFilter(FilterMode f) {
    if (filter_ == f) return;
    filter_ = f;
    ++version_;
  }
  WrapMode Wrap() const { return wrap_; }
  void SetWrap(WrapMode w) {
    if (wrap_ == w) return;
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
  mutable std::vector<std::uint8_t> pixels_;
  std::uint32_t version_ = 1;
  std::uint32_t pixelVersion_ = 1;
  // Made in code unless a loader says otherwise: those keep their pixels.
  bool keep_ = true;
  mutable bool dropped_ = false;
  mutable bool droppedReadLogged_ = false;
  mutable signed char opaque_ = -1;  // -1 not yet known
  std::string file_;                 // where a dropped copy can be read again
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
  mutable std::unique_ptr<GpuResource> gpu_;

 private:
  static std::shared_ptr<Texture> Decode(const std::uint8_t* data, std::size_t size, const std::string& name,
                                         const std::string& file, PixelUse use);
  bool Reread() const;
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
