#pragma once
// Effects made of particle systems and animations (SpriteAnimation and
// Animator components; speed 0 pauses them): BaseEffect plays, pauses and
// stops everything beneath its object and hides itself when it has ended;
// PoolEffect also hands itself back to the pool it came from. They act only
// when a template or scene carries them.

#include <memory>
#include <vector>

#include "core/object_pools.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/sprite_animation.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace qv {

class BaseEffect : public eng::Behaviour {
 public:
  bool checkDisable = true;
  bool faceCamera = false;

  void Play();
  void Pause();
  void StopAndHide();
  void SetLifetime(float seconds) { lifetime_ = seconds; }
  float Lifetime() const { return lifetime_; }
  void SetStartColor(const eng::Color& c);
  // A random mix of the two for each particle.
  void SetStartColor(const eng::Color& a, const eng::Color& b);
  bool IsPlaying() const { return playing_; }

  // Template fields: checkDisable, faceCamera, lifetime.
  static void Describe(eng::FieldList<BaseEffect>& f);

 protected:
  virtual void CacheComponents();
  virtual void CheckFinished(float seconds);
  virtual void OnPlayed() {}
  virtual void OnFinished() {}

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool AnythingAlive() const;

  float lifetime_ = -1.0f;
  float elapsed_ = 0.0f;
  std::vector<eng::Ref<eng::ParticleSystem>> particleSystems_;
  std::vector<eng::Ref<eng::SpriteAnimation>> spriteAnimations_;
  std::vector<eng::Ref<eng::Animator>> animators_;
  bool componentsCached_ = false;
  bool playing_ = false;
  bool stopping_ = false;
};

class PoolEffect : public BaseEffect, public IPoolObject {
 public:
  struct PoolInfo {
    int preInitCount = 1;
    int increaseCount = 1;
    int maxCount = -1;
    static void Describe(eng::FieldList<PoolInfo>& f) {
      f.Add("preInitCount", &PoolInfo::preInitCount)
          .Add("increaseCount", &PoolInfo::increaseCount)
          .Add("maxCount", &PoolInfo::maxCount);
    }
  };
  PoolInfo m_PoolInfo;

  void OnSpawn() override {}
  void OnDespawn() override {}
  int PreInitCount() const override { return m_PoolInfo.preInitCount; }
  int IncreaseCount() const override { return m_PoolInfo.increaseCount; }
  int MaxCount() const override { return m_PoolInfo.maxCount; }
  eng::GameObject* SceneObject() const override { return GetGameObject(); }
  PoolHandle* Handle() const override { return handle_.get(); }
  void SetHandle(std::shared_ptr<PoolHandle> handle) override { handle_ = std::move(handle); }

  // The BaseEffect fields and "poolInfo".
  static void Describe(eng::FieldList<PoolEffect>& f);

 protected:
  void OnFinished() override;

 private:
  std::shared_ptr<PoolHandle> handle_;
};

}  // namespace qv
