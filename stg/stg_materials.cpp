#include "stg/stg_materials.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layers.h"
#include "stg/sorting_order_counter.h"

#include <memory>
#include <string>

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
  static const std::unique_ptr<eng::Material> alphaBlend = Make(AlphaBlendShader, "STGAlphaBlend");
  static const std::unique_ptr<eng::Material> addtive = Make(AdditiveShader, "STGAddtive");
  return additive ? addtive.get() : alphaBlend.get();
}

}  // namespace qv
