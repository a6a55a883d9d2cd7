#include "engine/render/render_list.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Round half up; NaN reads as 0.
std::uint32_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return std::uint32_t(v * 255.0f + 0.5f);
}

// The texture a draw binds as "_MainTex": the property block wins, then the
// sprite's own texture, then the material's.
const Texture* MainTextureOf(const Material* m, const MaterialPropertyBlock* props, const Texture* spriteTexture) {
  if (props) {
    if (const ShaderValue* v = props->Values().Find(ShaderProperty::MainTex())) {
      if (auto* t = std::get_if<std::shared_ptr<Texture>>(v)) return t->get();
    }
  }
  if (spriteTexture) return spriteTexture;
  if (const ShaderValue* v = m->Values().Find(ShaderProperty::MainTex())) {
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(v)) return t->get();
  }
  return nullptr;
}

bool SameProperties(const MaterialPropertyBlock* a, const MaterialPropertyBlock* b) {
  if (a == b) return true;
  const bool aEmpty = !a || a->IsEmpty(), bEmpty = !b || b->IsEmpty();
  if (aEmpty || bEmpty) return aEmpty && bEmpty;
  return *a == *b;
}

}  // namespace

std::uint32_t PackColor(const Color& c) {
  return ToByte(c.r) | (ToByte(c.g) << 8) | (ToByte(c.b) << 16) | (ToByte(c.a) << 24);
}

const Material* RenderList::DefaultSpriteMaterial() {
  static const Material material(Shader::Find("Sprites/Default"), "Sprites-Default");
  return &material;
}

void RenderList::Clear() {
  refs_.clear();
  keys_.clear();
  staged_.clear();
  meshIndices_.clear();
  indexTotal_ = 0;
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void RenderList::Reserve(std::size_t sprites, std::size_t meshes) {
  refs_.reserve(sprites + meshes);
  keys_.reserve(sprites + meshes);
  staged_.reserve(sprites * 4);
  vertices_.reserve(sprites * 4);
  indices_.reserve(sprites * 6);
}

void RenderList::Push(const Ref& ref) {
  // 5 bits of layer, 32 of order, 12 each of material and texture id. Ids
  // past 4095 may share a slot; that only changes how equal-order items
  // group, never what draws with what (batches compare the pointers).
  const std::uint64_t layer = std::uint64_t(std::uint32_t(ref.layer) & 31u);
  const std::uint64_t order = std::uint64_t(std::uint32_t(ref.order) ^ 0x80000000u);
  const std::uint64_t mat = ref.material->Id() & 0xFFFu;
  const std::uint64_t tex = ref.texture ? (ref.texture->Id() & 0xFFFu) : 0u;
  indexTotal_ += ref.indexCount;
  keys_.push_back({(layer << 56) | (order << 24) | (mat << 12) | tex, std::uint32_t(refs_.size())});
  refs_.push_back(ref);
}

void RenderList::AddSprite(const SpriteDraw& d) {
  if (!d.sprite) return;
  const Material* m = d.material ? d.material : DefaultSpriteMaterial();
  if (!m->GetShader()) return;
  if (d.layer < 0 || d.layer > 31) {
    Log::Warn("RenderList: sorting layer index {0} out of range; sprite {1} dropped", d.layer, d.sprite->Name());
    return;
  }
  const Sprite& s = *d.sprite;
  Vec2 mn = s.LocalMin(), mx = s.LocalMax();
  // Flips mirror about the pivot, keeping each corner's uv.
  if (d.flipX) {
    mn.x = -mn.x;
    mx.x = -mx.x;
  }
  if (d.flipY) {
    mn.y = -mn.y;
    mx.y = -mx.y;
  }
  const Vec2 uv0 = s.UvMin(), uv1 = s.UvMax();
  const Vec3 c0(d.world[0]), c1(d.world[1]), c3(d.world[3]);
  const std::uint32_t rgba = PackColor(d.color);
  const auto first = std::uint32_t(staged_.size());
  auto put = [&](float x, float y, float u, float v) {
    const Vec3 p = c3 + c0 * x + c1 * y;
    staged_.push_back({p.x, p.y, p.z, u, v, rgba});
  };
  put(mn.x, mn.y, uv0.x, uv0.y);
  put(mx.x, mn.y, uv1.x, uv0.y);
  put(mx.x, mx.y, uv1.x, uv1.y);
  put(mn.x, mx.y, uv0.x, uv1.y);
  Push({m, MainTextureOf(m, d.properties, s.GetTexture().get()), d.properties, first, 4, 0, 6, d.layer, d.order, false});
}

void RenderList::AddMesh(const MeshDraw& d) {
  if (!d.mesh || d.mesh->triangles.empty() || !d.mesh->IsValid()) return;
  const Material* m = d.material ? d.material : DefaultSpriteMaterial();
  if (!m->GetShader()) return;
  if (d.layer < 0 || d.layer > 31) {
    Log::Warn("RenderList: sorting layer index {0} out of range; mesh {1} dropped", d.layer, d.mesh->Name());
    return;
  }
  const Mesh& mesh = *d.mesh;
  const auto first = std::uint32_t(staged_.size());
  const bool hasUv = mesh.uv.size() == mesh.vertices.size();
  const bool hasColor = mesh.colors.size() == mesh.vertices.size();
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec4 p = d.world * Vec4(mesh.vertices[i], 1.0f);
    const Vec2 uv = hasUv ? mesh.uv[i] : Vec2(0);
    staged_.push_back({p.x, p.y, p.z, uv.x, uv.y, hasColor ? PackColor(mesh.colors[i]) : 0xFFFFFFFFu});
  }
  const auto firstIndex = std::uint32_t(meshIndices_.size());
  meshIndices_.insert(meshIndices_.end(), mesh.triangles.begin(), mesh.triangles.end());
  Push({m, MainTextureOf(m, d.properties, nullptr), d.properties, first, std::uint32_t(mesh.vertices.size()), firstIndex,
        std::uint32_t(mesh.triangles.size()), d.layer, d.order, true});
}

