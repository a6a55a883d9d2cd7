/*
 * Draws render passes with OpenGL. Execute binds the pass's target, clears within its viewport,
 * uploads the list's vertices and indices into one shared pair of buffers, and has DrawOne draw
 * each batch. DrawOne picks the shader variant through GetProgram and fetches textures through
 * TextureName, which both create GL objects on first need and keep them for later draws.
 * BeginFrame must come first, as it sets the screen size used when the target is null. The GL
 * context must be current throughout.
 */
#include "engine/render/gl_backend.h"

#include <epoxy/gl.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace eng {

namespace {

// The GL side of one texture: its texture name and, for render textures, the
// framebuffer and depth buffer. Freed only while the backend (and so its
// context) that made it is still alive.
struct GlTexture : GpuResource {
  // Points at the flag of the backend that made the texture, both to tell whether its context
  // still exists and to tell one backend's textures from another's.
  std::weak_ptr<bool> alive;
  GLuint tex = 0, fbo = 0, depth = 0;
  std::uint32_t version = 0, pixelVersion = 0;
  ~GlTexture() override {
    auto a = alive.lock();
    if (!a || !*a) return;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (tex) glDeleteTextures(1, &tex);
  }
};

GLuint Compile(GLenum kind, const std::string& src, const std::string& shaderName) {
  GLuint s = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    Log::Error("GlBackend: shader {0} does not compile: {1}", shaderName, log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Keyword defines go right after the "#version" line.
std::string WithDefines(const std::string& src, const std::string& defines) {
  if (defines.empty()) return src;
  const auto nl = src.find('\n');
  // GLSL wants #version before any other code, so the defines cannot go in front of it; a source
  // that does not start with it gets them at the top.
  if (src.rfind("#version", 0) == 0 && nl != std::string::npos)
    return src.substr(0, nl + 1) + defines + src.substr(nl + 1);
  return defines + src;
}

// Acts on the texture bound at the time of the call. The minifying filter must not be a mipmap
// one: only level 0 is uploaded, and the texture would then be incomplete.
void ApplyFilter(const Texture& t) {
  const GLint f = t.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint w = t.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// The nearest setting wins: the draw's property block, then the material, then the globals. Null
// when none has the property.
const ShaderValue* Resolve(int property, const MaterialPropertyBlock* props, const Material& m) {
  if (props) {
    if (const ShaderValue* v = props->Values().Find(property)) return v;
  }
  if (const ShaderValue* v = m.Values().Find(property)) return v;
  return ShaderGlobals::Values().Find(property);
}

bool EndsWith(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

bool GlBackend::ContextAvailable() {
  // epoxy answers 0 when no context is current.
  return epoxy_gl_version() >= 33;
}

GlBackend::GlBackend() : alive_(std::make_shared<bool>(true)) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The element buffer binding is part of the vertex array's state, and each glVertexAttribPointer
  // below records the array buffer bound at that moment, so these binds must come first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);

  // Used where a draw has no texture: multiplying by white leaves the colour as it is.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlBackend::~GlBackend() {
  for (auto& [key, p] : programs_) {
    if (p.id) glDeleteProgram(p.id);
  }
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  // Textures that outlive the backend must not free names of a dead context.
  *alive_ = false;
}

void GlBackend::BeginFrame(int screenWidth, int screenHeight) {
  screenW_ = screenWidth;
  screenH_ = screenHeight;
}

GlBackend::Program* GlBackend::GetProgram(const Shader& shader, std::uint32_t keywordMask) {
  const auto key = std::make_pair(shader.Id(), keywordMask);
  auto it = programs_.find(key);
  // Shader ids are recycled: a program built for another shader of the same id is rebuilt.
  if (it != programs_.end() && programShaderNames_[shader.Id()] == shader.Name()) return &it->second;
  if (it != programs_.end()) {
    if (it->second.id) glDeleteProgram(it->second.id);
    programs_.erase(it);
  }
  programShaderNames_[shader.Id()] = shader.Name();
  Program& p = programs_[key];

  std::string defines;
  for (std::size_t i = 0; i < shader.Keywords().size(); ++i) {
    // Bit i means keyword i, in the order DrawOne builds the mask: 5 defines the first and the
    // third.
    if (keywordMask & (1u << i)) defines += "#define " + shader.Keywords()[i] + " 1\n";
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, WithDefines(shader.VertexSource(), defines), shader.Name());
  GLuint fs = Compile(GL_FRAGMENT_SHADER, WithDefines(shader.FragmentSource(), defines), shader.Name());
  // The entry stays in the map with ok not set, so a broken variant is logged once and not
  // compiled again at every draw.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return &p;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  // Takes effect at link time, so it must come before glLinkProgram; the numbers match the
  // attributes set up in the constructor.
  glBindAttribLocation(p.id, 0, "a_Position");
  glBindAttribLocation(p.id, 1, "a_UV");
  glBindAttribLocation(p.id, 2, "a_Color");
  glLinkProgram(p.id);
  // GL keeps attached shaders until the program is deleted, so this only gives up our hold.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log - 1, nullptr, log);
    Log::Error("GlBackend: shader {0} does not link: {1}", shader.Name(), log);
    glDeleteProgram(p.id);
    p.id = 0;
    return &p;
  }
  // glUniform1i below writes to the program in use.
  glUseProgram(p.id);
  p.viewProj = glGetUniformLocation(p.id, "u_ViewProj");
  GLint count = 0;
  glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
  int unit = 1;  // unit 0 is "_MainTex"
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.id, GLuint(i), sizeof name - 1, nullptr, &size, &type, name);
    std::string n(name);
    if (n.rfind("gl_", 0) == 0 || n == "u_ViewProj") continue;
    // GL reports an array as "name[0]"; the property goes by the bare name.
    if (EndsWith(n, "[0]")) n.resize(n.size() - 3);
    Uniform u{ShaderProperty::ToId(n), glGetUniformLocation(p.id, name), type, -1};
    if (type == GL_SAMPLER_2D) {
      // Samplers get their units once, kept in the program: _MainTex 0 and the others 1, 2 and so
      // on. A unit of -1 marks a uniform that is no sampler.
      u.unit = n == "_MainTex" ? 0 : unit++;
      glUniform1i(u.location, u.unit);
    }
    p.uniforms.push_back(u);
  }
  p.ok = true;
  return &p;
}

unsigned GlBackend::TextureName(const Texture* t) {
  if (!t) return white_;
  auto* g = dynamic_cast<GlTexture*>(t->Gpu());
  // True for a texture without a GL side yet, and for one whose GL side belongs to another
  // backend.
  if (!g || g->alive.lock() != alive_) {
    auto fresh = std::make_unique<GlTexture>();
    fresh->alive = alive_;
    g = fresh.get();
    t->SetGpu(std::move(fresh));
    glGenTextures(1, &g->tex);
    g->version = 0;
  }
  if (g->version != t->Version()) {
    // Binds on the active unit, which is why DrawOne selects the unit before it calls here.
    glBindTexture(GL_TEXTURE_2D, g->tex);
    // A filter or wrap change alone keeps what was uploaded.
    if (g->pixelVersion != t->PixelVersion()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // With null data GL allocates the storage and leaves the contents undefined until something
      // draws into it.
      const std::vector<std::uint8_t>* px = t->PixelsForUpload();
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   px ? px->data() : nullptr);
      g->pixelVersion = t->PixelVersion();
      t->Uploaded();
    }
    ApplyFilter(*t);
    g->version = t->Version();
  }
  return g->tex;
}

