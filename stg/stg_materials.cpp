#include "stg/stg_materials.h"

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layers.h"
#include "stg/sorting_order_counter.h"

namespace qv {

namespace {
std::unique_ptr<eng::Material> Make(std::string_view shaderName, const char* materialName) {
  auto shader = eng::Shader::Find(shaderName);
  if (!shader) return nullptr;
  return std::make_unique<eng::Material>(std::move(shader), materialName);
}
}  // namespace

void StgMaterials::InstallRenderData() {
  eng::SortingLayers::SetLayers(SortingLayerNames);
  eng::Shader::RegisterSprite(std::string(AlphaBlendShader), eng::BlendMode::Alpha);
  eng::Shader::RegisterSprite(std::string(AdditiveShader), eng::BlendMode::Additive);
}

eng::Material* StgMaterials::Get(bool additive) {
  // Built on first use once the shaders exist; a call before the render data is installed gets null
  // and must not leave the material null for the rest of the process.
  static std::unique_ptr<eng::Material> alphaBlend;
  static std::unique_ptr<eng::Material> addtive;
  std::unique_ptr<eng::Material>& slot = additive ? addtive : alphaBlend;
  if (!slot) slot = additive ? Make(AdditiveShader, "STGAddtive") : Make(AlphaBlendShader, "STGAlphaBlend");
  return slot.get();
}

}  // namespace qv