void RenderList::Build() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();

  // Stable LSD radix sort on the 64-bit key, a byte at a time; bytes that
  // every key shares cost one counting pass and no move.
  scratch_.resize(keys_.size());
  for (int shift = 0; shift < 64; shift += 8) {
    std::uint32_t count[257] = {};
    for (const Key& k : keys_) ++count[((k.key >> shift) & 0xFFu) + 1];
    bool oneBucket = false;
    for (int b = 1; b <= 256; ++b) {
      if (count[b] == keys_.size()) oneBucket = true;
    }
    if (oneBucket) continue;
    for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (const Key& k : keys_) scratch_[count[(k.key >> shift) & 0xFFu]++] = k;
    keys_.swap(scratch_);
  }

  vertices_.resize(staged_.size());
  indices_.resize(indexTotal_);
  Vertex* out = vertices_.data();
  std::uint32_t* idx = indices_.data();
  DrawBatch* cur = nullptr;
  for (const Key& k : keys_) {
    const Ref& r = refs_[k.ref];
    if (!cur || cur->material != r.material || cur->texture != r.texture ||
        !SameProperties(cur->properties, r.properties)) {
      batches_.push_back({});
      cur = &batches_.back();
      cur->material = r.material;
      cur->texture = r.texture;
      cur->properties = (r.properties && !r.properties->IsEmpty()) ? r.properties : nullptr;
      cur->firstLayer = r.layer;
      cur->firstOrder = r.order;
      cur->firstIndex = std::uint32_t(idx - indices_.data());
    }
    const auto base = std::uint32_t(out - vertices_.data());
    const Vertex* src = staged_.data() + r.firstVertex;
    if (r.isMesh) {
      std::copy_n(src, r.vertexCount, out);
      for (std::uint32_t i = 0; i < r.indexCount; ++i) idx[i] = base + meshIndices_[r.firstIndex + i];
    } else {
      std::memcpy(static_cast<void*>(out), src, 4 * sizeof(Vertex));
      idx[0] = base;
      idx[1] = base + 1;
      idx[2] = base + 2;
      idx[3] = base + 2;
      idx[4] = base + 3;
      idx[5] = base;
    }
    out += r.vertexCount;
    idx += r.indexCount;
    cur->lastLayer = r.layer;
    cur->lastOrder = r.order;
    cur->vertexCount += r.vertexCount;
    cur->indexCount += r.indexCount;
    cur->itemCount += 1;
  }
}

}  // namespace eng
