/*
 * Turns UI elements into textured quads and decides whether a screen point hits them. PopulateMesh
 * of Image, RawImage and Text feeds UIMeshBuilder, which groups consecutive quads by texture,
 * while DescribeMeshInputs reports the values that mesh depends on. Fades work on a tint kept
 * apart from the graphic's own colour: CrossFadeColor starts one, TickFade advances it and
 * OnDisable finishes it. Text leaves layout to mesh_, which SyncRect has to bring up to date
 * before its layout or quads are read.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"

namespace eng {

// ---- UIMeshBuilder ----

UIMeshBuilder::Piece& UIMeshBuilder::PieceFor(const std::shared_ptr<Texture>& texture) {
  // Consecutive geometry on one texture shares a piece; a change of texture
  // starts a new one so draw order inside the graphic holds.
  if (used_ == 0 || pieces_[used_ - 1].texture != texture) {
    // pieces_ may hold more entries than used_ counts; leftovers are reused, and their cleared
    // vectors keep their memory. Growing pieces_ can move the entries, so a reference returned
    // earlier must not be kept across calls.
    if (used_ == pieces_.size()) pieces_.emplace_back();
    Piece& p = pieces_[used_++];
    p.texture = texture;
    p.vertices.clear();
    p.uv.clear();
    p.colors.clear();
    p.triangles.clear();
  }
  return pieces_[used_ - 1];
}

void UIMeshBuilder::AddQuad(const std::shared_ptr<Texture>& texture, const Vec2 pos[4], const Vec2 uv[4],
                            const Color colors[4]) {
  Piece& p = PieceFor(texture);
  // Indices are relative to the piece, not the whole mesh. The second quad of a piece has base 4
  // and gets the triangles 4,5,6 and 6,7,4.
  const auto base = std::uint32_t(p.vertices.size());
  for (int i = 0; i < 4; ++i) {
    p.vertices.emplace_back(pos[i].x, pos[i].y, 0.0f);
    p.uv.push_back(uv[i]);
    p.colors.push_back(colors[i] * multiplier_);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) p.triangles.push_back(base + i);
}

void UIMeshBuilder::AddRect(const std::shared_ptr<Texture>& texture, const Rect& r, Vec2 uvMin, Vec2 uvMax,
                            const Color& c) {
  // Corners run bottom-left, top-left, top-right, bottom-right; uv must follow the same order.
  const Vec2 pos[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  const Color col[4] = {c, c, c, c};
  AddQuad(texture, pos, uv, col);
}

std::size_t UIMeshBuilder::QuadCount() const {
  std::size_t n = 0;
  // Every four vertices make a quad, which holds because AddQuad adds them four at a time.
  for (const Piece& p : Pieces()) n += p.vertices.size() / 4;
  return n;
}

// ---- Graphic ----

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

// Finds the nearest enabled canvas, starting with the graphic's own object; disabled ones are
// passed over. Null when no ancestor has one.
Canvas* Graphic::GetCanvas() const {
  for (Transform* t = GetTransform(); t; t = t->GetParent())
    if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsEnabled()) return c;
  return nullptr;
}

Canvas* Graphic::DrawRoot() const { return drawRoot_.Get(); }

void Graphic::SetRendererColor(const Color& c) {
  // Stops a running fade, which would otherwise overwrite the tint at its next tick.
  fading_ = false;
  tint_ = c;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb) {
  if (!useAlpha && !useRgb) return;
  Color to = target;
  // Channels left out of the fade keep their present tint, so they interpolate between equal
  // values. With useRgb off, only the alpha of target counts.
  if (!useRgb) to = tint_.WithAlpha(target.a);
  if (!useAlpha) to.a = tint_.a;
  // An inactive graphic jumps straight to the target. The duration check also keeps TickFade from
  // dividing by zero.
  if (duration <= 0.0f || !IsActiveAndEnabled()) {
    SetRendererColor(to);
    return;
  }
  fading_ = true;
  fadeUnscaled_ = ignoreTimeScale;
  // Starts from the tint as it is now, so a fade that interrupts another continues without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = to;
  fadeTime_ = 0;
  fadeDuration_ = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::TickFade(float scaledDelta, float unscaledDelta) {
  if (!fading_) return;
  fadeTime_ += fadeUnscaled_ ? unscaledDelta : scaledDelta;
  // Clamped so a long frame cannot overshoot: 0.3 s into a 0.2 s fade gives 1, which lands on
  // fadeTo_ and ends the fade.
  const float t = std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f);
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1.0f) fading_ = false;
}

void Graphic::OnDisable() {
  // A fade does not run while the graphic is off; it lands where it was going.
  if (fading_) SetRendererColor(fadeTo_);
}

// The point must lie inside the rect, and then nothing on the way up the hierarchy may veto it.
// Enabled canvas groups that do not block raycasts and enabled filters that reject the point both
// do so.
bool Graphic::Raycast(Vec2 screenPoint, const CameraView* eventCamera) {
  RectTransform* rt = GetRectTransform();
  if (!rt || !rt->ContainsScreenPoint(screenPoint, eventCamera)) return false;
  bool checkGroups = true;
  for (Transform* t = GetTransform(); t; t = t->GetParent()) {
    GameObject* go = t->GetGameObject();
    bool stop = false;
    for (Component* c : go->Components()) {
      if (c->IsDestroying()) continue;
      // The walk ends at a canvas with its own sorting, but only after the remaining components of
      // that object have been checked too.
      if (auto* cv = dynamic_cast<Canvas*>(c); cv && cv->IsEnabled() && cv->overrideSorting) stop = true;
      if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
        if (!checkGroups || !g->IsEnabled()) continue;
        if (!g->blocksRaycasts) return false;
        // Silences groups met later in the walk; raycast filters further up are still asked.
        if (g->ignoreParentGroups) checkGroups = false;
        continue;
      }
      if (auto* f = dynamic_cast<RaycastFilter*>(c)) {
        auto* b = dynamic_cast<Behaviour*>(c);
        // A filter that is not a Behaviour has no enabled state and is always asked.
        if (b && !b->IsEnabled()) continue;
        if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
      }
    }
    if (stop) break;
  }
  return true;
}

// The base cannot know what a derived PopulateMesh reads, so it vouches for nothing.
bool Graphic::DescribeMeshInputs(UIMeshInputs&) { return false; }

// ---- Image ----

bool Image::DescribeMeshInputs(UIMeshInputs& in) {
  RectTransform* rt = GetRectTransform();
  // Exact type only: a class derived from Image may draw from values that are not listed here.
  if (typeid(*this) != typeid(Image) || !rt) return false;
  in.source = ActiveSprite();
  in.rect = rt->GetRect();
  in.pivot = rt->GetPivot();
  in.color = GetColor();
  // Both enums share one slot; the numbers stay distinct as long as fillOrigin is 0 or 1.
  in.values[0] = float(int(type) * 2 + int(fillOrigin));
  in.values[1] = fillAmount;
  in.values[2] = preserveAspect ? 1.0f : 0.0f;
  return true;
}

Vec2 Image::NativeSize() const {
  if (!sprite_) return Vec2(0);
  const Canvas* c = GetCanvas();
  // The factor comes from the root canvas, not the nearest one. A sprite Size() of 2 by 1 with
  // referencePixelsPerUnit 100 gives 200 by 100.
  const float ref = c ? const_cast<Canvas*>(c)->RootCanvas()->referencePixelsPerUnit : 1.0f;
  return sprite_->Size() * ref;
}

void Image::SetNativeSize() {
  RectTransform* rt = GetRectTransform();
  if (!rt || !sprite_) return;
  const Vec2 n = NativeSize();
  // Point anchors so the size delta is the size.
  rt->SetAnchorMax(rt->GetAnchorMin());
  rt->SetSizeDelta(n);
}

Vec2 Image::PreferredSize() { return sprite_ ? NativeSize() : Graphic::PreferredSize(); }

// Without a sprite, the rect is drawn with a null texture and the full 0 to 1 UV range. The aspect
// fit comes before the fill, so a filled image is cut from the fitted rect.
void Image::PopulateMesh(UIMeshBuilder& b) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  Rect r = rt->GetRect();
  Vec2 uv0{0, 0}, uv1{1, 1};
  std::shared_ptr<Texture> tex;
  if (const auto& sprite = ActiveSprite()) {
    tex = sprite->GetTexture();
    uv0 = sprite->UvMin();
    uv1 = sprite->UvMax();
    if (preserveAspect) {
      const Vec2 n = sprite->Size();
      if (n.x > 0 && n.y > 0 && r.width > 0 && r.height > 0) {
        // The smaller ratio fits the sprite inside the rect, and the pivot shares out the spare
        // room. A 50x50 sprite in a 200x100 rect gets s = 2 and size 100x100; with pivot x 0.5 it
        // moves right by 50.
        const float s = std::min(r.width / n.x, r.height / n.y);
        const Vec2 size = n * s;
        const Vec2 piv = rt->GetPivot();
        r = {r.x + (r.width - size.x) * piv.x, r.y + (r.height - size.y) * piv.y, size.x, size.y};
      }
    }
  }
  if (type == Type::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    // Rect and UVs shrink by the same fraction, so the picture is cropped rather than squeezed. At
    // fill 0.25, a 200-wide rect with UVs 0 to 1 keeps 50 pixels: u 0 to 0.25 from the left, or
    // 0.75 to 1 from the other side.
    const float w = r.width * f, du = (uv1.x - uv0.x) * f;
    if (fillOrigin == FillOrigin::Left) {
      r.width = w;
      uv1.x = uv0.x + du;
    } else {
      r.x = r.XMax() - w;
      r.width = w;
      uv0.x = uv1.x - du;
    }
  }
  b.AddRect(tex, r, uv0, uv1, GetColor());
}

// ---- RawImage ----

void RawImage::PopulateMesh(UIMeshBuilder& b) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  b.AddRect(texture_, rt->GetRect(), {uvRect.x, uvRect.y}, {uvRect.XMax(), uvRect.YMax()}, GetColor());
}

bool RawImage::DescribeMeshInputs(UIMeshInputs& in) {
  RectTransform* rt = GetRectTransform();
  if (typeid(*this) != typeid(RawImage) || !rt) return false;
  in.source = texture_;
  in.rect = rt->GetRect();
  in.color = GetColor();
  in.values[0] = uvRect.x;
  in.values[1] = uvRect.y;
  in.values[2] = uvRect.width;
  in.values[3] = uvRect.height;
  return true;
}

// ---- Text ----

bool Text::DescribeMeshInputs(UIMeshInputs& in) {
  if (typeid(*this) != typeid(Text)) return false;
  // The order matters: the rect, colour and scale go into mesh_ first, then Quads() lays out, and
  // only then does MeshVersion() reflect them all.
  SyncRect();
  const std::shared_ptr<Font>& font = mesh_.Settings().font;
  if (font) font->PageTexture(-1);  // brings glyphs others rasterised up to the textures
  mesh_.Quads();                    // lays out again when anything changed
  in.source = font;
  in.version = mesh_.MeshVersion();
  return true;
}

Text::Text() {
  TextSettings s;
  s.font = Font::Default();
  s.fontSize = 32;
  mesh_.SetSettings(s);
}

void Text::SetColor(const Color& c) {
  Graphic::SetColor(c);
  // The mesh keeps its own copy of the colour for its quads, so both have to be set.
  mesh_.SetColor(c);
}

void Text::SyncRect() {
  EnsureAuthored();
  // A colour written straight into the graphic (template data) reaches the mesh here.
  mesh_.SetColor(GetColor());
  if (RectTransform* rt = GetRectTransform()) mesh_.SetRect(rt->GetRect());
  float ppu = 1.0f;
  // The draw root is preferred; before one is set, the root of the nearest enabled canvas stands
  // in. With neither, the scale stays 1.
  Canvas* root = DrawRoot();
  if (!root)
    if (Canvas* c = GetCanvas()) root = c->RootCanvas();
  if (root) {
    if (root->GetRenderMode() == RenderMode::WorldSpace) {
      if (auto* sc = root->GetComponent<CanvasScaler>()) ppu = sc->dynamicPixelsPerUnit;
    } else {
      ppu = root->ScaleFactor();
    }
  }
  // Keeps the scale above zero even if a canvas or scaler reports 0.
  mesh_.SetPixelsPerUnit(std::max(ppu, 0.01f));
}

const TextLayout& Text::Layout() {
  SyncRect();
  return mesh_.Layout();
}

// Reads the size from a layout made with the current rect and scale, so calling it may lay the
// text out again.
Vec2 Text::PreferredSize() {
  const TextLayout& l = Layout();
  return {l.preferredWidth, l.preferredHeight};
}

void Text::PopulateMesh(UIMeshBuilder& b) {
  SyncRect();
  const Font* font = mesh_.Settings().font.get();
  if (!font) return;
  auto& f = const_cast<Font&>(*font);
  // No quad has page -1, so the first one always fetches its texture. After that, the lookup runs
  // only when the page changes.
  int page = -1;
  std::shared_ptr<Texture> tex;
  for (const TextQuad& q : mesh_.Quads()) {
    if (q.page != page) {
      page = q.page;
      tex = f.PageTexture(page);
    }
    // Quads come top-left, top-right, bottom-right, bottom-left.
    const Vec2 pos[4] = {q.v[3].position, q.v[0].position, q.v[1].position, q.v[2].position};
    // Positions, UVs and colours are all rotated by the same 3,0,1,2, giving the bottom-left first
    // order that AddRect also uses.
    const Vec2 uv[4] = {q.v[3].uv, q.v[0].uv, q.v[1].uv, q.v[2].uv};
    const Color col[4] = {q.v[3].color, q.v[0].color, q.v[1].color, q.v[2].color};
    b.AddQuad(tex, pos, uv, col);
  }
}

}  // namespace eng
