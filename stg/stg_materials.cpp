#include "stg/stg_materials.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"

#include <memory>

namespace qv {

namespace {
std::unique_ptr<eng::Material> Make(const char* shaderName, const char* materialName) {
  auto shader = eng::Shader::Find(shaderName);
  if (!shader) return nullptr;
  return std::make_unique<eng::Material>(std::move(shader), materialName);
}
}  // namespace

eng::Material* StgMaterials::Get(bool additive) {
  static const std::unique_ptr<eng::Material> alphaBlend = Make("STG/Common/AlphaBlend", "STGAlphaBlend");
  static const std::unique_ptr<eng::Material> addtive = Make("STG/Common/Addtive", "STGAddtive");
  return additive ? addtive.get() : alphaBlend.get();
}

}  // namespace qv
