#pragma once
// Shaders looked up by name, shader property ids, and the global shader
// values (textures, matrices, keywords) that every material can read.
//
// Built-in shaders:
//   "Sprites/Default"         alpha blend, the sprite renderer's default
//   "Sprites/Opaque"          no blend, no depth: the same picture as Sprites/Default for opaque texels
//                             and colours, without reading back what lies below
//   "Unlit/Texture"           opaque, depth-tested, for background meshes and render-texture quads
// A game adds its own sprite shaders by name and blend (RegisterSprite).
// All of them draw texture("_MainTex") x vertex colour x "_Color", with the
// main texture's scale and offset in "_MainTex_ST" (scale xy, offset zw).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math_types.h"
#include "engine/render/texture.h"

namespace eng {

enum class BlendMode { Opaque, Alpha, Additive };

// Interned property names: compare ints, not strings, on the hot path.
class ShaderProperty {
 public:
  static int ToId(std::string_view name);
  static std::string NameOf(int id);

  static int MainTex();
  static int MainTexST();
  static int Color();
};

class Shader {
 public:
  // vertexSource and fragmentSource are GLSL 3.30 core bodies that start with
  // "#version 330 core"; keyword defines are inserted after that line.
  Shader(std::string name, BlendMode blend, std::string vertexSource, std::string fragmentSource,
         bool depthTest = false, bool depthWrite = false, std::vector<std::string> keywords = {});
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Null and an error line for an unknown name.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Adds or replaces a shader under its name.
  static void Register(std::shared_ptr<Shader> shader);
  // The sprite shader's program under a name of the game's, with its blend.
  static void RegisterSprite(std::string name, BlendMode blend);

  const std::string& Name() const { return name_; }
  std::uint32_t Id() const { return id_; }
  BlendMode Blend() const { return blend_; }
  bool DepthTest() const { return depthTest_; }
  bool DepthWrite() const { return depthWrite_; }
  const std::string& VertexSource() const { return vertexSource_; }
  const std::string& FragmentSource() const { return fragmentSource_; }
  // The keywords this shader has variants for (at most 16).
  const std::vector<std::string>& Keywords() const { return keywords_; }

 private:
  std::string name_;
  std::uint32_t id_;
  BlendMode blend_;
  std::string vertexSource_, fragmentSource_;
  bool depthTest_, depthWrite_;
  std::vector<std::string> keywords_;
};

using ShaderValue = std::variant<float, Vec4, Mat4, std::shared_ptr<Texture>>;

// An ordered little map of property id -> value; used by materials, property
// blocks and the globals.
class PropertySet {
 public:
  void Set(int id, ShaderValue value);
  const ShaderValue* Find(int id) const;
  bool Remove(int id);
  void Clear();
  bool Empty() const { return values_.empty(); }
  bool operator==(const PropertySet& o) const { return values_ == o.values_; }

  float GetFloat(int id, float fallback = 0.0f) const;
  Vec4 GetVector(int id, Vec4 fallback = Vec4(0)) const;
  Mat4 GetMatrix(int id, const Mat4& fallback = Mat4(1)) const;
  std::shared_ptr<Texture> GetTexture(int id) const;

  const std::vector<std::pair<int, ShaderValue>>& Values() const { return values_; }

 private:
  std::vector<std::pair<int, ShaderValue>> values_;
};

// Process-wide shader values. Main thread only.
class ShaderGlobals {
 public:
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
  static void SetGlobalMatrix(std::string_view name, const Mat4& m);
  static void SetGlobalVector(std::string_view name, const Vec4& v);
  static void SetGlobalFloat(std::string_view name, float f);
  static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);
  static Mat4 GetGlobalMatrix(std::string_view name);
  static Vec4 GetGlobalVector(std::string_view name);
  static float GetGlobalFloat(std::string_view name);

  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);

  static const PropertySet& Values();
  static const std::set<std::string, std::less<>>& Keywords();
  // Drops every global value and keyword (tests, scene teardown).
  static void Reset();
};

}  // namespace eng
