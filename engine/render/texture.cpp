/*
 * Turns PNG data into RGBA textures, manages how long their CPU pixels live, and writes pixels
 * back out as PNG. Both loaders go through Decode, which alone clears keep_ and records the file.
 * A backend then takes PixelsForUpload and calls Uploaded, which frees the vector and sets
 * dropped_; Reread reverses that from the file when pixels are needed again. Many of these methods
 * are const yet change the mutable pixel state, so a const texture is not an unchanging one.
 */
#include "engine/render/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log.h"
#include "engine/render/id_pool.h"

namespace eng {

namespace {

constexpr int kMaxTextureSize = 16384;

// Never destroyed: resources held by statics release their ids at exit.
IdPool& TextureIds() {
  static auto* pool = new IdPool;
  return *pool;
}

std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Swaps row y with row height - 1 - y: for height 5 that is 0 with 4 and 1 with 3, while row 2
// stays.
void FlipRows(std::vector<std::uint8_t>& px, int width, int height) {
  const std::size_t row = std::size_t(width) * 4;
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(px.begin() + std::ptrdiff_t(y * row), px.begin() + std::ptrdiff_t((y + 1) * row),
                     px.begin() + std::ptrdiff_t((height - 1 - y) * row));
  }
}

// Decoded rows, bottom first; empty (with a log line) on failure.
std::vector<std::uint8_t> DecodeRgba(const std::uint8_t* data, std::size_t size, const std::string& name, int& w,
                                     int& h) {
  // stb_image takes the length as an int, so a larger size would not survive the casts below.
  if (size > std::size_t(INT32_MAX)) {
    Log::Error("Texture: LoadPng(): file too large: {0}", name);
    return {};
  }
  int comp = 0;
  // A damaged or hostile header must not make us allocate gigabytes.
  if (stbi_info_from_memory(data, int(size), &w, &h, &comp) && (w > kMaxTextureSize || h > kMaxTextureSize)) {
    Log::Error("Texture: LoadPng(): {0} is {1}x{2}, larger than {3} pixels a side", name, w, h, kMaxTextureSize);
    return {};
  }
  // The final 4 asks for RGBA whatever the file holds, so the size sums below do not depend on
  // comp. A header that stbi_info rejected also ends up here and fails with a reason.
  stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
  if (!px) {
    Log::Error("Texture: LoadPng(): cannot decode {0}: {1}", name, stbi_failure_reason());
    return {};
  }
  std::vector<std::uint8_t> pixels(px, px + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(px);
  FlipRows(pixels, w, h);
  return pixels;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)),
      id_(TextureIds().Acquire()),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(std::move(rgba)) {
  // A render texture keeps no CPU copy; an image always has a full one.
  if (!pixels_.empty() && pixels_.size() != std::size_t(width_) * std::size_t(height_) * 4) {
    // A 4x4 image needs 64 bytes; any other non-empty size lands here and is replaced, so later
    // indexing by width_ and height_ stays in range.
    Log::Error("Texture: {0}: pixel buffer does not match {1}x{2}; filled with magenta", name_, width_, height_);
    pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
      pixels_[i] = 255;
      pixels_[i + 2] = 255;
      pixels_[i + 3] = 255;
    }
  }
}

Texture::~Texture() {
  // The GPU side goes first, so the id returns to the pool only once nothing made for this texture
  // remains.
  gpu_.reset();
  TextureIds().Release(id_);
}

std::shared_ptr<Texture> Texture::Decode(const std::uint8_t* data, std::size_t size, const std::string& name,
                                         const std::string& file, PixelUse use) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels = DecodeRgba(data, size, name, w, h);
  if (pixels.empty()) return nullptr;
  auto t = std::make_shared<Texture>(name, w, h, std::move(pixels));
  // Dropping needs a file to read again, so with an empty name keep_ stays true even if the caller
  // asked for DropAfterUpload.
  if (use == PixelUse::DropAfterUpload && !file.empty()) {
    t->keep_ = false;
    t->file_ = file;
  }
  return t;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, PixelUse use) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Texture: LoadPng(): cannot open {0}", path);
    return nullptr;
  }
  // The extra parentheses around the first iterator stop this line from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string(), path, use);
}

std::shared_ptr<Texture> Texture::LoadPngFromMemory(std::span<const std::uint8_t> bytes, const std::string& name,
                                                    const std::string& file, PixelUse use) {
  return Decode(bytes.data(), bytes.size(), name, file, use);
}

