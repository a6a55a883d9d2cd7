#include "engine/render/render_list.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

std::uint32_t ToByte(float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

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
  sprites_.clear();
  meshes_.clear();
  refs_.clear();
  order_.clear();
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void RenderList::Reserve(std::size_t sprites, std::size_t meshes) {
  sprites_.reserve(sprites);
  meshes_.reserve(meshes);
  refs_.reserve(sprites + meshes);
  order_.reserve(sprites + meshes);
  vertices_.reserve(sprites * 4);
  indices_.reserve(sprites * 6);
}

void RenderList::Push(const Material* material, const Texture* texture, const MaterialPropertyBlock* props, int layer,
                      int order, std::uint32_t index, bool isMesh) {
  const std::uint32_t seq = std::uint32_t(refs_.size());
  refs_.push_back({material, texture, props, index, isMesh});
  Key k;
  k.hi = (std::uint64_t(std::uint32_t(layer) ^ 0x80000000u) << 32) | std::uint64_t(std::uint32_t(order) ^ 0x80000000u);
  const std::uint64_t mat = material->Id() & 0xFFFFu;
  const std::uint64_t tex = texture ? (texture->Id() & 0xFFFFu) : 0u;
  k.lo = (mat << 48) | (tex << 32) | seq;
  order_.push_back(k);
}

void RenderList::AddSprite(const SpriteDraw& draw) {
  if (!draw.sprite) return;
  const Material* m = draw.material ? draw.material : DefaultSpriteMaterial();
  if (!m->GetShader()) return;
  const auto idx = std::uint32_t(sprites_.size());
  sprites_.push_back(draw);
  sprites_.back().material = m;
  Push(m, MainTextureOf(m, draw.properties, draw.sprite->GetTexture().get()), draw.properties, draw.layer, draw.order, idx,
       false);
}

void RenderList::AddMesh(const MeshDraw& draw) {
  if (!draw.mesh || draw.mesh->triangles.empty() || !draw.mesh->IsValid()) return;
  const Material* m = draw.material ? draw.material : DefaultSpriteMaterial();
  if (!m->GetShader()) return;
  const auto idx = std::uint32_t(meshes_.size());
  meshes_.push_back(draw);
  meshes_.back().material = m;
  Push(m, MainTextureOf(m, draw.properties, nullptr), draw.properties, draw.layer, draw.order, idx, true);
}

void RenderList::EmitSprite(const SpriteDraw& d) {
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
  const auto base = std::uint32_t(vertices_.size());
  auto put = [&](float x, float y, float u, float v) {
    const Vec3 p = c3 + c0 * x + c1 * y;
    vertices_.push_back({p.x, p.y, p.z, u, v, rgba});
  };
  put(mn.x, mn.y, uv0.x, uv0.y);
  put(mx.x, mn.y, uv1.x, uv0.y);
  put(mx.x, mx.y, uv1.x, uv1.y);
  put(mn.x, mx.y, uv0.x, uv1.y);
  const std::uint32_t q[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
  indices_.insert(indices_.end(), q, q + 6);
}

void RenderList::EmitMesh(const MeshDraw& d) {
  const Mesh& m = *d.mesh;
  const auto base = std::uint32_t(vertices_.size());
  const bool hasUv = m.uv.size() == m.vertices.size();
  const bool hasColor = m.colors.size() == m.vertices.size();
  const std::uint32_t white = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    const Vec4 p = d.world * Vec4(m.vertices[i], 1.0f);
    const Vec2 uv = hasUv ? m.uv[i] : Vec2(0);
    vertices_.push_back({p.x, p.y, p.z, uv.x, uv.y, hasColor ? PackColor(m.colors[i]) : white});
  }
  for (std::uint32_t t : m.triangles) indices_.push_back(base + t);
}

void RenderList::Build() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  std::sort(order_.begin(), order_.end());

  DrawBatch* cur = nullptr;
  for (const Key& k : order_) {
    const Ref& r = refs_[std::uint32_t(k.lo)];
    const int layer = int(std::uint32_t(k.hi >> 32) ^ 0x80000000u);
    const int order = int(std::uint32_t(k.hi) ^ 0x80000000u);
    if (!cur || cur->material != r.material || cur->texture != r.texture ||
        !SameProperties(cur->properties, r.properties)) {
      batches_.push_back({});
      cur = &batches_.back();
      cur->material = r.material;
      cur->texture = r.texture;
      cur->properties = (r.properties && !r.properties->IsEmpty()) ? r.properties : nullptr;
      cur->firstLayer = layer;
      cur->firstOrder = order;
      cur->firstIndex = std::uint32_t(indices_.size());
    }
    const std::size_t v0 = vertices_.size(), i0 = indices_.size();
    if (r.isMesh) {
      EmitMesh(meshes_[r.index]);
    } else {
      EmitSprite(sprites_[r.index]);
    }
    cur->lastLayer = layer;
    cur->lastOrder = order;
    cur->vertexCount += std::uint32_t(vertices_.size() - v0);
    cur->indexCount += std::uint32_t(indices_.size() - i0);
    cur->itemCount += 1;
  }
}

}  // namespace eng
