#pragma once
// Small scene components of the window framework, placed on UI objects by
// scene data: design-size scaling, pointer listeners, an invisible hit area,
// button colour and enable helpers, a progress bar, a sprite swap, a
// no-break-space text fix, particle sorting and UI particle effects.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "presentation/menu_widgets.h"
#include "windows/ui_object_util.h"

namespace qv {

// Lengths laid out for a 1080 x 1920 design, on the screen there is.
class DesignScaler {
 public:
  static constexpr int kDesignWidth = 1080;
  static constexpr int kDesignHeight = 1920;
  // Scaled on a screen narrower than the design; else unchanged.
  static float ScaleY(float v);
  // Scaled on a screen wider than the design; else unchanged.
  static float ScaleX(float v);
  static int ScaleXRounded(int v);
  static int ScaleYRounded(int v);
};

// Matches the canvas scaler to the wider side of its reference resolution.
class UIAdaptor : public eng::Behaviour {
 public:
  void ApplyMatch();

 protected:
  void Awake() override;
  void Update() override;

 private:
  eng::Ref<eng::CanvasScaler> scaler_;
  eng::Vec2 lastScreen_{-1.0f};
};

// Moves its object from its design position by DesignScaler at wake.
class UIAdaptPosFromDesign : public eng::Behaviour {
 public:
  bool adaptX = true;
  bool adaptY = true;
  static void Describe(eng::FieldList<UIAdaptPosFromDesign>& f) {
    f.Add("adaptX", &UIAdaptPosFromDesign::adaptX).Add("adaptY", &UIAdaptPosFromDesign::adaptY);
  }
  void ApplyDesignPosition();
  eng::Vec3 DesignPosition() const { return design_; }

 protected:
  void Awake() override;

 private:
  eng::Vec3 design_{0.0f};
};

class UIClickListener : public eng::Behaviour, public eng::IPointerClickHandler {
 public:
  std::function<void(eng::GameObject*, eng::PointerEventData&)> onClick;
  static UIClickListener* GetOrAdd(eng::GameObject* go) {
    return UIObjectUtil::GetOrAddComponentOf<UIClickListener>(go);
  }
  void OnPointerClick(eng::PointerEventData& e) override {
    if (onClick) onClick(GetGameObject(), e);
  }
};

class UIPressListener : public eng::Behaviour, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  std::function<void(eng::GameObject*, bool, eng::PointerEventData&)> onPress;
  static UIPressListener* GetOrAdd(eng::GameObject* go) {
    return UIObjectUtil::GetOrAddComponentOf<UIPressListener>(go);
  }
  void OnPointerDown(eng::PointerEventData& e) override {
    if (onPress) onPress(GetGameObject(), true, e);
  }
  void OnPointerUp(eng::PointerEventData& e) override {
    if (onPress) onPress(GetGameObject(), false, e);
  }
};

// Draws nothing and still catches pointer hits.
class EmptyImage : public eng::Graphic {
 public:
  void PopulateMesh(eng::UIMeshBuilder&) override {}
};

// Tints every graphic of a button, not just its target, with the button's
// pressed and normal colours.
class UIButtonClickStateSync : public eng::Behaviour, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  std::vector<eng::Ref<eng::Graphic>> m_ExcludeGraphics;
  static void Describe(eng::FieldList<UIButtonClickStateSync>& f) {
    f.Add("m_ExcludeGraphics", &UIButtonClickStateSync::m_ExcludeGraphics);
  }

  void ApplyNormalColor(bool instant);
  void ApplyPressedColor(bool instant);
  void OnPointerDown(eng::PointerEventData& e) override { ApplyPressedColor(false); }
  void OnPointerUp(eng::PointerEventData& e) override { ApplyNormalColor(false); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override { ApplyNormalColor(true); }

 private:
  void Apply(const eng::Color& color, bool instant);
  eng::Ref<eng::Button> button_;
  std::vector<eng::Ref<eng::Graphic>> graphics_;
};

// Shows one of two graphics by an enable flag, optionally flipped by clicks.
class UIButtonTargetEnableCtrl : public eng::Behaviour {
 public:
  struct TitleInfo {
    eng::Ref<eng::Text> titleLabel;
    eng::Color enableTextColor = eng::Color::White();
    eng::Color disableTextColor = eng::Color::White();
    static void Describe(eng::FieldList<TitleInfo>& f) {
      f.Add("titleLabel", &TitleInfo::titleLabel)
          .Add("enableTextColor", &TitleInfo::enableTextColor)
          .Add("disableTextColor", &TitleInfo::disableTextColor);
    }
  };
  eng::Ref<eng::Graphic> enableTarget;
  eng::Ref<eng::Graphic> disableTarget;
  TitleInfo titleInfo;
  bool m_CheckClick = false;
  bool m_IsEnable = false;
  std::function<void(bool)> onStateChanged;
  static void Describe(eng::FieldList<UIButtonTargetEnableCtrl>& f) {
    f.Add("enableTarget", &UIButtonTargetEnableCtrl::enableTarget)
        .Add("disableTarget", &UIButtonTargetEnableCtrl::disableTarget)
        .Add("titleInfo", &UIButtonTargetEnableCtrl::titleInfo)
        .Add("m_CheckClick", &UIButtonTargetEnableCtrl::m_CheckClick)
        .Add("m_IsEnable", &UIButtonTargetEnableCtrl::m_IsEnable);
  }

