/*
 * Fits UI layouts to the screen and keeps buttons, images, text and particle effects in step with
 * their state. DesignScaler and UIAdaptor both read the current screen size through Screen().
 * Several components look up what they act on once, in Awake, Start or at first use, and later
 * calls work on those stored references, checking them for null. SetSelected, SetEnable and
 * SetValue return early on an unchanged value.
 */
#include "windows/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "presentation/menu_widgets.h"

namespace qv {

// ---- DesignScaler ----

namespace {

eng::Vec2 Screen() { return eng::Renderer::Instance().ScreenSize(); }

eng::Color Times(const eng::Color& c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m}; }

}  // namespace

// Compares width/height: the design is 1080/1920 = 0.5625. A 1080 x 2400 screen has 0.45, so 100
// becomes 100 * 0.5625 / 0.45 = 125. A screen size of zero returns v unchanged and avoids the
// division.
float DesignScaler::ScaleY(float v) {
  const eng::Vec2 s = Screen();
  if (s.x <= 0.0f || s.y <= 0.0f) return v;
  const float design = static_cast<float>(kDesignWidth) / static_cast<float>(kDesignHeight);
  const float screen = s.x / s.y;
  return screen < design ? v * design / screen : v;
}

// ScaleY's mirror with height/width, about 1.778 for the design. A 1536 x 2048 screen has 1.333,
// so 100 becomes about 133.
float DesignScaler::ScaleX(float v) {
  const eng::Vec2 s = Screen();
  if (s.x <= 0.0f || s.y <= 0.0f) return v;
  const float design = static_cast<float>(kDesignHeight) / static_cast<float>(kDesignWidth);
  const float screen = s.y / s.x;
  return screen < design ? v * design / screen : v;
}

// nearbyint by default rounds halves to even: 2.5 gives 2, 3.5 gives 4.
int DesignScaler::ScaleXRounded(int v) { return static_cast<int>(std::nearbyint(ScaleX(static_cast<float>(v)))); }
int DesignScaler::ScaleYRounded(int v) { return static_cast<int>(std::nearbyint(ScaleY(static_cast<float>(v)))); }

// ---- UIAdaptor ----

void UIAdaptor::Awake() {
  scaler_ = GetComponent<eng::CanvasScaler>();
  ApplyMatch();
}

void UIAdaptor::Update() {
  if (Screen() != lastScreen_) ApplyMatch();
}

// A landscape reference gives 1, a portrait or square one 0. The screen size is stored even
// without a scaler, so Update does not come here every frame.
void UIAdaptor::ApplyMatch() {
  if (eng::CanvasScaler* scaler = scaler_.Get()) {
    const eng::Vec2 ref = scaler->referenceResolution;
    scaler->matchWidthOrHeight = ref.x > ref.y ? 1.0f : 0.0f;
  }
  lastScreen_ = Screen();
}

// ---- UIAdaptPosFromDesign ----

void UIAdaptPosFromDesign::Awake() {
  // Kept as the unscaled source, even while disabled, so that repeated ApplyDesignPosition calls
  // do not compound the scale.
  design_ = GetTransform()->GetLocalPosition();
  if (IsEnabled()) ApplyDesignPosition();
}

void UIAdaptPosFromDesign::ApplyDesignPosition() {
  eng::Vec3 p = GetTransform()->GetLocalPosition();
  if (adaptX) p.x = DesignScaler::ScaleX(design_.x);
  if (adaptY) p.y = DesignScaler::ScaleY(design_.y);
  GetTransform()->SetLocalPosition(p);
}

// ---- UIButtonClickStateSync ----

void UIButtonClickStateSync::Awake() { button_ = GetComponent<eng::Button>(); }

// Builds the list that Apply walks. This happens once, so graphics added under the button later
// are not tinted from here.
void UIButtonClickStateSync::Start() {
  std::vector<eng::Graphic*> all;
  GetGameObject()->GetComponentsInChildren<eng::Graphic>(all, true);
  graphics_.assign(all.begin(), all.end());
  if (graphics_.empty() || m_ExcludeGraphics.empty()) return;
  std::erase_if(graphics_, [&](const eng::Ref<eng::Graphic>& g) {
    return std::find(m_ExcludeGraphics.begin(), m_ExcludeGraphics.end(), g) != m_ExcludeGraphics.end();
  });
}

void UIButtonClickStateSync::ApplyNormalColor(bool instant) {
  eng::Button* b = button_.Get();
  if (b) Apply(Times(b->colors.normalColor, b->colors.colorMultiplier), instant);
}

void UIButtonClickStateSync::ApplyPressedColor(bool instant) {
  eng::Button* b = button_.Get();
  if (b) Apply(Times(b->colors.pressedColor, b->colors.colorMultiplier), instant);
}

