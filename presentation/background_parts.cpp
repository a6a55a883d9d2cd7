/*
 * Turns texture names and measurements into ready game objects for the stage backgrounds. Child
 * creates and parents a bare object; Layer and Camera build on it, adding a textured quad or a
 * perspective camera. StackedGround starts from a Layer but swaps in a material whose GLSL also
 * draws the canopy, mist and fog, so the property names set there have to match the uniforms in
 * the shader strings. RegisterBackgroundTypes has to run before a stacked ground is built, because
 * the shader is looked up by name.
 */
#include "presentation/background_parts.h"

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "presentation/background_scene.h"

namespace qv {

namespace bg {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

namespace {

constexpr const char* kTexDir = "Sprites/Backgrounds/";

// Planes need Repeat because their uv runs far past 0..1; clamped, the edge texels would smear
// across the ground.
std::shared_ptr<eng::Texture> LoadTiled(const std::string& path) { return LoadTexture(path, eng::WrapMode::Repeat); }

}  // namespace

std::shared_ptr<eng::Texture> LoadTexture(const std::string& path, eng::WrapMode wrap) {
  auto tex = eng::Resources::Load<eng::Texture>(kTexDir + path);
  if (!tex) {
    eng::Log::Error("Background: texture \"{0}{1}\" is missing; that layer is left out", kTexDir, path);
    return nullptr;
  }
  tex->SetWrap(wrap);
  return tex;
}

GameObject* Child(const char* name, GameObject* parent, Vec3 localPos) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
  go->GetTransform()->SetLocalPosition(localPos);
  return go;
}

// The texture is loaded before any object is made, so a missing one leaves nothing half built in
// the scene. tile must not be zero, since the uv divides by it.
GameObject* Layer(const char* name, GameObject* parent, const std::string& texture, float halfWidth, float y, float z0,
                  float z1, float tile, int order, Color tint) {
  std::shared_ptr<eng::Texture> tex = LoadTiled(texture);
  if (!tex) return nullptr;
  auto mesh = std::make_shared<eng::Mesh>(name);
  mesh->vertices = {{-halfWidth, y, z0}, {halfWidth, y, z0}, {halfWidth, y, z1}, {-halfWidth, y, z1}};
  // Dividing positions by the tile size keeps the pattern's scale whatever the plane's extent:
  // with halfWidth 60 and tile 16, u runs from -3.75 to 3.75, and z from -40 to 260 gives v from
  // -2.5 to 16.25.
  mesh->uv = {{-halfWidth / tile, z0 / tile},
              {halfWidth / tile, z0 / tile},
              {halfWidth / tile, z1 / tile},
              {-halfWidth / tile, z1 / tile}};
  // Both triangles wind the same way, and for z1 above z0 their cross products point up, towards a
  // camera over the plane.
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  mesh->RecalculateBounds();
  GameObject* go = Child(name, parent);
  go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  // A layer that hides all below it needs no blending.
  const char* shader = tint.a >= 1.0f && tex->IsOpaque() ? "Sprites/Opaque" : "Sprites/Default";
  auto material = std::make_shared<eng::Material>(eng::Shader::Find(shader), name);
  material->SetMainTexture(tex);
  material->SetMainColor(tint);
  r->SetSharedMaterial(material);
  r->SetSortingLayerName("Default");
  r->SetSortingOrder(order);
  r->SetRenderLayer(kBackgroundRenderLayer);
  return go;
}

BackgroundCamera* Camera(const char* name, GameObject* parent, Vec3 localPos, float pitch, Color clear,
                         BackgroundCamera::CtrlType ctrl) {
  GameObject* go = Child(name, parent, localPos);
  go->GetTransform()->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
  auto* cam = go->AddComponent<eng::Camera>();
  cam->SetOrthographic(false);
  cam->SetFieldOfView(60.0f);
  cam->SetNearClipPlane(0.3f);
  cam->SetFarClipPlane(400.0f);
  // Above the clear camera's -100, so the texture is cleared before this camera draws into it.
  cam->SetDepth(-50.0f);
  cam->SetCullingMask(1u << kBackgroundRenderLayer);
  cam->SetBackgroundColor(clear);
  auto* bc = go->AddComponent<BackgroundCamera>();
  // Has to be set before Start runs, which attaches the camera by itself when it finds Auto.
  bc->ctrlType = ctrl;
  // Manual cameras start off; Awake ran before the type was set.
  if (ctrl == BackgroundCamera::CtrlType::Manual) cam->SetEnabled(false);
  return bc;
}

namespace {

// The ground with planes above it and a fog quad before the camera, all in
// one opaque pass: each pixel follows its eye ray from the ground up to where
// it meets each plane, then blends the layers as separate passes would, but
// without rounding to 8 bits between them. The eye comes from the view
// matrix of the (perspective) camera, the fog's height on its quad from the
// screen position and the lens. Whatever a pixel can take from its vertices
// is worked out there (the layers' uv and rects, the fog's ramp), since on
// the software renderer each texture read and sum per pixel shows in the
// frame. The ground's mesh carries no colours: its tint is the material's.
constexpr const char* kStackedVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
uniform mat4 u_ViewProj;
uniform vec4 _MainTex_ST;
uniform vec4 _CanopyPlane;
uniform vec4 _MistPlane;
uniform vec4 _CanopyTex_ST;
uniform vec4 _MistTex_ST;
uniform vec4 _LayerRect;
uniform vec4 _FogQuad;
uniform sampler2D _FogTex;
uniform vec4 _FogColor;
out vec2 v_UV;
out vec4 v_LayerUV;
out vec2 v_Fog;
flat out vec4 v_CanopyRect;
flat out vec4 v_MistRect;
flat out vec4 v_Fog0;
flat out vec4 v_Fog1;
flat out vec4 v_Fog2;
flat out vec4 v_Fog3;
// The layer rect (|x| <= w, z0 <= z <= z1) in a layer's uv.
vec4 RectInUV(vec2 scale, vec2 offset) {
  vec2 a = vec2(-_LayerRect.x, _LayerRect.y) * scale + offset;
  vec2 b = vec2(_LayerRect.x, _LayerRect.z) * scale + offset;
  return vec4(min(a, b), max(a, b));
}
// The fog's colour times its alpha, and its alpha, at height t of its quad.
vec4 FogAt(float t) {
  vec4 f = textureLod(_FogTex, vec2(0.5, t), 0.0) * _FogColor;
  return vec4(f.rgb * f.a, f.a);
}
void main() {
  gl_Position = u_ViewProj * vec4(a_Position, 1.0);
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  vec4 eye = inverse(u_ViewProj) * vec4(0.0, 0.0, 1.0, 0.0);
  vec3 e = eye.xyz / eye.w;
  vec3 ray = a_Position - e;
  // The ground is flat, so these are affine in its position and interpolate exactly.
  vec3 canopy = e + ray * ((_CanopyPlane.x - e.y) / ray.y);
  vec3 mist = e + ray * ((_MistPlane.x - e.y) / ray.y);
  vec2 canopyScale = _CanopyPlane.y * _CanopyTex_ST.xy, mistScale = _MistPlane.y * _MistTex_ST.xy;
  v_LayerUV = vec4(canopy.xz * canopyScale + _CanopyTex_ST.zw, mist.xz * mistScale + _MistTex_ST.zw);
  v_CanopyRect = RectInUV(canopyScale, _CanopyTex_ST.zw);
  v_MistRect = RectInUV(mistScale, _MistTex_ST.zw);
  float focal = length(vec3(u_ViewProj[0][1], u_ViewProj[1][1], u_ViewProj[2][1]));
  v_Fog = vec2(0.5 * gl_Position.w + gl_Position.y * _FogQuad.z / (2.0 * focal * _FogQuad.y), gl_Position.w);
  // The fog rises from the bottom of its quad to the top, the same across it:
  // the cubic through four reads of it stands in for a read at every pixel.
  vec4 p0 = FogAt(0.0), p1 = FogAt(1.0 / 3.0), p2 = FogAt(2.0 / 3.0), p3 = FogAt(1.0);
  v_Fog0 = p0;
  v_Fog1 = p1 - p0;
  v_Fog2 = (p2 - 2.0 * p1 + p0) / 2.0;
  v_Fog3 = (p3 - 3.0 * p2 + 3.0 * p1 - p0) / 6.0;
}
)";

// Mixes ground, canopy, mist and fog in that order, so the mist plane belongs above the canopy.
// Inside is 1 within a layer's rect and 0 outside, which ends the plane at its edges although the
// texture repeats. The fog height is divided per pixel because a ratio does not interpolate evenly
// under perspective. Its cubic uses forward differences with s from 0 to 3: s = 1 gives p0 + (p1 -
// p0) = p1, s = 2 gives p2 and s = 3 gives p3. fog.rgb already holds the alpha, so it is added
// unscaled.
constexpr const char* kStackedFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_LayerUV;
in vec2 v_Fog;
flat in vec4 v_CanopyRect;
flat in vec4 v_MistRect;
flat in vec4 v_Fog0;
flat in vec4 v_Fog1;
flat in vec4 v_Fog2;
flat in vec4 v_Fog3;
uniform sampler2D _MainTex;
uniform sampler2D _CanopyTex;
uniform sampler2D _MistTex;
uniform vec4 _Color;
uniform vec4 _CanopyColor;
uniform vec4 _MistColor;
out vec4 fragColor;
float Inside(vec2 uv, vec4 rect) { return step(rect.x, uv.x) * step(uv.x, rect.z) * step(rect.y, uv.y) * step(uv.y, rect.w); }
void main() {
  vec3 c = texture(_MainTex, v_UV).rgb * _Color.rgb;
  vec4 canopy = texture(_CanopyTex, v_LayerUV.xy) * _CanopyColor;
  c = mix(c, canopy.rgb, canopy.a * Inside(v_LayerUV.xy, v_CanopyRect));
  vec4 mist = texture(_MistTex, v_LayerUV.zw) * _MistColor;
  c = mix(c, mist.rgb, mist.a * Inside(v_LayerUV.zw, v_MistRect));
  float s = 3.0 * clamp(v_Fog.x / v_Fog.y, 0.0, 1.0);
  vec4 fog = v_Fog0 + s * (v_Fog1 + (s - 1.0) * (v_Fog2 + (s - 2.0) * v_Fog3));
  fragColor = vec4(c * (1.0 - fog.a) + fog.rgb, 1.0);
}
)";

