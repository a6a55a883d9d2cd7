// Template fields of the UI components and their registration by name, so
// panels and menus can come from data.

#include "engine/log.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_pass.h"

namespace eng {

// The strings here and in the other Describe functions are the keys a template or scene uses, so
// renaming one breaks data that names it, while the member behind it can be renamed freely.
void RectTransform::Describe(FieldList<RectTransform>& f) {
  f.Add("anchorMin", &RectTransform::aAnchorMin_)
      .Add("anchorMax", &RectTransform::aAnchorMax_)
      .Add("pivot", &RectTransform::aPivot_)
      .Add("sizeDelta", &RectTransform::aSizeDelta_)
      .Add("anchoredPosition", &RectTransform::aAnchored_);
}

// "sortingLayer" fills the name string and not the public sortingLayer value; Canvas::Awake
// resolves the name and then empties it.
void Canvas::Describe(FieldList<Canvas>& f) {
  f.Add("renderMode", &Canvas::renderMode_)
      .Add("worldCamera", &Canvas::worldCamera_)
      .Add("planeDistance", &Canvas::planeDistance)
      .Add("overrideSorting", &Canvas::overrideSorting)
      .Add("sortingOrder", &Canvas::sortingOrder)
      .Add("sortingLayer", &Canvas::sortingLayerName_)
      .Add("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

void CanvasScaler::Describe(FieldList<CanvasScaler>& f) {
  f.Add("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Add("referenceResolution", &CanvasScaler::referenceResolution)
      .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Add("scaleFactor", &CanvasScaler::scaleFactor)
      .Add("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit);
}

void CanvasGroup::Describe(FieldList<CanvasGroup>& f) {
  f.Add("alpha", &CanvasGroup::alpha)
      .Add("interactable", &CanvasGroup::interactable)
      .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Image, RawImage and Text pull these two fields in through Base<Graphic>, so a field added here
// becomes available to all three.
void Graphic::Describe(FieldList<Graphic>& f) {
  f.Add("color", &Graphic::color_).Add("raycastTarget", &Graphic::raycastTarget);
}

// "sprite", "sheet" and "spriteName" only store references and a name. EnsureAuthored turns them
// into sprite_ at first use, and a non-empty spriteName wins over "sprite".
void Image::Describe(FieldList<Image>& f) {
  f.Base<Graphic>()
      .Add("sprite", &Image::spriteRef_)
      .Add("sheet", &Image::sheetRef_)
      .Add("spriteName", &Image::spriteName_)
      .Add("type", &Image::type)
      .Add("fillOrigin", &Image::fillOrigin)
      .Add("fillAmount", &Image::fillAmount)
      .Add("preserveAspect", &Image::preserveAspect);
}

void RawImage::Describe(FieldList<RawImage>& f) {
  f.Base<Graphic>().Add("texture", &RawImage::textureRef_).Add("uvRect", &RawImage::uvRect);
}

// Apart from the Graphic base, the fields go into holders that can be empty, which lets
// EnsureAuthored apply just the values the template gave and leave the mesh's own settings for the
// rest.
void Text::Describe(FieldList<Text>& f) {
  f.Base<Graphic>()
      .Add("text", &Text::aText_)
      .Add("font", &Text::aFont_)
      .Add("fontSize", &Text::aFontSize_)
      .Add("fontStyle", &Text::aFontStyle_)
      .Add("alignment", &Text::aAlignment_)
      .Add("lineSpacing", &Text::aLineSpacing_)
      .Add("richText", &Text::aRichText_)
      .Add("horizontalOverflow", &Text::aHorizontal_)
      .Add("verticalOverflow", &Text::aVertical_);
}

// Navigation is not among the types RegisterUIComponentTypes registers; Selectable exposes a
// member of that name as a field of its own.
void Navigation::Describe(FieldList<Navigation>& f) {
  f.Add("mode", &Navigation::mode)
      .Add("selectOnUp", &Navigation::selectOnUp)
      .Add("selectOnDown", &Navigation::selectOnDown)
      .Add("selectOnLeft", &Navigation::selectOnLeft)
      .Add("selectOnRight", &Navigation::selectOnRight);
}

void Selectable::Describe(FieldList<Selectable>& f) {
  f.Add("interactable", &Selectable::interactable_)
      .Add("transition", &Selectable::transition)
      .Add("colors", &Selectable::colors)
      .Add("navigation", &Selectable::navigation)
      .Add("targetGraphic", &Selectable::targetGraphic_);
}

// Button adds no fields of its own, but still needs this function so that the Selectable ones are
// found under it.
void Button::Describe(FieldList<Button>& f) { f.Base<Selectable>(); }

// "text" is held in aText_ until Awake, which applies it after the text component's rich text is
// switched off.
void InputField::Describe(FieldList<InputField>& f) {
  f.Base<Selectable>()
      .Add("textComponent", &InputField::textComponent_)
      .Add("placeholder", &InputField::placeholder_)
      .Add("text", &InputField::aText_)
      .Add("characterLimit", &InputField::characterLimit_);
}

void EventSystem::Describe(FieldList<EventSystem>& f) {
  f.Add("firstSelected", &EventSystem::firstSelected_)
      .Add("sendNavigationEvents", &EventSystem::sendNavigationEvents)
      .Add("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

void GraphicRaycaster::Describe(FieldList<GraphicRaycaster>& f) {
  f.Add("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

void StandaloneInputModule::Describe(FieldList<StandaloneInputModule>& f) {
  f.Add("horizontalAxis", &StandaloneInputModule::horizontalAxis)
      .Add("verticalAxis", &StandaloneInputModule::verticalAxis)
      .Add("submitButton", &StandaloneInputModule::submitButton)
      .Add("cancelButton", &StandaloneInputModule::cancelButton)
      .Add("inputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond)
      .Add("repeatDelay", &StandaloneInputModule::repeatDelay)
      .Add("forceModuleActive", &StandaloneInputModule::forceModuleActive);
}

void VerticalLayoutGroup::Describe(FieldList<VerticalLayoutGroup>& f) {
  f.Add("padding", &VerticalLayoutGroup::padding)
      .Add("spacing", &VerticalLayoutGroup::spacing)
      .Add("childAlignment", &VerticalLayoutGroup::childAlignment)
      .Add("childControlWidth", &VerticalLayoutGroup::childControlWidth)
      .Add("fitHeightToChildren", &VerticalLayoutGroup::fitHeightToChildren);
}

// ---- template fields waiting for first use ----

void Image::EnsureAuthored() const {
  // Nothing is pending once the reference and the name are both empty, which makes repeated calls
  // cheap. A sheet without a sprite name does not count as pending.
  if (spriteRef_.Empty() && spriteName_.empty()) return;
  // The getter is const but has to store the resolved sprite, hence the cast.
  auto* self = const_cast<Image*>(this);
  std::shared_ptr<Sprite> s;
  if (!spriteName_.empty()) {
    auto sheet = sheetRef_.Get();
    // A sheet that did not load and a name the sheet lacks both end as null and share the one
    // error below.
    s = sheet ? sheet->Find(spriteName_) : nullptr;
    if (!s) Log::Error("Image: no sprite \"{0}\" in \"{1}\"", spriteName_, sheetRef_.Path());
  } else {
    s = spriteRef_.Get();
  }
  // The references are dropped even when the lookup failed, so a bad name is logged once and not
  // on every GetSprite call.
  self->spriteRef_ = {};
  self->sheetRef_ = {};
  self->spriteName_.clear();
  // On failure the sprite set earlier, if there is one, stays in place.
  if (s) self->sprite_ = std::move(s);
}

// The pending template sprite has to be used up first. Otherwise the next GetSprite would resolve
// it and overwrite the sprite given here.
void Image::SetSprite(std::shared_ptr<Sprite> s) {
  EnsureAuthored();
  sprite_ = std::move(s);
}

// The first call may resolve the template's sprite. The result refers to the member itself, so a
// later SetSprite changes what the caller sees; copy the pointer to keep the old sprite.
const std::shared_ptr<Sprite>& Image::GetSprite() const {
  EnsureAuthored();
  return sprite_;
}

// Moves the values a template left in the holders onto the text mesh, once. A holder that is empty
// leaves the matching mesh setting alone, so a template with just a font size of 20 changes the
// size, takes the colour, and touches nothing else.
void Text::EnsureAuthored() const {
  if (!aText_ && aFont_.Empty() && !aFontSize_ && !aLineSpacing_ && !aFontStyle_ && !aAlignment_ && !aRichText_ &&
      !aHorizontal_ && !aVertical_)
    return;
  auto* self = const_cast<Text*>(this);
  TextMesh& m = self->mesh_;
  if (!aFont_.Empty()) {
    // A font that does not resolve is skipped and the mesh keeps the one it has; the reference is
    // cleared below either way, so there is no second try.
    if (auto font = aFont_.Get()) m.SetFont(font);
  }
  if (aFontSize_) m.SetFontSize(*aFontSize_);
  if (aFontStyle_) m.SetFontStyle(*aFontStyle_);
  if (aAlignment_) m.SetAlignment(*aAlignment_);
  if (aLineSpacing_) m.SetLineSpacing(*aLineSpacing_);
  if (aRichText_) m.SetRichText(*aRichText_);
  if (aHorizontal_) m.SetHorizontalOverflow(*aHorizontal_);
  if (aVertical_) m.SetVerticalOverflow(*aVertical_);
  // The text is copied out because the holder is reset before the text is applied.
  const std::optional<std::string> text = aText_;
  // All holders are emptied before GetColor and SetText run, so if either led back into this
  // function it would return at the first test.
  self->aText_.reset();
  self->aFont_ = {};
  self->aFontSize_.reset();
  self->aFontStyle_.reset();
  self->aAlignment_.reset();
  self->aLineSpacing_.reset();
  self->aRichText_.reset();
  self->aHorizontal_.reset();
  self->aVertical_.reset();
  // The template's colour went to the graphic; the text mesh takes it too.
  m.SetColor(GetColor());
  // The text goes in last, when font, size, style and overflow are already on the mesh.
  if (text) m.SetText(*text);
}

void InputField::Awake() {
  Selectable::Awake();
  // With rich text off, tags in the entered text are shown as typed and not read as formatting.
  if (Text* t = textComponent_.Get()) t->SetRichText(false);
  if (aText_) {
    // Copied and reset before use, so the template's text is applied a single time.
    const std::string text = *aText_;
    aText_.reset();
    SetTextWithoutNotify(text);
  }
  // Runs with or without template text, so that an empty field gets its label brought up to date
  // as well.
  RefreshLabel();
}

void Canvas::Awake() {
  // The first canvas to wake plugs the UI pass in; later canvases find it installed already.
  UIPass::EnsureInstalled();
  // An empty name means the template gave none, or it was resolved before, and sortingLayer keeps
  // its value.
  if (!sortingLayerName_.empty()) {
    sortingLayer = SortingLayers::Resolve(sortingLayerName_);
    sortingLayerName_.clear();
  }
}

// A new UI component needs a line here as well as a Describe function, or data cannot create it by
// class name. Later calls return at once.
void RegisterUIComponentTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // RectTransform has its own macro because it takes the place of an object's transform and is not
  // added beside it.
  ENG_REGISTER_TRANSFORM(RectTransform);
  ENG_REGISTER_COMPONENT(Canvas);
  ENG_REGISTER_COMPONENT(CanvasScaler);
  ENG_REGISTER_COMPONENT(CanvasGroup);
  ENG_REGISTER_COMPONENT(GraphicRaycaster);
  ENG_REGISTER_COMPONENT(Image);
  ENG_REGISTER_COMPONENT(RawImage);
  ENG_REGISTER_COMPONENT(Text);
  ENG_REGISTER_COMPONENT(RaycastGraphic);
  ENG_REGISTER_COMPONENT(Selectable);
  ENG_REGISTER_COMPONENT(Button);
  ENG_REGISTER_COMPONENT(InputField);
  ENG_REGISTER_COMPONENT(EventSystem);
  ENG_REGISTER_COMPONENT(StandaloneInputModule);
  ENG_REGISTER_COMPONENT(VerticalLayoutGroup);
}

}  // namespace eng
