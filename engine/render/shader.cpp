/*
 * Keeps three process-wide tables: interned property names, shaders by name, and global values
 * with keywords. A name becomes an int through ToId, and a PropertySet then stores and finds
 * values by that int. The built-in sprite shaders enter the registry on the first Find or
 * Register, so no start-up call is needed. Names and shaders each have their own mutex; the
 * globals have none and rely on the main thread.
 */
#include "engine/render/shader.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/log.h"
#include "engine/render/id_pool.h"

namespace eng {

namespace {

// names[id] is the name of an id and ids maps back, so both must grow together under the mutex.
// Entries are never removed, which keeps an id valid for the life of the process.
struct PropertyNames {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

PropertyNames& Names() {
  static PropertyNames n;
  return n;
}

// Never destroyed: resources held by statics release their ids at exit.
IdPool& ShaderIds() {
  static auto* pool = new IdPool;
  return *pool;
}

// Positions arrive already in world space: only u_ViewProj is applied, with no per-object matrix.
// The attribute locations 0, 1 and 2 must match the vertex data fed in. With _MainTex_ST = (2, 2,
// 0.25, 0), a_UV (0.5, 1) becomes (1.25, 2).
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProj;
uniform vec4 _MainTex_ST;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  gl_Position = u_ViewProj * vec4(a_Position, 1.0);
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
}
)";

constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_UV) * v_Color * _Color;
}
)";

// Shared pointers let a shader that Register replaces live on while others still hold it.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  bool builtIns = false;
};

Registry& Shaders() {
  static Registry r;
  return r;
}

// Call with r.mutex held, as builtIns and shaders are read and written here without locking.
void AddBuiltIns(Registry& r) {
  if (r.builtIns) return;
  r.builtIns = true;
  auto add = [&r](std::string name, BlendMode blend, bool depth) {
    auto s = std::make_shared<Shader>(name, blend, kSpriteVertex, kSpriteFragment, depth, depth);
    r.shaders.emplace(std::move(name), std::move(s));
  };
  add("Sprites/Default", BlendMode::Alpha, false);
  add("Sprites/Opaque", BlendMode::Opaque, false);
  add("Unlit/Texture", BlendMode::Opaque, true);
}

struct Globals {
  PropertySet values;
  std::set<std::string, std::less<>> keywords;
};

Globals& G() {
  static Globals g;
  return g;
}

}  // namespace

// Ids are dense indices in order of first use: the first name gets 0, the next 1. Lookup and
// insertion share one lock, so two threads asking for a new name get the same id.
int ShaderProperty::ToId(std::string_view name) {
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  auto it = n.ids.find(std::string(name));
  if (it != n.ids.end()) return it->second;
  int id = int(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

std::string ShaderProperty::NameOf(int id) {
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  return id >= 0 && std::size_t(id) < n.names.size() ? n.names[std::size_t(id)] : std::string();
}

int ShaderProperty::MainTex() {
  // Interned once; later calls skip the lock and the lookup.
  static const int id = ToId("_MainTex");
  return id;
}
int ShaderProperty::MainTexST() {
  static const int id = ToId("_MainTex_ST");
  return id;
}
int ShaderProperty::Color() {
  static const int id = ToId("_Color");
  return id;
}

Shader::Shader(std::string name, BlendMode blend, std::string vertexSource, std::string fragmentSource, bool depthTest,
               bool depthWrite, std::vector<std::string> keywords)
    : name_(std::move(name)),
      id_(ShaderIds().Acquire()),
      blend_(blend),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      depthTest_(depthTest),
      depthWrite_(depthWrite),
      keywords_(std::move(keywords)) {
  // Checks the member, since the parameter has been moved from. 20 keywords keep the first 16, in
  // order.
  if (keywords_.size() > 16) {
    Log::Warn("Shader: {0}: only the first 16 keywords get variants", name_);
    keywords_.resize(16);
  }
}

Shader::~Shader() { ShaderIds().Release(id_); }

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& r = Shaders();
  std::lock_guard lock(r.mutex);
  AddBuiltIns(r);
  auto it = r.shaders.find(name);
  if (it == r.shaders.end()) {
    Log::Error("Shader: Find(): no shader named {0}", name);
    return nullptr;
  }
  return it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  auto& r = Shaders();
  std::lock_guard lock(r.mutex);
  // Built-ins go in first, so a game shader named "Sprites/Default" replaces the built-in one and
  // is not undone later.
  AddBuiltIns(r);
  r.shaders.insert_or_assign(shader->Name(), std::move(shader));
}

void Shader::RegisterSprite(std::string name, BlendMode blend) {
  Register(std::make_shared<Shader>(std::move(name), blend, kSpriteVertex, kSpriteFragment));
}

// Replaces in place, so an id occurs once and keeps its position; operator== compares positions
// too.
void PropertySet::Set(int id, ShaderValue value) {
  for (auto& [k, v] : values_) {
    if (k == id) {
      v = std::move(value);
      return;
    }
  }
  values_.emplace_back(id, std::move(value));
}

// The pointer goes into values_ and is invalid after a Set that adds an entry, a Remove or a
// Clear.
const ShaderValue* PropertySet::Find(int id) const {
  for (const auto& [k, v] : values_) {
    if (k == id) return &v;
  }
  return nullptr;
}

bool PropertySet::Remove(int id) {
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    if (it->first == id) {
      values_.erase(it);
      return true;
    }
  }
  return false;
}