bool GlBackend::BindTarget(const RenderTexture* target, int& width, int& height) {
  if (!target) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = screenW_;
    height = screenH_;
    return true;
  }
  TextureName(target);
  auto* g = static_cast<GlTexture*>(target->Gpu());
  if (!g->fbo) {
    glGenFramebuffers(1, &g->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g->tex, 0);
    if (target->DepthBits() > 0) {
      glGenRenderbuffers(1, &g->depth);
      glBindRenderbuffer(GL_RENDERBUFFER, g->depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->Width(), target->Height());
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("GlBackend: render texture {0} ({1}x{2}) cannot be drawn into", target->Name(), target->Width(),
                 target->Height());
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
  width = target->Width();
  height = target->Height();
  return true;
}

void GlBackend::ClearTarget(const RenderTexture* target, bool color, bool depth, const Color& value) {
  int w = 0, h = 0;
  if (!BindTarget(target, w, h)) return;
  // glClear obeys the scissor box and the depth mask, though not the viewport, so both must be
  // opened for a whole-target clear.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  glClearColor(value.r, value.g, value.b, value.a);
  glDepthMask(GL_TRUE);
  glClear((color ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u));
}

void GlBackend::Execute(const RenderPass& pass) {
  int w = 0, h = 0;
  if (!BindTarget(pass.target, w, h)) return;
  const IntRect& vp = pass.viewport;
  glViewport(vp.x, vp.y, vp.width, vp.height);
  if (pass.clearColor || pass.clearDepth) {
    // Limits the clear to the viewport, so cameras sharing a target do not wipe each other's part.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glClearColor(pass.clearValue.r, pass.clearValue.g, pass.clearValue.b, pass.clearValue.a);
    glDepthMask(GL_TRUE);
    glClear((pass.clearColor ? GL_COLOR_BUFFER_BIT : 0u) | (pass.clearDepth ? GL_DEPTH_BUFFER_BIT : 0u));
    glDisable(GL_SCISSOR_TEST);
  }
  if (!pass.list || pass.list->Batches().empty()) return;

  const auto& verts = pass.list->Vertices();
  const auto& idx = pass.list->Indices();
  // Bound before the index upload, because the element buffer is reached through the vertex array.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan and refill: the driver hands out fresh storage instead of
  // waiting for last frame's draws.
  const std::size_t vbytes = verts.size() * sizeof(Vertex), ibytes = idx.size() * sizeof(std::uint32_t);
  // Reserves half as much again as needed and never shrinks: 1000 bytes reserve 1500, so a later
  // 1400 fits.
  if (vbytes > vboSize_) vboSize_ = vbytes + vbytes / 2;
  if (ibytes > iboSize_) iboSize_ = ibytes + ibytes / 2;
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboSize_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), verts.data());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboSize_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), idx.data());

  // Flipped or mirrored quads reverse their winding and would vanish with culling on.
  glDisable(GL_CULL_FACE);
  for (const DrawBatch& b : pass.list->Batches()) DrawOne(b, pass.viewProjection);
  glBindVertexArray(0);
  // The last batch may have turned depth writes off, which would also block later depth clears.
  glDepthMask(GL_TRUE);
}

