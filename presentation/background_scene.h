#pragma once
// The stage's 3D background: a scene loaded additively per stage whose
// cameras draw into one render texture, "BackgroundRT", the size of the play
// area on screen. BackgroundRenderer shows that texture behind the field and
// publishes it, its own world-to-local matrix and a keyword as shader
// globals. Background renderers sit on their own object layer, so the field
// camera never draws them directly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/routine.h"

namespace eng {
class MeshRenderer;
class RenderTexture;
}  // namespace eng

namespace qv {

class ShakeObject;

// Object layer of everything a background scene draws.
inline constexpr int kBackgroundRenderLayer = 8;

class BackgroundManager : public eng::Behaviour {
 public:
  enum class LoadState : std::int32_t { None = 0, LoadingScene = 1, UnloadingScene = 2 };

  static BackgroundManager* GetInstance() { return instance_; }

  bool IsIdle() const { return state_ == LoadState::None; }
  LoadState GetLoadState() const { return state_; }
  const std::optional<std::string>& GetLoadedSceneName() const { return loaded_; }

  // Both do nothing at all while a load or an unload runs. The scene loads
  // additively and the active scene stays the play scene.
  void LoadBackgroundScene(const std::string& sceneName, std::function<void()> done);
  void UnloadBackgroundScene(std::function<void()> done);

 protected:
  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 private:
  eng::Routine LoadRoutine(std::string name, std::function<void()> done);
  eng::Routine UnloadRoutine(std::function<void()> done);

  static inline BackgroundManager* instance_ = nullptr;
  LoadState state_ = LoadState::None;
  std::optional<std::string> loaded_;
};

// Marks the play area in the play scene; a layout marker, never shown.
class ScreenAreaMark : public eng::Behaviour {
 public:
  static ScreenAreaMark* GetInstance() { return instance_; }
  // The renderer's world bounds (zero without a renderer).
  eng::Bounds GetBounds();
  void Show();
  void Hide();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline ScreenAreaMark* instance_ = nullptr;
  eng::Ref<eng::MeshRenderer> renderer_;
};

class BackgroundRenderer : public eng::Behaviour {
 public:
  static constexpr const char* kTextureName = "BackgroundRT";
  static constexpr const char* kGlobalTexture = "_G_BgSceneRT";
  static constexpr const char* kGlobalMatrix = "_G_World2BgLocal_Matrix";
  static constexpr const char* kKeyword = "BG_SCENE_RT_ENABLE";
  // Past this a size is a broken layout, not a screen.
  static constexpr int kMaxTextureSide = 8192;

  // Given the texture as its target at the first frame, so it is cleared.
  eng::Ref<eng::Camera> clearCamera;

  static BackgroundRenderer* GetInstance() { return instance_; }
  const std::shared_ptr<eng::RenderTexture>& GetTexture() const { return texture_; }

  // Halves go to the even neighbour: 540.5 -> 540, 541.5 -> 542.
  static int RoundHalfEven(float v);
  // The texture's size for the marked area seen by the main camera; null
  // (logged) when there is no marker, no camera or an absurd size.
  static std::optional<eng::Vec2> TextureSizeForArea();

  // Made once per play scene; later calls keep the texture.
  void CreateTexture();
  void ClearTexture();
  void UpdateMatrix();

 protected:
  void Awake() override;
  void Start() override { CreateTexture(); }
  void OnDestroy() override;

 private:
  static inline BackgroundRenderer* instance_ = nullptr;
  eng::Ref<eng::MeshRenderer> renderer_;
  std::shared_ptr<eng::RenderTexture> texture_;
  eng::Ref<ShakeObject> shake_;
  eng::Event<>::HandlerId offsetHandler_ = 0;
  eng::Event<>::HandlerId endHandler_ = 0;
  bool triedCreate_ = false;
};

class BackgroundCamera : public eng::Behaviour {
 public:
  enum class CtrlType : std::int32_t { Auto = 0, Manual = 1 };
  CtrlType ctrlType = CtrlType::Auto;

  void Attach();
  void Detach();
  bool IsAttached() const { return attached_; }
  eng::Camera* GetCamera() const { return camera_.Get(); }
  // The viewport between two corners (fractions of the target).
  void SetViewport(eng::Vec2 min, eng::Vec2 max);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Ref<eng::Camera> camera_;
  bool attached_ = false;
};

// A camera that joins the background texture once one exists.
class SpellBgCamera : public eng::Behaviour {
 public:
  bool IsDone() const { return done_; }

 protected:
  void Awake() override { camera_ = GetComponent<eng::Camera>(); }
  void LateUpdate() override;

 private:
  eng::Ref<eng::Camera> camera_;
  bool done_ = false;
};

// Slides one texture of its renderer's material along, in scaled time, as
// UVScrollAnimation does the main texture; for a layer that shares its
// material with others, such as the mist in stage 1's stacked ground.
class TextureDrift : public eng::Behaviour {
 public:
  std::string texture;
  eng::Vec2 speed{0.0f};

 protected:
  void Update() override;
};

// Flies a camera root along z in an endless loop, one move per fixed step.
class BgCameraMoveController : public eng::Behaviour {
 public:
  float moveSpeed = 0.0f;
  float loopPosStart = 0.0f;
  float loopPosEnd = 0.0f;
  bool startMove = false;

  void SetStartMove(bool on) { startMove = on; }
  // One step: z + speed, wrapped back by the loop's length past its end.
  static float NextZ(float z, float speed, float loopStart, float loopEnd);

 protected:
  void Start() override;
  void FixedUpdate() override;
};

// A layout tool on a camera, called by no game code: fits the camera so the
// marked play area lines up with the HUD's field frame. The four authored
// values are notes for whoever lays the scene out.
class CameraParamsConfigCtrl : public eng::Behaviour {
 public:
  eng::Vec3 position{0.0f};
  float orthographicSize = 0.0f;
  eng::Vec3 position2{0.0f};
  float orthographicSize2 = 0.0f;
  static void Describe(eng::FieldList<CameraParamsConfigCtrl>& f);

  // The HUD's field frame in screen pixels (empty without a HUD).
  static eng::Rect GetHudPlayAreaRect();
  // The marked play area as `camera` shows it, in screen pixels.
  static eng::Rect GetWorldPlayAreaRect(const eng::Camera& camera);
  static float PixelsToWorld(float pixels, const eng::Camera& camera);
  // Size first, by the heights' ratio, then the leftover offset; false
  // (logged) when either rect is empty.
  static bool ApplyToRect(eng::Camera& camera, const eng::Rect& hud);
  bool Apply();
};

// The play scene's background pieces: manager, area marker, the renderer
// behind the field with its clear camera, and the two masks. The field
// camera stops drawing the background layer.
struct PlaySceneBackground {
  static void Build(eng::Camera* fieldCamera);
};

void RegisterBackgroundTypes();

}  // namespace qv
