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
  keys_.push_back({(layer << 56) | (order << 24) | (mat << 12) | tex, std::uint32_t(refs_.size()), ref.firstVertex});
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
  const std::uint32_t rgba = d.color == Color::White() ? 0xFFFFFFFFu : PackColor(d.color);
  const auto first = std::uint32_t(staged_.size());
  staged_.resize(first + 4);
  Vertex* v = staged_.data() + first;
  const Vec3 p0 = c3 + c0 * mn.x + c1 * mn.y;
  const Vec3 ex = c0 * (mx.x - mn.x), ey = c1 * (mx.y - mn.y);
  const Vec3 p1 = p0 + ex, p2 = p1 + ey, p3 = p0 + ey;
  v[0] = {p0.x, p0.y, p0.z, uv0.x, uv0.y, rgba};
  v[1] = {p1.x, p1.y, p1.z, uv1.x, uv0.y, rgba};
  v[2] = {p2.x, p2.y, p2.z, uv1.x, uv1.y, rgba};
  v[3] = {p3.x, p3.y, p3.z, uv0.x, uv1.y, rgba};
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

namespace {

// Stable LSD radix sort of [first, first + n) on key bytes [lo, hi), a byte
// at a time; a byte every key shares costs no move. The result ends in
// first (scratch is the same size).
template <typename K>
void RadixSort(K* first, K* scratch, std::size_t n, int lo, int hi) {
  if (n < 2) return;
  K* src = first;
  K* dst = scratch;
  for (int d = lo; d < hi; ++d) {
    const int shift = d * 8;
    std::uint32_t count[256] = {};
    for (std::size_t i = 0; i < n; ++i) ++count[(src[i].key >> shift) & 0xFFu];
    if (count[(src[0].key >> shift) & 0xFFu] == n) continue;
    std::uint32_t sum = 0;
    for (std::uint32_t& c : count) {
      const std::uint32_t here = c;
      c = sum;
      sum += here;
    }
    for (std::size_t i = 0; i < n; ++i) dst[count[(src[i].key >> shift) & 0xFFu]++] = src[i];
    std::swap(src, dst);
  }
  if (src != first) std::copy_n(src, n, first);
}

template <typename K>
bool KeysSorted(const K* k, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    if (k[i].key < k[i - 1].key) return false;
  }
  return true;
}

}  // namespace

void RenderList::SortKeys() {
  const std::size_t n = keys_.size();
  if (KeysSorted(keys_.data(), n)) return;
  scratch_.resize(n);
  // Objects mostly arrive in draw order within their layer (orders are handed
  // out as they spawn), so split by layer, stably, and sort only the layers
  // that need it.
  std::uint32_t start[33] = {};
  for (const Key& k : keys_) ++start[(k.key >> 56) + 1];
  for (int b = 0; b < 32; ++b) start[b + 1] += start[b];
  std::uint32_t next[32];
  std::copy_n(start, 32, next);
  for (const Key& k : keys_) scratch_[next[k.key >> 56]++] = k;
  keys_.swap(scratch_);
  for (int b = 0; b < 32; ++b) {
    Key* run = keys_.data() + start[b];
    const std::size_t len = start[b + 1] - start[b];
    if (!KeysSorted(run, len)) RadixSort(run, scratch_.data(), len, 0, 7);
  }
}

void RenderList::Build() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();

  SortKeys();

  vertices_.resize(staged_.size());
  indices_.resize(indexTotal_);
  Vertex* out = vertices_.data();
  std::uint32_t* idx = indices_.data();
  DrawBatch* cur = nullptr;
  const std::size_t n = keys_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Items come out of the sort scattered over the staging buffer: ask for
    // the ones a little ahead while copying this one.
    if (i + 16 < n) {
      __builtin_prefetch(&refs_[keys_[i + 16].ref]);
      __builtin_prefetch(staged_.data() + keys_[i + 16].vertex);
      __builtin_prefetch(staged_.data() + keys_[i + 16].vertex + 2);
    }
    const Key& k = keys_[i];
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