constexpr const char* kStackedShader = "Background/StackedLayers";

void RegisterStackedShader() {
  eng::Shader::Register(
      std::make_shared<eng::Shader>(kStackedShader, eng::BlendMode::Opaque, kStackedVertex, kStackedFragment));
}

// Puts a plane or the fog into the stacked ground's material; a missing
// texture leaves its layer clear.
void StackLayer(eng::Material& m, const char* slot, const std::shared_ptr<eng::Texture>& tex, Color tint) {
  // With alpha 0 the layer's weight in the shader is 0, so what an unbound sampler returns makes
  // no difference.
  if (!tex) tint.a = 0.0f;
  m.SetTexture(std::string("_") + slot + "Tex", tex);
  m.SetColor(std::string("_") + slot + "Color", tint);
}

}  // namespace

// The shader uses no model matrix: vertices, plane heights and layer rect are taken in one space,
// so the parent belongs at the origin, unturned and unscaled. The eye has to be above both planes,
// as each is met on the ray from the eye down to the ground.
GameObject* StackedGround(GameObject* parent, const std::string& ground, float halfWidth, float z0, float z1,
                          float tile, Color tint, const Plane& canopy, const Plane& mist, const std::string& fog,
                          Color fogTint) {
  std::shared_ptr<eng::Texture> tex = LoadTiled(ground);
  if (!tex || !tex->IsOpaque() || tint.a < 1.0f) {
    eng::Log::Error("Background: ground \"{0}{1}\" is missing or not opaque; no ground", kTexDir, ground);
    return nullptr;
  }
  GameObject* go = Layer("ground", parent, ground, halfWidth, 0.0f, z0, z1, tile, 0, tint);
  auto material = std::make_shared<eng::Material>(eng::Shader::Find(kStackedShader), "ground");
  material->SetMainTexture(tex);
  material->SetMainColor(tint);
  StackLayer(*material, "Canopy", LoadTiled(canopy.texture), canopy.tint);
  StackLayer(*material, "Mist", LoadTiled(mist.texture), mist.tint);
  // Loaded without setting Repeat, under which a filtered read at height 0 or 1 would mix the
  // fog's top with its bottom. This bypasses LoadTexture, so a missing file is logged here.
  std::shared_ptr<eng::Texture> fogTex = eng::Resources::Load<eng::Texture>(kTexDir + fog);
  if (!fogTex) eng::Log::Error("Background: texture \"{0}{1}\" is missing; no fog", kTexDir, fog);
  StackLayer(*material, "Fog", fogTex, fogTint);
  material->SetVector("_CanopyPlane", eng::Vec4(canopy.y, 1.0f / canopy.tile, 0.0f, 0.0f));
  material->SetVector("_MistPlane", eng::Vec4(mist.y, 1.0f / mist.tile, 0.0f, 0.0f));
  material->SetVector("_LayerRect", eng::Vec4(halfWidth, z0, z1, 0.0f));
  // y is the fog quad's half height and z its distance. A screen height h from -1 to 1 reads the
  // fog at 0.5 + h * 2 / (2 * focal * 3); with a focal factor of 1.732 the screen's top reads it
  // at about 0.69 and the bottom at 0.31.
  material->SetVector("_FogQuad", eng::Vec4(3.0f, 3.0f, 2.0f, 0.0f));
  go->GetComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

// speed is per fixed step, so 0.12 crosses a loop of 48 in 400 steps. The jump back stays unseen
// on a repeating ground when loopEnd is a whole number of tiles, as 48 is for a 16-unit tile.
// startMove is left false, so the rig waits for SetStartMove.
BgCameraMoveController* Flight(GameObject* rig, float speed, float loopEnd) {
  auto* move = rig->AddComponent<BgCameraMoveController>();
  move->moveSpeed = speed;
  move->loopPosStart = 0.0f;
  move->loopPosEnd = loopEnd;
  return move;
}

GameObject* PlainGround(const char* name, Color tint, GameObject*& rig, BackgroundCamera*& cam,
                        BackgroundCamera::CtrlType ctrl, GameObject** ground) {
  GameObject* root = GameObject::Create(name);
  rig = Child("CameraRoot", root);
  cam = Camera("Camera", rig, {0.0f, 14.0f, -6.0f}, 52.0f, Color(0.02f, 0.02f, 0.03f, 1.0f), ctrl);
  // BuildFlight loops the rig over 0 to 48, so the camera's z stays between -6 and 42, well inside
  // the ground's -40 to 260.
  GameObject* g = Layer("ground", root, "St01/ground", 60.0f, 0.0f, -40.0f, 260.0f, 16.0f, 0, tint);
  if (ground) *ground = g;
  return root;
}

}  // namespace bg

void RegisterBackgroundTypes() {
  ENG_REGISTER_COMPONENT(BackgroundManager);
  ENG_REGISTER_COMPONENT(BackgroundRenderer);
  ENG_REGISTER_COMPONENT(BackgroundCamera);
  ENG_REGISTER_COMPONENT(SpellBgCamera);
  ENG_REGISTER_COMPONENT(ScreenAreaMark);
  ENG_REGISTER_COMPONENT(BgCameraMoveController);
  ENG_REGISTER_COMPONENT(CameraParamsConfigCtrl);
  ENG_REGISTER_COMPONENT(TextureDrift);
  // RegisterStackedShader is local to this source file, so code elsewhere reaches it through this
  // call.
  bg::RegisterStackedShader();
}

}  // namespace qv
