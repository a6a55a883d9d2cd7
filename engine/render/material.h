#pragma once
// Materials (a shader plus its values, shared by many renderers) and
// per-renderer property blocks that override a shared material's values
// without copying it.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math_types.h"
#include "engine/render/shader.h"

namespace eng {

// The setters both materials and property blocks offer.
class PropertyAccess {
 public:
  void SetFloat(std::string_view name, float v) { Props().Set(ShaderProperty::ToId(name), v); }
  void SetVector(std::string_view name, const Vec4& v) { Props().Set(ShaderProperty::ToId(name), v); }
  void SetColor(std::string_view name, const Color& c) { SetVector(name, Vec4(c.r, c.g, c.b, c.a)); }
  void SetMatrix(std::string_view name, const Mat4& m) { Props().Set(ShaderProperty::ToId(name), m); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    if (t) {
      Props().Set(ShaderProperty::ToId(name), std::move(t));
    } else {
      Props().Remove(ShaderProperty::ToId(name));
    }
  }
  float GetFloat(std::string_view name, float fallback = 0.0f) const {
    return Props().GetFloat(ShaderProperty::ToId(name), fallback);
  }
  Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4(0)) const {
    return Props().GetVector(ShaderProperty::ToId(name), fallback);
  }
  // White when unset, which is what the shaders assume.
  Color GetColor(std::string_view name) const {
    Vec4 v = GetVector(name, Vec4(1));
    return {v.x, v.y, v.z, v.w};
  }
  Mat4 GetMatrix(std::string_view name) const { return Props().GetMatrix(ShaderProperty::ToId(name)); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const {
    return Props().GetTexture(ShaderProperty::ToId(name));
  }
  bool HasProperty(std::string_view name) const { return Props().Find(ShaderProperty::ToId(name)) != nullptr; }

  // Scale and offset of a texture property live in "<name>_ST" (xy scale, zw offset).
  void SetTextureOffset(std::string_view name, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vec2 scale);
  Vec2 GetTextureScale(std::string_view name) const;

  // Shorthands for "_MainTex" and "_Color".
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainColor(const Color& c) { SetColor("_Color", c); }
  Color MainColor() const { return GetColor("_Color"); }
  void SetMainTextureOffset(Vec2 offset) { SetTextureOffset("_MainTex", offset); }
  Vec2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }

  const PropertySet& Values() const { return Props(); }

 protected:
  ~PropertyAccess() = default;
  virtual PropertySet& Props() = 0;
  virtual const PropertySet& Props() const = 0;
};

class Material : public PropertyAccess {
 public:
  Material(std::shared_ptr<Shader> shader, std::string name);
  // A copy with its own id: changing it leaves the original alone.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;
  virtual ~Material();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint32_t Id() const { return id_; }

  // One shared material per shader name, made on first use and kept for the
  // process, so every renderer that names the shader batches with the others.
  // Null (with the shader lookup's log line) for an unknown shader.
  static Material* SharedForShader(std::string_view shaderName);
  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }
  const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

 protected:
  PropertySet& Props() override { return props_; }
  const PropertySet& Props() const override { return props_; }

 private:
  std::string name_;
  std::uint32_t id_;
  std::shared_ptr<Shader> shader_;
  PropertySet props_;
  std::set<std::string, std::less<>> keywords_;
};

// Per-renderer overrides; a renderer with an empty block draws with its
// material's values alone and batches with its neighbours.
class MaterialPropertyBlock : public PropertyAccess {
 public:
  void Clear() { props_.Clear(); }
  bool IsEmpty() const { return props_.Empty(); }
  bool operator==(const MaterialPropertyBlock& o) const { return props_ == o.props_; }

 protected:
  PropertySet& Props() override { return props_; }
  const PropertySet& Props() const override { return props_; }

 private:
  PropertySet props_;
};

}  // namespace eng
