#pragma once
// UI graphics: things a canvas draws and pointer rays can hit.
//
// A graphic's colour is its own; the renderer tint (what a button's colour
// transition or a cross-fade drives) is separate, and the two multiply when
// drawn, together with the canvas-group alpha above the graphic.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/render/mesh.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_mesh.h"

namespace eng {

class Canvas;
class CameraView;
class Material;
class Sprite;
class SpriteSheet;
class Texture;

// Collects a graphic's geometry in its own local space, split by texture.
class UIMeshBuilder {
 public:
  struct Piece {
    std::shared_ptr<Texture> texture;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
  };

  // Keeps the pieces' storage for the next graphic.
  void Clear() { used_ = 0; }
  // Multiplied into every colour added (tint and group alpha).
  void SetColorMultiplier(const Color& c) { multiplier_ = c; }
  // Corners bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const std::shared_ptr<Texture>& texture, const Vec2 pos[4], const Vec2 uv[4], const Color colors[4]);
  void AddRect(const std::shared_ptr<Texture>& texture, const Rect& r, Vec2 uvMin, Vec2 uvMax, const Color& c);
  std::span<const Piece> Pieces() const { return {pieces_.data(), used_}; }
  std::size_t QuadCount() const;

 private:
  Piece& PieceFor(const std::shared_ptr<Texture>& texture);
  std::vector<Piece> pieces_;
  std::size_t used_ = 0;
  Color multiplier_ = Color::White();
};

// What a graphic's geometry is built from. While it stays the same the UI
// pass draws the geometry it built before instead of building it again.
struct UIMeshInputs {
  std::shared_ptr<const void> source;  // sprite, texture or font (held, so its address is not reused)
  Rect rect;
  Vec2 pivot{0.0f};
  Color color;
  Color multiplier;
  float values[4] = {0, 0, 0, 0};
  std::uint64_t version = 0;
  bool operator==(const UIMeshInputs&) const = default;
};

// Components on a graphic's object (or above it) that can refuse a pointer
// hit at a given point.
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, const CameraView* eventCamera) = 0;
};

class Graphic : public Behaviour {
 public:
  Graphic();
  ~Graphic() override;

  const Color& GetColor() const { return color_; }
  virtual void SetColor(const Color& c) { color_ = c; }

  bool raycastTarget = true;

  // Null: the default sprite material.
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }

  // The renderer tint; setting it stops a running cross-fade.
  Color GetRendererColor() const { return tint_; }
  void SetRendererColor(const Color& c);
  // Fades the tint to the target; useAlpha false keeps the current alpha,
  // useRgb false keeps the current colour. A zero duration sets it at once.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool IsCrossFading() const { return fading_; }

  RectTransform* GetRectTransform() const;
  Canvas* GetCanvas() const;

  // Draw index within its sorting canvas in the last UI pass, -1 when it
  // was not drawn (inactive, disabled, outside any canvas).
  int Depth() const { return drawnIn_ == passCount_ ? depth_ : -1; }
  // The root canvas it was drawn under in the last UI pass, or null.
  Canvas* DrawRoot() const;

  // Whether a pointer at the screen point hits this graphic: inside its
  // rectangle, and every raycast filter and canvas group above agrees.
  virtual bool Raycast(Vec2 screenPoint, const CameraView* eventCamera);

  // Fills the builder with this graphic's geometry (colour multiplier set).
  virtual void PopulateMesh(UIMeshBuilder& builder) = 0;

  // Fills in everything PopulateMesh reads (but the multiplier), or gives
  // false to be built every frame. Only the exact engine types describe
  // theirs: a derived graphic may draw from anything.
  virtual bool DescribeMeshInputs(UIMeshInputs& inputs);

  // Size the graphic would have with nothing stretching it.
  virtual Vec2 PreferredSize() { return GetRectTransform() ? GetRectTransform()->GetRect().Size() : Vec2(0); }

  // The geometry the last UI pass drew, one mesh per texture run (tests).
  std::span<const std::shared_ptr<Mesh>> BuiltMeshes() const { return {built_.meshes.data(), built_.used}; }

  // Advances the cross-fade (the UI pass calls it once per frame).
  void TickFade(float scaledDelta, float unscaledDelta);

  // Template fields: color, raycastTarget.
  static void Describe(FieldList<Graphic>& f);

 protected:
  void OnDisable() override;

 private:
  friend class UIPass;
  Color color_ = Color::White();
  Color tint_ = Color::White();
  std::shared_ptr<Material> material_;
  // cross-fade
  bool fading_ = false;
  bool fadeUnscaled_ = false;
  Color fadeFrom_, fadeTo_;
  float fadeTime_ = 0, fadeDuration_ = 0;
  // last UI pass
  int depth_ = -1;
  // The collection it was last drawn in. Stamps instead of resetting the
  // last pass's graphics, which may have been destroyed since.
  std::uint64_t drawnIn_ = 0;
  static inline std::uint64_t passCount_ = 0;
  Ref<Canvas> drawRoot_;  // root canvas of the last UI pass
  // The geometry the UI pass built last, one mesh per texture run; shared
  // so a graphic destroyed before the frame is drawn leaves it alive.
  struct Built {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Texture>> textures;
    std::size_t used = 0;
    UIMeshInputs inputs;
    bool valid = false;
  };
  Built built_;
};

