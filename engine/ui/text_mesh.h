#pragma once
// A label's text, settings and the quads built from them. The quads are
// rebuilt lazily when anything changed; modifiers (effects that move or
// recolour characters) run over them on every rebuild, and `onVerticesDirty`
// tells listeners that the mesh needs rebuilding. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui/text_layout.h"

namespace eng {

class TextMesh {
 public:
  // Receives the freshly laid-out quads (one per visible character) and
  // may move or recolour them; it should not change the text while running.
  using Modifier = std::function<void(std::vector<TextQuad>& quads, const TextLayout& layout)>;
  using ModifierId = std::uint64_t;

  TextMesh() = default;
  explicit TextMesh(TextSettings settings) : settings_(std::move(settings)) {}
  TextMesh(const TextMesh&) = delete;
  TextMesh& operator=(const TextMesh&) = delete;

  // Setting the value a field already holds changes nothing.
  void SetText(std::string text);
  const std::string& Text() const { return text_; }

  const TextSettings& Settings() const { return settings_; }
  void SetSettings(const TextSettings& settings);
  void SetFont(std::shared_ptr<Font> font);
  void SetFontSize(float size);
  void SetFontStyle(FontStyle style);
  void SetColor(const Color& color);
  void SetAlignment(TextAnchor alignment);
  void SetLineSpacing(float spacing);
  void SetRichText(bool on);
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  void SetVerticalOverflow(VerticalWrapMode mode);
  void SetRect(const Rect& rect);
  void SetPixelsPerUnit(float ppu);
  void SetMaxVisibleCharacters(int count);

  // Marks the quads for rebuilding (re-running the modifiers on the same
  // layout) and raises onVerticesDirty. Text and setting changes do the same.
  void SetVerticesDirty();
  // Also true when the font dropped its glyphs since the last layout.
  bool IsDirty() const;

  ModifierId AddModifier(Modifier modifier);
  void RemoveModifier(ModifierId id);

  // Rebuilds when dirty.
  const std::vector<TextQuad>& Quads();
  const TextLayout& Layout();
  // Counts rebuilds of the quads: a renderer re-uploads when it changed.
  std::uint64_t MeshVersion() const { return meshVersion_; }

  Event<> onVerticesDirty;

 private:
  template <typename T>
  void Change(T& field, const T& value, bool affectsLayout);
  void MarkDirty(bool layout);
  void Rebuild();

  std::string text_;
  TextSettings settings_;
  TextLayout layout_;
  std::vector<TextQuad> quads_;
  struct Entry {
    ModifierId id;
    Modifier fn;
  };
  std::vector<Entry> modifiers_;
  ModifierId nextModifier_ = 0;
  std::uint64_t fontGeneration_ = 0;  // of the font at the last layout
  bool layoutDirty_ = true;
  bool verticesDirty_ = true;
  bool notifying_ = false;
  bool rebuilding_ = false;
  std::uint64_t meshVersion_ = 0;
};

}  // namespace eng