// Takes a colour with the multiplier already applied. A disabled or non-interactable button
// changes nothing, and the button's own target graphic is skipped.
void UIButtonClickStateSync::Apply(const eng::Color& color, bool instant) {
  eng::Button* b = button_.Get();
  if (!b || !b->IsEnabled() || !b->IsInteractable()) return;
  const float duration = instant ? 0.0f : b->colors.fadeDuration;
  for (const auto& ref : graphics_) {
    eng::Graphic* g = ref.Get();
    if (!g || !g->GetGameObject()->ActiveInHierarchy() || g == b->GetTargetGraphic()) continue;
    if (duration > 0.0f)
      g->CrossFadeColor(color, duration, true, true);
    else
      g->SetRendererColor(color);
  }
}

// ---- UIButtonTargetEnableCtrl ----

void UIButtonTargetEnableCtrl::UpdateClickHook() {
  // listener_ marks the hook as in place, so Start after an early SetCheckClick(true) does not
  // wrap onClick again; two wraps would toggle twice per click and cancel out.
  if (m_CheckClick && !listener_) {
    UIEventListener* listener = UIEventListener::GetOrAdd(GetGameObject());
    eng::Ref<UIButtonTargetEnableCtrl> self(this);
    auto before = listener->onClick;
    // The former callback runs first and so sees the state before the toggle. self is resolved at
    // click time because the listener is a component of its own.
    listener->onClick = [self, before](eng::GameObject* go, eng::PointerEventData& e) {
      if (before) before(go, e);
      if (UIButtonTargetEnableCtrl* c = self.Get()) c->OnClicked();
    };
    listener_ = listener;
  } else if (!m_CheckClick && listener_) {
    eng::Destroy(listener_.Get());
    listener_ = nullptr;
  }
}

void UIButtonTargetEnableCtrl::SetCheckClick(bool check) {
  if (check == m_CheckClick) return;
  m_CheckClick = check;
  UpdateClickHook();
}

void UIButtonTargetEnableCtrl::OnClicked() {
  if (m_CheckClick) Refresh(true);
}

void UIButtonTargetEnableCtrl::SetEnable(bool enable) {
  if (enable == m_IsEnable) return;
  m_IsEnable = enable;
  Refresh(false);
}

// The callback comes last, so it finds the targets and the label already updated.
void UIButtonTargetEnableCtrl::Refresh(bool toggle) {
  if (toggle) m_IsEnable = !m_IsEnable;
  if (eng::Graphic* on = enableTarget.Get()) on->GetGameObject()->SetActive(m_IsEnable);
  if (eng::Graphic* off = disableTarget.Get()) off->GetGameObject()->SetActive(!m_IsEnable);
  if (eng::Text* label = titleInfo.titleLabel.Get())
    label->SetColor(m_IsEnable ? titleInfo.enableTextColor : titleInfo.disableTextColor);
  if (toggle && onStateChanged) onStateChanged(m_IsEnable);
}

// ---- UIMaskClipProgressBar ----

void UIMaskClipProgressBar::SetValue(float v) {
  // value_ starts at -1, outside the clamped range, so a first call with 0 still gets through.
  const float clamped = std::clamp(v, 0.0f, 1.0f);
  if (clamped == value_) return;
  value_ = clamped;
  eng::Transform* fg = foreground.Get();
  eng::Transform* start = progressStartPos.Get();
  eng::Transform* end = progressEndPos.Get();
  if (!fg || !start || !end) return;
  // From x 100 to x 300, a value of 0.25 puts the foreground at 150. Moved end points count from
  // the next changed value on.
  fg->SetPosition(start->GetPosition() + (end->GetPosition() - start->GetPosition()) * value_);
}

// ---- UISpriteState ----

void UISpriteState::Capture() {
  // Must run before the first swap, or the selected sprite and scale would be stored as the normal
  // ones. ApplyState therefore calls it too, for a selection made before Awake.
  if (captured_) return;
  captured_ = true;
  if (!targetSprite) targetSprite = GetComponent<eng::Image>();
  if (eng::Image* image = targetSprite.Get()) normalSprite_ = image->GetSprite();
  if (!sprite_Selected && !selectedRef_.Empty()) sprite_Selected = selectedRef_.Get();
  normalScale_ = GetTransform()->GetLocalScale();
}

void UISpriteState::SetSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  ApplyState();
}

void UISpriteState::ApplyState() {
  Capture();
  eng::Image* image = targetSprite.Get();
  if (image) image->SetSprite(selected_ ? sprite_Selected : normalSprite_);
  GetTransform()->SetLocalScale(selected_ ? scale_selected : normalScale_);
}