// An invisible graphic that still catches pointer hits (full-screen masks,
// touch areas).
class RaycastGraphic : public Graphic {
 public:
  void PopulateMesh(UIMeshBuilder&) override {}
};

// A sprite in its rectangle, whole (Simple) or cut to a fraction along x
// (Filled, horizontal, from the left or the right).
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillOrigin { Left, Right };

  void SetSprite(std::shared_ptr<Sprite> s);
  const std::shared_ptr<Sprite>& GetSprite() const;
  // Shown in place of the sprite while set (sprite-swap transitions).
  void SetOverrideSprite(std::shared_ptr<Sprite> s) { override_ = std::move(s); }
  const std::shared_ptr<Sprite>& GetOverrideSprite() const { return override_; }
  const std::shared_ptr<Sprite>& ActiveSprite() const { return override_ ? override_ : GetSprite(); }
  Type type = Type::Simple;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  // The sprite's size in canvas units (zero without a sprite).
  Vec2 NativeSize() const;
  // Sizes the rectangle to the sprite's native size.
  void SetNativeSize();

  void PopulateMesh(UIMeshBuilder& builder) override;
  bool DescribeMeshInputs(UIMeshInputs& inputs) override;
  Vec2 PreferredSize() override;

  // Template fields: the Graphic's, sprite (a picture path) or sheet and
  // spriteName, type, fillOrigin, fillAmount, preserveAspect.
  static void Describe(FieldList<Image>& f);

 private:
  void EnsureAuthored() const;
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Sprite> override_;
  ResourceRef<Sprite> spriteRef_;
  ResourceRef<SpriteSheet> sheetRef_;
  std::string spriteName_;
};

// A whole texture (or a part of it by uvRect) in the rectangle.
class RawImage : public Graphic {
 public:
  void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  Rect uvRect{0, 0, 1, 1};
  void PopulateMesh(UIMeshBuilder& builder) override;
  bool DescribeMeshInputs(UIMeshInputs& inputs) override;
  // Template fields: the Graphic's, texture (a picture path), uvRect.
  static void Describe(FieldList<RawImage>& f);

 private:
  std::shared_ptr<Texture> texture_;
  ResourceRef<Texture> textureRef_;
};

// A label laid out in its rectangle, rasterised at the canvas scale. The
// graphic colour is the text colour (rich-text colours override it); the
// mesh accepts modifiers and tells listeners when its vertices go dirty.
class Text : public Graphic {
 public:
  Text();

  void SetText(std::string text) {
    EnsureAuthored();
    mesh_.SetText(std::move(text));
  }
  const std::string& GetText() const {
    EnsureAuthored();
    return mesh_.Text();
  }
  void SetColor(const Color& c) override;

  void SetFont(std::shared_ptr<Font> font) {
    EnsureAuthored();
    mesh_.SetFont(std::move(font));
  }
  void SetFontSize(float size) {
    EnsureAuthored();
    mesh_.SetFontSize(size);
  }
  void SetFontStyle(FontStyle style) {
    EnsureAuthored();
    mesh_.SetFontStyle(style);
  }
  void SetAlignment(TextAnchor a) {
    EnsureAuthored();
    mesh_.SetAlignment(a);
  }
  void SetLineSpacing(float s) {
    EnsureAuthored();
    mesh_.SetLineSpacing(s);
  }
  void SetRichText(bool on) {
    EnsureAuthored();
    mesh_.SetRichText(on);
  }
  void SetHorizontalOverflow(HorizontalWrapMode m) {
    EnsureAuthored();
    mesh_.SetHorizontalOverflow(m);
  }
  void SetVerticalOverflow(VerticalWrapMode m) {
    EnsureAuthored();
    mesh_.SetVerticalOverflow(m);
  }
  const TextSettings& Settings() const {
    EnsureAuthored();
    return mesh_.Settings();
  }

  // The mesh, for modifiers and the vertices-dirty event.
  TextMesh& Mesh() {
    EnsureAuthored();
    return mesh_;
  }
  // Lays out for the current rectangle and canvas scale and returns it.
  const TextLayout& Layout();

  void PopulateMesh(UIMeshBuilder& builder) override;
  bool DescribeMeshInputs(UIMeshInputs& inputs) override;
  Vec2 PreferredSize() override;

  // Template fields: the Graphic's, text, font (a font path), fontSize,
  // fontStyle, alignment, lineSpacing, richText, horizontalOverflow,
  // verticalOverflow.
  static void Describe(FieldList<Text>& f);

 protected:
  void Awake() override { EnsureAuthored(); }

 private:
  void SyncRect();
  // Template fields wait here until first use; a setter called before then wins.
  void EnsureAuthored() const;
  TextMesh mesh_;
  std::optional<std::string> aText_;
  ResourceRef<Font> aFont_;
  std::optional<float> aFontSize_, aLineSpacing_;
  std::optional<FontStyle> aFontStyle_;
  std::optional<TextAnchor> aAlignment_;
  std::optional<bool> aRichText_;
  std::optional<HorizontalWrapMode> aHorizontal_;
  std::optional<VerticalWrapMode> aVertical_;
};

}  // namespace eng