  bool IsEnable() const { return m_IsEnable; }
  // No event: only a click toggles with one.
  void SetEnable(bool enable);
  bool GetCheckClick() const { return m_CheckClick; }
  void SetCheckClick(bool check);
  void Refresh(bool toggle);

 protected:
  void Start() override { UpdateClickHook(); }

 private:
  void UpdateClickHook();
  void OnClicked();
  eng::Ref<UIEventListener> listener_;
};

// Places a foreground between a start and an end point by a value 0..1.
class UIMaskClipProgressBar : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> foreground;
  eng::Ref<eng::Transform> progressStartPos;
  eng::Ref<eng::Transform> progressEndPos;
  static void Describe(eng::FieldList<UIMaskClipProgressBar>& f) {
    f.Add("foreground", &UIMaskClipProgressBar::foreground)
        .Add("progressStartPos", &UIMaskClipProgressBar::progressStartPos)
        .Add("progressEndPos", &UIMaskClipProgressBar::progressEndPos);
  }

  float GetValue() const { return value_; }
  void SetValue(float v);

 private:
  float value_ = -1.0f;
};

// A selected look: another sprite and scale on an image.
class UISpriteState : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> targetSprite;
  std::shared_ptr<eng::Sprite> sprite_Selected;
  eng::Vec3 scale_selected{1.0f};
  // Template fields: targetSprite, sprite_Selected (a picture path), scale_selected.
  static void Describe(eng::FieldList<UISpriteState>& f) {
    f.Add("targetSprite", &UISpriteState::targetSprite)
        .Add("sprite_Selected", &UISpriteState::selectedRef_)
        .Add("scale_selected", &UISpriteState::scale_selected);
  }

  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected);
  void ApplyState();

 protected:
  void Awake() override { Capture(); }

 private:
  void Capture();
  eng::ResourceRef<eng::Sprite> selectedRef_;
  std::shared_ptr<eng::Sprite> normalSprite_;
  eng::Vec3 normalScale_{1.0f};
  bool captured_ = false;
  bool selected_ = false;
};

// Keeps lines from breaking at spaces: they become no-break spaces.
class UITextSpaceCharacterAdaptor : public eng::Behaviour {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnDirty();
  eng::Ref<eng::Text> text_;
  eng::Event<>::HandlerId hook_ = 0;
};

// Lets a particle renderer take part in window sorting.
class UIEffectRenderOrder : public eng::Component, public ISortingOrderTarget {
 public:
  int GetSortingOrder() const override;
  void SetSortingOrder(int order) override;

 protected:
  void Awake() override { Lookup(); }

 private:
  void Lookup() const;
  mutable eng::Ref<eng::ParticleSystemRenderer> renderer_;
  mutable bool lookedUp_ = false;
};

// Particle effects shown on the UI: played, paused, and hidden when their
// lifetime is over or when nothing of them is alive any more.
class BaseUIEffect : public eng::Behaviour {
 public:
  struct RenderInfo {
    int renderQueue = 10001;
    int sortingOrder = 0;
    static void Describe(eng::FieldList<RenderInfo>& f) {
      f.Add("renderQueue", &RenderInfo::renderQueue).Add("sortingOrder", &RenderInfo::sortingOrder);
    }
  };
  bool useRenderInfo = false;
  RenderInfo renderInfo;
  bool checkDisable = true;
  static void Describe(eng::FieldList<BaseUIEffect>& f) {
    f.Add("useRenderInfo", &BaseUIEffect::useRenderInfo)
        .Add("renderInfo", &BaseUIEffect::renderInfo)
        .Add("checkDisable", &BaseUIEffect::checkDisable);
  }

  void Play();
  void Pause();
  void StopAndHide();
  void SetLifetime(float seconds) { lifetime_ = seconds; }
  bool IsPlaying() const { return playing_; }

 protected:
  void Awake() override { Init(); }
  void OnDisable() override;
  void Update() override;
  virtual void Init();
  virtual void CheckFinished(float dt);

 private:
  std::vector<eng::Ref<eng::ParticleSystem>> particles_;
  float lifetime_ = -1.0f;
  float elapsed_ = 0.0f;
  bool initialised_ = false;
  bool playing_ = false;
};

}  // namespace qv
