/*
 * Keeps a label's quads up to date lazily: setters store a value, raise dirty flags and notify
 * listeners, and the work waits until Quads() or Layout() is called. One flag asks for a new text
 * layout, the other just for a fresh copy of the laid-out quads with the modifiers run over it.
 * The font's generation is compared as well, since a change there raises no event.
 */
#include "engine/ui/text_mesh.h"

namespace eng {

void TextMesh::MarkDirty(bool layout) {
  if (rebuilding_) return;  // a modifier touching the mesh must not loop
  // Combined with the old value so that a vertices-only mark cannot cancel a layout that is still
  // pending.
  layoutDirty_ = layoutDirty_ || layout;
  verticesDirty_ = true;
  // A listener that changes the text from inside the callback only marks
  // the mesh again; it is not called a second time for its own change.
  if (notifying_) return;
  notifying_ = true;
  onVerticesDirty.Invoke();
  notifying_ = false;
}

template <typename T>
void TextMesh::Change(T& field, const T& value, bool affectsLayout) {
  if (field == value) return;
  field = value;
  MarkDirty(affectsLayout);
}

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  MarkDirty(true);
}

void TextMesh::SetSettings(const TextSettings& settings) {
  // Nothing is compared here, so equal settings also ask for a new layout.
  settings_ = settings;
  MarkDirty(true);
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
  if (font == settings_.font) return;
  settings_.font = std::move(font);
  MarkDirty(true);
}

void TextMesh::SetFontSize(float size) { Change(settings_.fontSize, size, true); }
void TextMesh::SetFontStyle(FontStyle style) { Change(settings_.fontStyle, style, true); }
// Colour sits in the vertices only, but they come from the layout pass.
void TextMesh::SetColor(const Color& color) { Change(settings_.color, color, true); }
void TextMesh::SetAlignment(TextAnchor alignment) { Change(settings_.alignment, alignment, true); }
void TextMesh::SetLineSpacing(float spacing) { Change(settings_.lineSpacing, spacing, true); }
void TextMesh::SetRichText(bool on) { Change(settings_.richText, on, true); }
void TextMesh::SetHorizontalOverflow(HorizontalWrapMode mode) { Change(settings_.horizontalOverflow, mode, true); }
void TextMesh::SetVerticalOverflow(VerticalWrapMode mode) { Change(settings_.verticalOverflow, mode, true); }
void TextMesh::SetRect(const Rect& rect) { Change(settings_.rect, rect, true); }
void TextMesh::SetPixelsPerUnit(float ppu) { Change(settings_.pixelsPerUnit, ppu, true); }
void TextMesh::SetMaxVisibleCharacters(int count) {
  // All negative counts are stored as -1, so going from -1 to -5 is no change.
  Change(settings_.maxVisibleCharacters, count < 0 ? -1 : count, true);
}

void TextMesh::SetVerticesDirty() { MarkDirty(false); }

TextMesh::ModifierId TextMesh::AddModifier(Modifier modifier) {
  // Ids start at 1 and are not reused after a removal.
  ModifierId id = ++nextModifier_;
  modifiers_.push_back({id, std::move(modifier)});
  MarkDirty(false);
  return id;
}

void TextMesh::RemoveModifier(ModifierId id) {
  for (auto it = modifiers_.begin(); it != modifiers_.end(); ++it) {
    if (it->id == id) {
      modifiers_.erase(it);
      MarkDirty(false);
      // Erasing invalidates the iterator, so the loop must end here. An unknown id leaves the mesh
      // unmarked.
      return;
    }
  }
}

bool TextMesh::IsDirty() const {
  if (layoutDirty_ || verticesDirty_) return true;
  return settings_.font && settings_.font->Generation() != fontGeneration_;
}

void TextMesh::Rebuild() {
  rebuilding_ = true;
  if (settings_.font && settings_.font->Generation() != fontGeneration_) layoutDirty_ = true;
  if (layoutDirty_) {
    layout_ = LayoutText(text_, settings_);
    // Records which generation the layout belongs to. Generations of different fonts are never
    // mixed up, because SetFont asks for a layout itself.
    fontGeneration_ = settings_.font ? settings_.font->Generation() : 0;
  }
  // Modifiers work on a copy and start from untouched positions on each rebuild. If they edited
  // the layout's own quads, an effect that lifts characters by 2 would have lifted them by 4 after
  // a second vertices-only rebuild.
  quads_ = layout_.quads;
  // Copy: a modifier may remove itself (or another) while it runs.
  auto modifiers = modifiers_;
  for (auto& m : modifiers) m.fn(quads_, layout_);
  layoutDirty_ = verticesDirty_ = false;
  ++meshVersion_;
  rebuilding_ = false;
}

const std::vector<TextQuad>& TextMesh::Quads() {
  if (IsDirty()) Rebuild();
  return quads_;
}

const TextLayout& TextMesh::Layout() {
  // The quads inside the returned layout are those from before the modifiers ran.
  if (IsDirty()) Rebuild();
  return layout_;
}

}  // namespace eng