void GlBackend::DrawOne(const DrawBatch& b, const Mat4& viewProj) {
  const Material& m = *b.material;
  const Shader* shader = m.GetShader().get();
  if (!shader) return;
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < shader->Keywords().size(); ++i) {
    const std::string& kw = shader->Keywords()[i];
    if (m.IsKeywordEnabled(kw) || ShaderGlobals::IsKeywordEnabled(kw)) mask |= 1u << i;
  }
  Program* p = GetProgram(*shader, mask);
  if (!p->ok) return;
  glUseProgram(p->id);
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));

  static const int mainTex = ShaderProperty::MainTex();
  for (const Uniform& u : p->uniforms) {
    if (u.unit >= 0) {
      const Texture* t = nullptr;
      if (u.property == mainTex) {
        t = b.texture;
      } else if (const ShaderValue* v = Resolve(u.property, b.properties, m)) {
        // A value of another kind leaves t null, which TextureName answers with white.
        if (auto* tp = std::get_if<std::shared_ptr<Texture>>(v)) t = tp->get();
      }
      glActiveTexture(GL_TEXTURE0 + GLenum(u.unit));
      glBindTexture(GL_TEXTURE_2D, TextureName(t));
      continue;
    }
    // Uniforms keep their value in the program between draws, so an unset float, vector or matrix
    // is written with a default here; otherwise it would show the previous material's value.
    const ShaderValue* v = Resolve(u.property, b.properties, m);
    switch (u.type) {
      case GL_FLOAT: {
        glUniform1f(u.location, v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f);
        break;
      }
      case GL_FLOAT_VEC4: {
        Vec4 val(0);
        if (v && std::holds_alternative<Vec4>(*v)) {
          val = std::get<Vec4>(*v);
        } else if (u.property == ShaderProperty::Color()) {
          // An unset tint is white, so it changes nothing.
          val = Vec4(1);
        } else if (EndsWith(ShaderProperty::NameOf(u.property), "_ST")) {
          // Scale 1 and offset 0, for shaders that apply xy and zw to the UV that way.
          val = Vec4(1, 1, 0, 0);
        }
        glUniform4fv(u.location, 1, glm::value_ptr(val));
        break;
      }
      case GL_FLOAT_MAT4: {
        const Mat4 val = v && std::holds_alternative<Mat4>(*v) ? std::get<Mat4>(*v) : Mat4(1.0f);
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(val));
        break;
      }
      default: break;
    }
  }
  glActiveTexture(GL_TEXTURE0);

  switch (shader->Blend()) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage adds up in a render texture: 0.5 over 0.5 gives
      // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
  if (shader->DepthTest()) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    // With the test off GL writes no depth either, so DepthWrite counts only together with
    // DepthTest.
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(shader->DepthWrite() ? GL_TRUE : GL_FALSE);
  // GL takes a byte offset into the index buffer: firstIndex 6 becomes 24.
  glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(std::uintptr_t(b.firstIndex) * sizeof(std::uint32_t)));
}

bool GlBackend::ReadPixels(const RenderTexture* target, std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!BindTarget(target, width, height) || width <= 0 || height <= 0) return false;
  // Sizes multiply as size_t so that a large target does not overflow int.
  rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace eng
