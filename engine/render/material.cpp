/*
 * Keeps a texture's scale and offset together in one vector property, so each setter reads the
 * vector, replaces its half and writes it back through the virtual Props(). A material draws its
 * id from a pool when constructed and returns it when destroyed. Shared materials sit in a
 * function-local list that is searched by shader name.
 */
#include "engine/render/material.h"

#include <memory>
#include <vector>

#include "engine/render/id_pool.h"
#include "engine/render/shader.h"

namespace eng {

namespace {

// Never destroyed: resources held by statics release their ids at exit.
IdPool& MaterialIds() {
  static auto* pool = new IdPool;
  return *pool;
}

std::string StName(std::string_view name) {
  std::string s(name);
  s += "_ST";
  return s;
}

}  // namespace

void PropertyAccess::SetTextureOffset(std::string_view name, Vec2 offset) {
  const std::string st = StName(name);
  // With nothing stored, an offset of (0.5, 0) writes (1, 1, 0.5, 0); GetVector's own default
  // would leave the scale at 0.
  Vec4 v = GetVector(st, Vec4(1, 1, 0, 0));
  SetVector(st, Vec4(v.x, v.y, offset.x, offset.y));
}

Vec2 PropertyAccess::GetTextureOffset(std::string_view name) const {
  Vec4 v = GetVector(StName(name), Vec4(1, 1, 0, 0));
  return {v.z, v.w};
}

void PropertyAccess::SetTextureScale(std::string_view name, Vec2 scale) {
  const std::string st = StName(name);
  Vec4 v = GetVector(st, Vec4(1, 1, 0, 0));
  SetVector(st, Vec4(scale.x, scale.y, v.z, v.w));
}

Vec2 PropertyAccess::GetTextureScale(std::string_view name) const {
  Vec4 v = GetVector(StName(name), Vec4(1, 1, 0, 0));
  return {v.x, v.y};
}

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : name_(std::move(name)), id_(MaterialIds().Acquire()), shader_(std::move(shader)) {}

// The shader is shared but the id is fresh: both destructors release theirs, and a common id would
// enter the pool twice.
Material::Material(const Material& other)
    : PropertyAccess(other),
      name_(other.name_),
      id_(MaterialIds().Acquire()),
      shader_(other.shader_),
      props_(other.props_),
      keywords_(other.keywords_) {}

Material::~Material() { MaterialIds().Release(id_); }

void Material::DisableKeyword(std::string_view keyword) {
  auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}

Material* Material::SharedForShader(std::string_view shaderName) {
  // Held by pointer, so addresses already handed out survive the vector's growth.
  static std::vector<std::unique_ptr<Material>> materials;
  for (const auto& m : materials)
    if (m->GetShader() && m->GetShader()->Name() == shaderName) return m.get();
  auto shader = Shader::Find(std::string(shaderName));
  if (!shader) return nullptr;
  materials.push_back(std::make_unique<Material>(shader, std::string(shaderName)));
  return materials.back().get();
}

}  // namespace eng