bool Texture::Reread() const {
  int w = 0, h = 0;
  std::vector<std::uint8_t> bytes = ReadFile(file_);
  std::vector<std::uint8_t> px =
      bytes.empty() ? std::vector<std::uint8_t>{} : DecodeRgba(bytes.data(), bytes.size(), name_, w, h);
  // A file that changed size is refused, since the dimensions are fixed at construction and pixel
  // offsets are computed from them. On failure dropped_ stays set, so a later call tries the file
  // again.
  if (px.empty() || w != width_ || h != height_) {
    Log::Error("Texture: {0}: its pixels were dropped after upload and {1} no longer gives them", name_, file_);
    return false;
  }
  pixels_ = std::move(px);
  dropped_ = false;
  return true;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
  if (dropped_ && !droppedReadLogged_) {
    droppedReadLogged_ = true;
    Log::Error("Texture: {0}: its pixels were dropped after upload; KeepPixels() before reading them", name_);
  }
  return pixels_;
}

std::vector<std::uint8_t>& Texture::MutablePixels() {
  if (dropped_) KeepPixels();
  keep_ = true;
  opaque_ = -1;
  // The versions rise when the reference is handed out, not when it is written to. A caller that
  // keeps it past an upload must call again to have new writes noticed.
  ++version_;
  ++pixelVersion_;
  return pixels_;
}

bool Texture::KeepPixels() {
  keep_ = true;
  return !dropped_ || Reread();
}

bool Texture::IsOpaque() const {
  if (opaque_ < 0) {
    // With no pixels and no earlier answer this returns false without caching it, so the question
    // stays open.
    if (pixels_.empty()) return false;
    opaque_ = 1;
    for (std::size_t i = 3; i < pixels_.size(); i += 4) {
      if (pixels_[i] != 255) {
        opaque_ = 0;
        break;
      }
    }
  }
  return opaque_ == 1;
}

const std::vector<std::uint8_t>* Texture::PixelsForUpload() const {
  if (dropped_ && !Reread()) return nullptr;
  return pixels_.empty() ? nullptr : &pixels_;
}

void Texture::Uploaded() const {
  if (keep_ || pixels_.empty()) return;
  // Caches the answer while the alpha bytes are still here to scan.
  IsOpaque();
  // Swapping with a temporary releases the memory; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(pixels_);
  dropped_ = true;
}

bool Texture::Evict() const {
  if (IsRenderTarget()) return false;
  const bool fromFile = !keep_ && !file_.empty();
  // With neither a file nor CPU pixels the GPU copy is the last one, so it stays. A kept texture
  // passes if it has pixels, and loses only its GPU side.
  if (!fromFile && pixels_.empty()) return false;
  bool freed = gpu_ != nullptr;
  gpu_.reset();
  if (fromFile && !pixels_.empty()) {
    IsOpaque();
    std::vector<std::uint8_t>().swap(pixels_);
    dropped_ = true;
    freed = true;
  }
  return freed;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const std::vector<std::uint8_t>& pixels = Pixels();
  if (pixels.empty()) return Color::Clear();
  const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // A dropped copy must come back before the emptiness test, or the write would be ignored. If it
  // cannot, the method returns without raising the versions.
  if (dropped_) KeepPixels();
  if (pixels_.empty()) return;
  std::uint8_t* p = &MutablePixels()[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

bool Texture::SavePng(const std::string& path) const {
  // Goes through Pixels() so that a dropped copy is logged; it is not read again here, and the
  // save fails.
  if (Pixels().empty()) {
    Log::Error("Texture: SavePng(): {0} has no CPU pixels", name_);
    return false;
  }
  return WritePngFile(path, width_, height_, pixels_);
}

bool WritePngFile(const std::string& path, int width, int height, std::span<const std::uint8_t> rgbaBottomUp) {
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < std::size_t(width) * std::size_t(height) * 4) {
    Log::Error("WritePngFile(): bad image {0}x{1} for {2}", width, height, path);
    return false;
  }
  std::vector<std::uint8_t> encoded;
  auto sink = [](void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // A negative stride walks the bottom-up rows from the top.
  const int stride = width * 4;
  // For a 2x3 image the stride is 8, so reading starts at byte 16 and steps back to 8, then 0.
  const std::uint8_t* lastRow = rgbaBottomUp.data() + std::size_t(height - 1) * std::size_t(stride);
  if (!stbi_write_png_to_func(sink, &encoded, width, height, 4, lastRow, -stride)) {
    Log::Error("WritePngFile(): encoding failed for {0}", path);
    return false;
  }
  std::error_code ec;
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::path tmp = target;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    out.flush();
    // Tested after the flush so that buffered write errors show; a failed open is caught here too.
    // The enclosing block closes the stream before the rename.
    if (!out) {
      Log::Error("WritePngFile(): cannot write {0}", tmp.string());
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    // Logged before the remove below, which overwrites ec.
    Log::Error("WritePngFile(): cannot replace {0}: {1}", path, ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

// The empty buffer passes the base constructor's size check, so no magenta fill happens.
RenderTexture::RenderTexture(std::string name, int width, int height, int depthBits)
    : Texture(std::move(name), width, height, {}), depthBits_(depthBits) {}

}  // namespace eng
