/*
 * Turns the live particles of the system on the same object into sprite draws. Awake resolves the
 * names from the template into a sprite, layer and material; after that the visibility test, the
 * bounds and Submit read the particle list afresh on each call. Nothing about single particles is
 * stored here.
 */
#include "engine/anim/particle_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/transform.h"

namespace eng {

void ParticleSystemRenderer::Describe(FieldList<ParticleSystemRenderer>& f) {
  f.Add("sheet", &ParticleSystemRenderer::sheetRef_)
      .Add("sprite", &ParticleSystemRenderer::spriteName_)
      .Add("sortingLayer", &ParticleSystemRenderer::sortingLayerName_)
      .Add("sortingOrder", &ParticleSystemRenderer::order_)
      .Add("shader", &ParticleSystemRenderer::shaderName_);
}

void ParticleSystemRenderer::Awake() {
  // An empty name, or one that is not found, leaves the current sprite in place.
  if (!spriteName_.empty()) {
    auto sheet = sheetRef_.Get();
    auto sprite = sheet ? sheet->Find(spriteName_) : nullptr;
    if (sprite)
      sprite_ = std::move(sprite);
    else
      Log::Error("ParticleSystemRenderer: Awake(): no sprite \"{0}\" in \"{1}\"", spriteName_, sheetRef_.Path());
  }
  if (!sortingLayerName_.empty()) SetSortingLayerName(sortingLayerName_);
  if (!shaderName_.empty()) {
    if (Material* m = Material::SharedForShader(shaderName_))
      SetSharedMaterial(m);
    else
      Log::Error("ParticleSystemRenderer: Awake(): no shader \"{0}\"", shaderName_);
  }
}

const ParticleSystem* ParticleSystemRenderer::System() const { return GetComponent<ParticleSystem>(); }

bool ParticleSystemRenderer::IsRenderVisible() const {
  const ParticleSystem* ps = System();
  return sprite_ && ps && ps->ParticleCount() > 0 && BaseVisible();
}

Bounds ParticleSystemRenderer::GetBounds() const {
  const Transform* t = GetTransform();
  const ParticleSystem* ps = System();
  if (!t) return {};
  if (!ps || ps->ParticleCount() == 0) return {t->GetPosition(), Vec3(0)};
  const bool local = ps->Settings().simulationSpace == ParticleSimulationSpace::Local;
  // lowest() is the most negative float, while min() would be the smallest positive one; the first
  // particle replaces both extremes.
  Vec3 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
  for (const Particle& p : ps->Particles()) {
    const Vec3 at = local ? t->TransformPoint(p.position) : p.position;
    // Half the diagonal does not depend on the particle's rotation: a size of 3 by 4 gives 2.5
    // before growth.
    const float r = glm::length(Vec2(p.startSize)) * 0.5f * ps->Settings().sizeOverLifetime.Evaluate(p.NormalizedAge());
    mn = glm::min(mn, at - Vec3(r));
    mx = glm::max(mx, at + Vec3(r));
  }
  return Bounds::FromMinMax(mn, mx);
}

void ParticleSystemRenderer::Submit(RenderList& list) const {
  const ParticleSystem* ps = System();
  if (!ps || !sprite_) return;
  const ParticleSettings& s = ps->Settings();
  const Vec2 spriteSize = sprite_->Size();
  // Both sizes are divisors in the scale below; the negated test also turns NaN away.
  if (!(spriteSize.x > 0.0f) || !(spriteSize.y > 0.0f)) return;
  // World-space particles already hold world positions, so they need no matrix of the object.
  const Mat4 space =
      s.simulationSpace == ParticleSimulationSpace::Local ? GetTransform()->GetLocalToWorldMatrix() : Mat4(1.0f);
  // The fields set here are the same for the whole system; the loop changes only matrix and
  // colour.
  SpriteDraw d;
  d.sprite = sprite_.get();
  d.material = material_;
  d.properties = BlockOrNull();
  d.layer = layer_;
  d.order = order_;
  for (const Particle& p : ps->Particles()) {
    const float life = p.NormalizedAge();
    const float grow = s.sizeOverLifetime.Evaluate(life);
    Mat4 m = glm::translate(space, p.position);
    // Particle rotation is clockwise; the scene's z turns counter-clockwise.
    m = glm::rotate(m, -p.rotation, Vec3(0, 0, 1));
    // Each call multiplies on the right, so a corner is scaled first, then turned, then moved.
    // Dividing by the sprite's size makes the result world units: size 1 at growth 0.5 on a sprite
    // 2 wide scales by 0.25.
    m = glm::scale(m, Vec3(p.startSize.x * grow / spriteSize.x, p.startSize.y * grow / spriteSize.y, 1.0f));
    d.world = m;
    d.color = p.startColor * s.colorOverLifetime.Evaluate(life);
    list.AddSprite(d);
  }
}

}  // namespace eng
