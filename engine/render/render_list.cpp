#include "engine/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/log.h"
#include "engine/render/sprite_batch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// Round half up; NaN reads as 0.
std::uint32_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return std::uint32_t(v * 255.0f + 0.5f);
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

const Texture* RenderList::MainTextureOf(const Material* m, const MaterialPropertyBlock* props,
                                         const Texture* spriteTexture) {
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

// 5 bits of layer, 32 of order, 12 each of material and texture id. Ids past
// 4095 may share a slot; that only changes how equal-order items group, never
// what draws with what (batches compare the pointers).
std::uint64_t RenderList::SortKey(int layer, int order, const Material* material, const Texture* texture) {
  const std::uint64_t l = std::uint64_t(std::uint32_t(layer) & 31u);
  const std::uint64_t o = std::uint64_t(std::uint32_t(order) ^ 0x80000000u);
  const std::uint64_t mat = material->Id() & 0xFFFu;
  const std::uint64_t tex = texture ? (texture->Id() & 0xFFFu) : 0u;
  return (l << 56) | (o << 24) | (mat << 12) | tex;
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
  // The streams keep their size: Build overwrites them, and growing a
  // cleared one would fill it with zeros first.
  batches_.clear();
  runs_.clear();
  serial_ = 0;
}

void RenderList::Reserve(std::size_t sprites, std::size_t meshes) {
  refs_.reserve(sprites + meshes);
  keys_.reserve(sprites + meshes);
  staged_.reserve(sprites * 4);
  vertices_.reserve(sprites * 4);
  indices_.reserve(sprites * 6);
}

// Flips mirror about the pivot, keeping each corner's uv.
void RenderList::FlippedCorners(const Sprite& s, bool flipX, bool flipY, Vec2& mn, Vec2& mx) {
  mn = s.LocalMin();
  mx = s.LocalMax();
  if (flipX) {
    mn.x = -mn.x;
    mx.x = -mx.x;
  }
  if (flipY) {
    mn.y = -mn.y;
    mx.y = -mx.y;
  }
}

void RenderList::Push(const Ref& ref) {
  indexTotal_ += ref.indexCount;
  keys_.push_back(
      {SortKey(ref.layer, ref.order, ref.material, ref.texture), std::uint32_t(refs_.size()), ref.firstVertex});
  refs_.push_back(ref);
  refs_.back().serial = serial_;
}

void RenderList::AddBatch(const SpriteBatch& batch, std::uint32_t cullingMask) {
  if (batch.Size() == 0) return;
  runs_.push_back({&batch, cullingMask});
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
  Vec2 mn, mx;
  FlippedCorners(s, d.flipX, d.flipY, mn, mx);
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
  Push({m, MainTextureOf(m, d.properties, s.GetTexture().get()), d.properties, first, 4, 0, 6, d.layer, d.order, false,
        0});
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
  Push({m, MainTextureOf(m, d.properties, nullptr), d.properties, first, std::uint32_t(mesh.vertices.size()),
        firstIndex, std::uint32_t(mesh.triangles.size()), d.layer, d.order, true, 0});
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

namespace {

using Lanes = SpriteBatch::Lanes;

#if defined(__SSE2__)
static_assert(offsetof(SpriteBatch::Quad, c0) == 0 && offsetof(SpriteBatch::Quad, c1) == 12 &&
              offsetof(SpriteBatch::Quad, c3) == 24 && offsetof(SpriteBatch::Quad, rgba) == 36);

// The quad's four vertices as six 16-byte stores. Each lane does the scalar
// path's operations in its order, so the results are the same bits; lane 3
// of the positions is never stored.
inline void WriteQuad(const SpriteBatch::Quad& q, const Lanes& s, Vertex* out) {
  const float* f = reinterpret_cast<const float*>(&q);
  const __m128 c0 = _mm_loadu_ps(f), c1 = _mm_loadu_ps(f + 3), c3rgba = _mm_loadu_ps(f + 6);
  // The colour's bits in lane 3 could read as a denormal and slow the adds.
  const __m128 c3 = _mm_and_ps(c3rgba, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0)));
  const __m128 p0 =
      _mm_add_ps(_mm_add_ps(c3, _mm_mul_ps(c0, _mm_load_ps(s.minX))), _mm_mul_ps(c1, _mm_load_ps(s.minY)));
  const __m128 ex = _mm_mul_ps(c0, _mm_load_ps(s.sizeX)), ey = _mm_mul_ps(c1, _mm_load_ps(s.sizeY));
  const __m128 p1 = _mm_add_ps(p0, ex), p2 = _mm_add_ps(p1, ey), p3 = _mm_add_ps(p0, ey);
  const __m128 u0 = _mm_load_ps(s.u0), u1 = _mm_load_ps(s.u1);
  const __m128 rgba = _mm_shuffle_ps(c3rgba, c3rgba, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128 vc = _mm_unpacklo_ps(_mm_load_ps(s.v0v1), rgba);  // v0, rgba, v1, rgba
  float* o = reinterpret_cast<float*>(out);
  _mm_storeu_ps(o + 0, _mm_shuffle_ps(p0, _mm_unpackhi_ps(p0, u0), _MM_SHUFFLE(1, 0, 1, 0)));
  _mm_storeu_ps(o + 4, _mm_movelh_ps(vc, p1));
  _mm_storeu_ps(o + 8, _mm_shuffle_ps(_mm_unpackhi_ps(p1, u1), vc, _MM_SHUFFLE(1, 0, 1, 0)));
  _mm_storeu_ps(o + 12, _mm_shuffle_ps(p2, _mm_unpackhi_ps(p2, u1), _MM_SHUFFLE(1, 0, 1, 0)));
  _mm_storeu_ps(o + 16, _mm_shuffle_ps(vc, p3, _MM_SHUFFLE(1, 0, 3, 2)));
  _mm_storeu_ps(o + 20, _mm_shuffle_ps(_mm_unpackhi_ps(p3, u0), vc, _MM_SHUFFLE(3, 2, 1, 0)));
}
#else
inline void WriteQuad(const SpriteBatch::Quad& q, const Lanes& s, Vertex* out) {
  const Vec3 p0 = q.c3 + q.c0 * s.minX[0] + q.c1 * s.minY[0];
  const Vec3 ex = q.c0 * s.sizeX[0], ey = q.c1 * s.sizeY[0];
  const Vec3 p1 = p0 + ex, p2 = p1 + ey, p3 = p0 + ey;
  const float u0 = s.u0[0], u1 = s.u1[0], v0 = s.v0v1[0], v1 = s.v0v1[1];
  out[0] = {p0.x, p0.y, p0.z, u0, v0, q.rgba};
  out[1] = {p1.x, p1.y, p1.z, u1, v0, q.rgba};
  out[2] = {p2.x, p2.y, p2.z, u1, v1, q.rgba};
  out[3] = {p3.x, p3.y, p3.z, u0, v1, q.rgba};
}
#endif

}  // namespace

// Writes sorted items and batch spans into the streams, cutting draw calls
// where material, texture or property values change.
class RenderList::Writer {
 public:
  explicit Writer(RenderList& list) : list_(list), out_(list.vertices_.data()), idx_(list.indices_.data()) {}

  void Item(const Ref& r) {
    if (Breaks(r.material, r.texture, r.properties)) Open(r.material, r.texture, r.properties, r.layer, r.order);
    const auto base = Base();
    const Vertex* src = list_.staged_.data() + r.firstVertex;
    if (r.isMesh) {
      std::copy_n(src, r.vertexCount, out_);
      for (std::uint32_t i = 0; i < r.indexCount; ++i) idx_[i] = base + list_.meshIndices_[r.firstIndex + i];
      if (r.indexCount) Unpatterned();
    } else {
      std::memcpy(static_cast<void*>(out_), src, 4 * sizeof(Vertex));
      if (!Patterned()) Unpatterned();
      QuadIndices(idx_, base);
    }
    out_ += r.vertexCount;
    idx_ += r.indexCount;
    cur_->lastLayer = r.layer;
    cur_->lastOrder = r.order;
    cur_->vertexCount += r.vertexCount;
    cur_->indexCount += r.indexCount;
    cur_->itemCount += 1;
  }

  // Records [from, to) of a batch, with the same vertex arithmetic as
  // AddSprite. The loop keeps its state in locals: stores through the
  // vertex pointer could otherwise alias it. Indices are written after it,
  // in bulk.
  void Span(const SpriteBatch& batch, std::uint32_t mask, std::size_t from, std::size_t to) {
    const SpriteBatch::Quad* quads = batch.Quads();
    const std::uint64_t* keys = batch.Keys();
    Vertex* out = out_;
    Vertex* spanStart = out_;
    std::uint32_t count = 0;  // quads not yet added to cur_
    auto flush = [&](std::size_t last) {
      SpanIndices(spanStart, out);
      spanStart = out;
      out_ = out;
      if (!cur_ || count == 0) return;
      cur_->vertexCount += 4 * count;
      cur_->indexCount += 6 * count;
      cur_->itemCount += count;
      cur_->lastLayer = batch.Layer();
      cur_->lastOrder = OrderOf(keys[last]);
      count = 0;
    };
    const Lanes* lanes = batch.StyleLanes();
    // Styles of the group last checked against the open draw call need no
    // check of their own.
    std::uint32_t group = ~0u;
    bool drawable = false;
    std::size_t last = from;
    for (std::size_t i = from; i < to; ++i) {
      const SpriteBatch::Quad& q = quads[i];
      if (q.flags || !((1u << q.renderLayer) & mask)) continue;
      const Lanes& l = lanes[q.style];
      if (l.group != group) {
        group = l.group;
        const SpriteBatch::Style& st = batch.StyleOf(q.style);
        drawable = st.material->GetShader() != nullptr;
        if (drawable && Breaks(st.material, st.texture, st.properties)) {
          flush(last);
          Open(st.material, st.texture, st.properties, batch.Layer(), OrderOf(keys[i]));
        }
      }
      if (!drawable) continue;
      WriteQuad(q, l, out);
      out += 4;
      ++count;
      last = i;
    }
    flush(last);
  }

  std::size_t VertexCount() const { return std::size_t(out_ - list_.vertices_.data()); }
  std::size_t IndexCount() const { return std::size_t(idx_ - list_.indices_.data()); }
  // How many leading quads of the index stream hold the plain quad pattern.
  std::size_t PatternedQuads() const { return std::min(unpatternedAt_, IndexCount()) / 6; }

 private:
  // Sprite quad q mostly sits at vertex 4q and index 6q, where its indices
  // are the same every frame: the stream keeps them from the last frame.
  bool Patterned() const {
    const std::size_t at = IndexCount();
    return at % 6 == 0 && VertexCount() == at / 6 * 4;
  }
  void Unpatterned() { unpatternedAt_ = std::min(unpatternedAt_, IndexCount()); }

  // The indices of the quads whose vertices went to [begin, end), the ones
  // the stream still holds from the last frame skipped.
  void SpanIndices(const Vertex* begin, const Vertex* end) {
    const auto quads = std::size_t(end - begin) / 4;
    if (quads == 0) return;
    std::uint32_t* idx = idx_;
    auto base = Base();
    std::size_t q = 0;
    if (Patterned()) {
      const std::size_t first = IndexCount() / 6;
      if (list_.patternQuads_ > first) q = std::min(quads, list_.patternQuads_ - first);
    } else {
      Unpatterned();
    }
    base += std::uint32_t(4 * q);
    for (; q < quads; ++q, base += 4) QuadIndices(idx + 6 * q, base);
    idx_ += 6 * quads;
  }
  static int OrderOf(std::uint64_t key) { return int(std::uint32_t(key >> 24) ^ 0x80000000u); }

  bool Breaks(const Material* m, const Texture* t, const MaterialPropertyBlock* p) const {
    return !cur_ || cur_->material != m || cur_->texture != t ||
           (cur_->properties != p && !SameProperties(cur_->properties, p));
  }
  void Open(const Material* m, const Texture* t, const MaterialPropertyBlock* p, int layer, int order) {
    list_.batches_.push_back({});
    cur_ = &list_.batches_.back();
    cur_->material = m;
    cur_->texture = t;
    cur_->properties = (p && !p->IsEmpty()) ? p : nullptr;
    cur_->firstLayer = layer;
    cur_->firstOrder = order;
    cur_->firstIndex = IndexCount();
  }
  std::uint32_t Base() const { return std::uint32_t(VertexCount()); }
  static void QuadIndices(std::uint32_t* idx, std::uint32_t base) {
    idx[0] = base;
    idx[1] = base + 1;
    idx[2] = base + 2;
    idx[3] = base + 2;
    idx[4] = base + 3;
    idx[5] = base;
  }

  RenderList& list_;
  Vertex* out_;
  std::uint32_t* idx_;
  DrawBatch* cur_ = nullptr;
  std::size_t unpatternedAt_ = SIZE_MAX;  // first index written off the pattern
};

void RenderList::Build() {
  batches_.clear();

  SortKeys();

  std::size_t vertexRoom = staged_.size(), indexRoom = indexTotal_;
  for (const Run& run : runs_) {
    vertexRoom += run.batch->Size() * 4;
    indexRoom += run.batch->Size() * 6;
  }
  // Batches draw in layer order, each among the items of its layer.
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.batch->Layer() < b.batch->Layer(); });
  vertices_.resize(vertexRoom);
  indices_.resize(indexRoom);
  Writer w(*this);
  const std::size_t n = keys_.size();
  std::size_t i = 0;
  auto item = [&] {
    // Items come out of the sort scattered over the staging buffer: ask for
    // the ones a little ahead while copying this one.
    if (i + 16 < n) {
      __builtin_prefetch(&refs_[keys_[i + 16].ref]);
      __builtin_prefetch(staged_.data() + keys_[i + 16].vertex);
      __builtin_prefetch(staged_.data() + keys_[i + 16].vertex + 2);
    }
    w.Item(refs_[keys_[i].ref]);
    ++i;
  };
  for (const Run& run : runs_) {
    const std::uint64_t layer = std::uint64_t(run.batch->Layer());
    while (i < n && (keys_[i].key >> 56) < layer) item();
    // Items of the batch's layer go where their key and serial fall.
    const std::uint64_t* keys = run.batch->Keys();
    const std::uint64_t* serials = run.batch->Serials();
    const std::size_t size = run.batch->Size();
    std::size_t from = 0;
    while (i < n && (keys_[i].key >> 56) == layer) {
      const std::uint64_t key = keys_[i].key, serial = refs_[keys_[i].ref].serial;
      std::size_t lo = from, hi = size;
      while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (keys[mid] < key || (keys[mid] == key && serials[mid] < serial))
          lo = mid + 1;
        else
          hi = mid;
      }
      if (lo > from) w.Span(*run.batch, run.mask, from, lo);
      from = lo;
      item();
    }
    if (from < size) w.Span(*run.batch, run.mask, from, size);
  }
  while (i < n) item();
  vertices_.resize(w.VertexCount());
  indices_.resize(w.IndexCount());
  patternQuads_ = w.PatternedQuads();
}

}  // namespace eng
