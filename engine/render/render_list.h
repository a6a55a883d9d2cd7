#pragma once
// One camera's worth of draws for one frame: sprite quads and dynamic meshes
// sorted by (sorting layer, order, material, texture), ties kept in the order
// they were added, and merged into as few draw calls as the sort allows.
//
// The list holds plain pointers to sprites, meshes, materials and property
// blocks: they must outlive the frame that draws them.

#include <cstdint>
#include <vector>

#include "engine/math_types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteBatch;

struct Vertex {
  // Left uninitialised on purpose: the batcher resizes its stream every frame
  // and writes every vertex itself.
  Vertex() {}
  Vertex(float x_, float y_, float z_, float u_, float v_, std::uint32_t rgba_)
      : x(x_), y(y_), z(z_), u(u_), v(v_), rgba(rgba_) {}
  float x, y, z;
  float u, v;
  std::uint32_t rgba;  // bytes r, g, b, a in memory order
};
static_assert(sizeof(Vertex) == 24);

struct SpriteDraw {
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  const Material* material = nullptr;  // null: RenderList::DefaultSpriteMaterial()
  const MaterialPropertyBlock* properties = nullptr;
  int layer = 0;  // SortingLayers index
  int order = 0;
  Mat4 world{1.0f};
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // null: RenderList::DefaultSpriteMaterial()
  const MaterialPropertyBlock* properties = nullptr;
  int layer = 0;
  int order = 0;
  Mat4 world{1.0f};
};

// One draw call: a run of sorted items that share material, texture and
// property values.
struct DrawBatch {
  const Material* material = nullptr;
  const Texture* texture = nullptr;  // what "_MainTex" binds to; null = white
  const MaterialPropertyBlock* properties = nullptr;
  int firstLayer = 0;
  int lastLayer = 0;
  int firstOrder = 0;
  int lastOrder = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t itemCount = 0;
};

class RenderList {
 public:
  // "Sprites/Default" material shared by renderers that set none.
  static const Material* DefaultSpriteMaterial();

  void Clear();
  void Reserve(std::size_t sprites, std::size_t meshes = 0);
  // Items without a sprite, a valid mesh, or a material whose shader exists
  // are dropped here.
  void AddSprite(const SpriteDraw& draw);
  void AddMesh(const MeshDraw& draw);
  // The registration number of whoever adds the next items: items that sort
  // equal to a batch's go by it (the renderer sets it as it submits).
  void SetSubmitSerial(std::uint64_t serial) { serial_ = serial; }
  // A batch's sprites on the mask's object layers, already in order; the
  // batch must stay unchanged until Build. One batch per sorting layer.
  void AddBatch(const SpriteBatch& batch, std::uint32_t cullingMask);

  // A sprite's local corners after flips.
  static void FlippedCorners(const Sprite& s, bool flipX, bool flipY, Vec2& mn, Vec2& mx);
  // The sort key: layer, order, then material and texture ids.
  static std::uint64_t SortKey(int layer, int order, const Material* material, const Texture* texture);
  // The texture a draw binds as "_MainTex": the property block wins, then the
  // sprite's own texture, then the material's.
  static const Texture* MainTextureOf(const Material* m, const MaterialPropertyBlock* props,
                                      const Texture* spriteTexture);

  // Sorts, writes the vertex stream and cuts it into batches. The streams
  // below are what the last Build wrote (Clear drops only the batches).
  void Build();

  std::size_t ItemCount() const { return refs_.size(); }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  const std::vector<DrawBatch>& Batches() const { return batches_; }

 private:
  // Per item: what it draws with and where its vertices wait. Sprites and
  // meshes are turned into world-space vertices as they are added, so Build
  // only sorts and copies.
  struct Ref {
    const Material* material;
    const Texture* texture;
    const MaterialPropertyBlock* properties;
    std::uint32_t firstVertex, vertexCount;
    std::uint32_t firstIndex, indexCount;  // into meshIndices_; sprites use the quad pattern
    std::int32_t layer, order;
    bool isMesh;
    std::uint64_t serial;
  };
  struct Run {
    const SpriteBatch* batch;
    std::uint32_t mask;
  };
  class Writer;
  struct Key {
    std::uint64_t key;     // layer, biased order, material id, texture id
    std::uint32_t ref;     // submission number
    std::uint32_t vertex;  // its first staged vertex, for prefetching
  };

  void Push(const Ref& ref);
  void SortKeys();

  std::vector<Ref> refs_;
  std::vector<Key> keys_, scratch_;
  std::vector<Vertex> staged_;
  std::vector<std::uint32_t> meshIndices_;
  std::size_t indexTotal_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::size_t patternQuads_ = 0;  // leading quads of indices_ known to hold the quad pattern
  std::vector<DrawBatch> batches_;
  std::vector<Run> runs_;
  std::uint64_t serial_ = 0;
};

std::uint32_t PackColor(const Color& c);

}  // namespace eng