void PropertySet::Clear() { values_.clear(); }

// A value of another type counts as missing: a Vec4 stored under id gives the fallback, with no
// conversion.
float PropertySet::GetFloat(int id, float fallback) const {
  const ShaderValue* v = Find(id);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

Vec4 PropertySet::GetVector(int id, Vec4 fallback) const {
  const ShaderValue* v = Find(id);
  return v && std::holds_alternative<Vec4>(*v) ? std::get<Vec4>(*v) : fallback;
}

Mat4 PropertySet::GetMatrix(int id, const Mat4& fallback) const {
  const ShaderValue* v = Find(id);
  return v && std::holds_alternative<Mat4>(*v) ? std::get<Mat4>(*v) : fallback;
}

std::shared_ptr<Texture> PropertySet::GetTexture(int id) const {
  const ShaderValue* v = Find(id);
  return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v) : nullptr;
}

void ShaderGlobals::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  // Setting "none" removes the value, so shaders fall back to their default.
  if (texture) {
    G().values.Set(ShaderProperty::ToId(name), std::move(texture));
  } else {
    G().values.Remove(ShaderProperty::ToId(name));
  }
}
void ShaderGlobals::SetGlobalMatrix(std::string_view name, const Mat4& m) {
  G().values.Set(ShaderProperty::ToId(name), m);
}
void ShaderGlobals::SetGlobalVector(std::string_view name, const Vec4& v) {
  G().values.Set(ShaderProperty::ToId(name), v);
}
void ShaderGlobals::SetGlobalFloat(std::string_view name, float f) { G().values.Set(ShaderProperty::ToId(name), f); }
// Reading interns the name too. An unset name gives null here, and Mat4(1), Vec4(0) or 0 from the
// getters below.
std::shared_ptr<Texture> ShaderGlobals::GetGlobalTexture(std::string_view name) {
  return G().values.GetTexture(ShaderProperty::ToId(name));
}
Mat4 ShaderGlobals::GetGlobalMatrix(std::string_view name) { return G().values.GetMatrix(ShaderProperty::ToId(name)); }
Vec4 ShaderGlobals::GetGlobalVector(std::string_view name) { return G().values.GetVector(ShaderProperty::ToId(name)); }
float ShaderGlobals::GetGlobalFloat(std::string_view name) { return G().values.GetFloat(ShaderProperty::ToId(name)); }

// A set, not a counter: one DisableKeyword undoes any number of enables.
void ShaderGlobals::EnableKeyword(std::string_view keyword) { G().keywords.emplace(keyword); }
void ShaderGlobals::DisableKeyword(std::string_view keyword) {
  auto it = G().keywords.find(keyword);
  if (it != G().keywords.end()) G().keywords.erase(it);
}
bool ShaderGlobals::IsKeywordEnabled(std::string_view keyword) { return G().keywords.contains(keyword); }
const PropertySet& ShaderGlobals::Values() { return G().values; }
const std::set<std::string, std::less<>>& ShaderGlobals::Keywords() { return G().keywords; }
// Property ids stay, so ids cached by callers remain valid.
void ShaderGlobals::Reset() {
  G().values.Clear();
  G().keywords.clear();
}

}  // namespace eng