// ---- UITextSpaceCharacterAdaptor ----

void UITextSpaceCharacterAdaptor::Awake() {
  text_ = GetComponent<eng::Text>();
  if (eng::Text* t = text_.Get()) {
    eng::Ref<UITextSpaceCharacterAdaptor> self(this);
    hook_ = t->Mesh().onVerticesDirty.Add([self] {
      if (UITextSpaceCharacterAdaptor* a = self.Get()) a->OnDirty();
    });
  }
}

void UITextSpaceCharacterAdaptor::OnDestroy() {
  if (eng::Text* t = text_.Get()) t->Mesh().onVerticesDirty.Remove(hook_);
}

void UITextSpaceCharacterAdaptor::OnDirty() {
  eng::Text* t = text_.Get();
  if (!t || !IsEnabled()) return;
  const std::string& text = t->GetText();
  // This also ends any recursion: if SetText below raises onVerticesDirty again, the nested call
  // finds no plain space and returns.
  if (text.empty() || text.find(' ') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 8);
  // Going byte by byte works for UTF-8, where 0x20 never occurs inside a multi-byte character.
  // Each space grows to two bytes, so "a b" goes from 3 to 4.
  for (char c : text) {
    if (c == ' ')
      out += "\xC2\xA0";
    else
      out += c;
  }
  t->SetText(std::move(out));
}

// ---- UIEffectRenderOrder ----

void UIEffectRenderOrder::Lookup() const {
  if (lookedUp_) return;
  // Set before the search so that a missing renderer is remembered too; the order then reads as 0
  // and setting it does nothing.
  lookedUp_ = true;
  renderer_ = GetComponent<eng::ParticleSystemRenderer>();
}

int UIEffectRenderOrder::GetSortingOrder() const {
  Lookup();
  eng::ParticleSystemRenderer* r = renderer_.Get();
  return r ? r->GetSortingOrder() : 0;
}

void UIEffectRenderOrder::SetSortingOrder(int order) {
  Lookup();
  if (eng::ParticleSystemRenderer* r = renderer_.Get()) r->SetSortingOrder(order);
}

// ---- BaseUIEffect ----

void BaseUIEffect::Init() {
  if (initialised_) return;
  initialised_ = true;
  UIObjectUtil::SetLayerByName(GetTransform(), "UI");
  std::vector<eng::ParticleSystem*> systems;
  GetGameObject()->GetComponentsInChildren<eng::ParticleSystem>(systems, true);
  particles_.assign(systems.begin(), systems.end());
  if (!useRenderInfo) return;
  // The engine's materials have no render queue: the sorting order alone
  // places the effect.
  std::vector<eng::MeshRenderer*> meshes;
  GetGameObject()->GetComponentsInChildren<eng::MeshRenderer>(meshes, true);
  std::vector<eng::ParticleSystemRenderer*> particleRenderers;
  GetGameObject()->GetComponentsInChildren<eng::ParticleSystemRenderer>(particleRenderers, true);
  for (auto* r : meshes) r->SetSortingOrder(renderInfo.sortingOrder);
  for (auto* r : particleRenderers) r->SetSortingOrder(renderInfo.sortingOrder);
}

void BaseUIEffect::Play() {
  GetGameObject()->SetActive(true);
  elapsed_ = 0.0f;
  playing_ = true;
  for (const auto& ps : particles_)
    if (ps) ps->Play(true);
}

void BaseUIEffect::Pause() {
  playing_ = false;
  for (const auto& ps : particles_)
    if (ps) ps->Pause(true);
}

void BaseUIEffect::StopAndHide() {
  // Cleared before SetActive(false) because OnDisable calls this method while playing_ is set.
  playing_ = false;
  for (const auto& ps : particles_)
    if (ps) ps->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear);
  GetGameObject()->SetActive(false);
  elapsed_ = 0.0f;
}

void BaseUIEffect::OnDisable() {
  if (playing_) StopAndHide();
}

void BaseUIEffect::Update() {
  if (checkDisable) CheckFinished(eng::Time::DeltaTime());
}

// A positive lifetime decides alone, even with particles still alive: 2 s at 0.5 s per frame hides
// on the fourth call. Otherwise one living system keeps the effect up, and an effect without
// particle systems is hidden at its first check.
void BaseUIEffect::CheckFinished(float dt) {
  if (lifetime_ > 0.0f) {
    elapsed_ += dt;
    if (elapsed_ >= lifetime_) {
      elapsed_ = 0.0f;
      StopAndHide();
    }
    return;
  }
  for (const auto& ps : particles_)
    if (ps && ps->IsAlive(true)) return;
  StopAndHide();
}

}  // namespace qv
