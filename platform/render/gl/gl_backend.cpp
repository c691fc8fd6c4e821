/*
 * Draws the renderer's plain data with OpenGL: cameras, command lists and UI all land in an
 * offscreen main target, which Present copies to the window's framebuffer. BeginFrame has to come
 * first, since it sets the screen size that later scaling divides by and clears the main target.
 * Meshes, textures and render targets are mirrored on the GPU by id and made again when the
 * asset's version changes; FreeDead drops those whose assets are gone. Draws share one instance
 * buffer: UploadInstances fills it for a pass, and DrawInstances then points into it. GL state
 * carries over from call to call, so each pass sets what it depends on, and all of it needs the
 * context current.
 */
#include "platform/render/gl/gl_backend.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <variant>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/gl/gl_shaders.hpp"
#include "platform/render/gl/gl_text.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/shader.hpp"

namespace platform {
namespace {

// Side of the square shadow map in texels. RenderShadowMap also derives its snapping step from it,
// so the texture and the step stay in agreement.
constexpr int kShadowMapSize = 2048;
// 16 + 4 floats make 80 bytes per instance, read by the vertex stage as five four-float attributes
// at locations 3 to 7. A change here has to be matched in UploadInstances, MeshFor, DrawInstances
// and the mesh vertex shader.
constexpr int kInstanceFloats = 20;  // model matrix + tint
// Unit 0 holds the main or blitted texture, unit 1 the shadow map, and a material's other textures
// take units from 2 upwards.
constexpr GLuint kMainTexUnit = 0;
constexpr GLuint kShadowUnit = 1;
constexpr GLuint kFirstExtraUnit = 2;

// These values index builtins_, and kBuiltInCount sizes it, so new programs go before the last
// entry and need a matching line in the constructor.
enum BuiltInProgram { kLit, kUnlit, kGradientSky, kSixSidedSky, kBlit, kDepth, kUi, kDebug, kBuiltInCount };

// Logs the info log when `status` is not set; Get/GetLog are the shader or program getters.
template <class Get, class GetLog>
void CheckStatus(GLuint object, GLenum status, Get get, GetLog get_log, const std::string& what, const char* verb) {
  GLint ok = 0;
  get(object, status, &ok);
  if (ok) return;
  char log[2048];
  // The buffer size caps the message: GL cuts a longer log short and still ends it with a null
  // character.
  get_log(object, sizeof log, nullptr, log);
  Log::Error("Shader '" + what + "' does not " + verb + ": " + log);
}

// A failed compile is only logged. The shader object is returned either way, so Link carries on
// and reports its own failure as well.
GLuint Compile(GLenum type, const std::string& source, const std::string& what) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  CheckStatus(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, what, "compile");
  return s;
}

GLuint Link(const std::string& vertex, const std::string& fragment, const std::string& what) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it together with the program, so nobody
  // has to keep the two shader ids.
  glDeleteShader(vs);
  glDeleteShader(fs);
  CheckStatus(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, what, "link");
  return p;
}

// Magnification has no mip levels in GL, so callers pass mip = false for that filter, and also for
// textures that are given no mip chain.
GLint Filter(FilterMode f, bool mip) {
  if (f == FilterMode::Point) return mip ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
  return mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
}

Vec4 ColorVec(Color c) { return {c.r, c.g, c.b, c.a}; }

// Binds a vertex array and refills its buffer with this draw's vertices.
template <class Vertex>
void StreamVertices(GLuint vao, GLuint buffer, const std::vector<Vertex>& vertices) {
  // The attribute layout was recorded in the vertex array by the constructor, so the array and the
  // buffer must be the pair set up there and Vertex the type it was set up for. Replacing the
  // whole store lets the driver hand out fresh memory rather than wait for draws still reading the
  // old one.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
}

// Debug-view spheres: wire ones as three great circles, solid ones as a coarse latitude and
// longitude mesh.
constexpr int kCircleSegments = 24;
constexpr int kSphereRings = 8;
constexpr int kSphereSlices = 12;

// A point on the unit sphere. Ring 0 is the top pole (0, 1, 0) and ring 8 the bottom one; ring 4,
// slice 0 gives theta = pi / 2, phi = 0 and so (1, 0, 0). Slice 12 comes round to slice 0 again,
// which lets callers ask for slice + 1 without wrapping it.
Vec3 SpherePoint(int ring, int slice) {
  const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(kSphereRings);
  const float phi = glm::two_pi<float>() * static_cast<float>(slice) / static_cast<float>(kSphereSlices);
  return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// Writes a separate pair of points for each segment, as GL_LINES wants: 3 circles x 24 segments x
// 2 ends = 144 vertices.
void AppendWireSphere(const GizmoSphere& s, std::vector<GlBackendDebugVertex>& out) {
  for (int axis = 0; axis < 3; ++axis) {
    for (int i = 0; i < kCircleSegments; ++i) {
      for (int end = 0; end < 2; ++end) {
        const float a = glm::two_pi<float>() * static_cast<float>(i + end) / static_cast<float>(kCircleSegments);
        Vec3 p{0.0f};
        // The circle lies in the plane across `axis`: for axis 0 the cosine goes to y and the sine
        // to z, while x stays 0.
        p[(axis + 1) % 3] = std::cos(a);
        p[(axis + 2) % 3] = std::sin(a);
        out.push_back({s.center + p * s.radius, s.color});
      }
    }
  }
}

// Two triangles per cell, 8 x 12 x 6 = 576 vertices. At the poles one triangle of each cell has
// two corners in the same place and covers nothing. The winding is of no concern, since DrawDebug
// turns culling off.
void AppendSolidSphere(const GizmoSphere& s, std::vector<GlBackendDebugVertex>& out) {
  auto at = [&](int ring, int slice) { out.push_back({s.center + SpherePoint(ring, slice) * s.radius, s.color}); };
  for (int ring = 0; ring < kSphereRings; ++ring) {
    for (int slice = 0; slice < kSphereSlices; ++slice) {
      at(ring, slice);
      at(ring + 1, slice);
      at(ring + 1, slice + 1);
      at(ring, slice);
      at(ring + 1, slice + 1);
      at(ring, slice + 1);
    }
  }
}

}  // namespace

// Owns a linked GL program and looks its fixed uniforms up once. A uniform the program lacks gets
// location -1, which the glUniform calls silently ignore; that is why BindMaterial can set the
// same uniforms on every program without asking what it is.
struct GlBackend::Program {
  GLuint id = 0;
  bool lit = false;
  std::unordered_map<int, GLint> properties;  // by property id; -1 when the program lacks it
  GLint view = -1, projection = -1, lightViewProj = -1, eye = -1, lightDir = -1, lightColor = -1, ambient = -1;
  GLint shadowMap = -1, shadowStrength = -1, useShadows = -1, fogColor = -1, fogParams = -1, invViewProj = -1;
  GLint color = -1, mainTex = -1, mainTexST = -1, screen = -1, uiTexture = -1;

  Program(GLuint program, bool is_lit) : id(program), lit(is_lit) {
    auto at = [&](const char* n) { return glGetUniformLocation(id, n); };
    view = at("u_view");
    projection = at("u_projection");
    lightViewProj = at("u_lightViewProj");
    eye = at("u_eye");
    lightDir = at("u_lightDir");
    lightColor = at("u_lightColor");
    ambient = at("u_ambient");
    shadowMap = at("u_shadowMap");
    shadowStrength = at("u_shadowStrength");
    useShadows = at("u_useShadows");
    fogColor = at("u_fogColor");
    fogParams = at("u_fogParams");
    invViewProj = at("u_invViewProj");
    color = at("_Color");
    mainTex = at("_MainTex");
    mainTexST = at("_MainTex_ST");
    screen = at("u_screen");
    uiTexture = at("u_texture");
  }
  ~Program() { glDeleteProgram(id); }
  GLint Property(int property) {
    auto it = properties.find(property);
    // A location of -1 is remembered too, so a property that the shader lacks costs one GL query
    // rather than one per draw.
    if (it != properties.end()) return it->second;
    const GLint loc = glGetUniformLocation(id, Shader::PropertyName(property).c_str());
    properties.emplace(property, loc);
    return loc;
  }
};

// A mesh's GPU copy. `version` is the mesh version last uploaded, which MeshFor compares to decide
// on a new upload, and `count` is the number of indices, not of vertices.
struct GlBackend::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  std::uint64_t version = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

// A Texture2D's GPU copy, with the version of the pixels it was filled from.
struct GlBackend::GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  ~GpuTexture() { glDeleteTextures(1, &id); }
};

// An offscreen framebuffer that owns its colour texture and, if asked for, a depth renderbuffer.
// It cannot be resized: its owners build a new one when the size or version changes, and the old
// picture is lost with it.
struct GlBackend::Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  std::uint64_t version = 0;
  Target(int w, int h, bool with_depth, FilterMode filter) : width(w), height(h) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter(filter, false));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter(filter, false));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    // The new framebuffer stays bound after construction, so code that goes on to draw elsewhere
    // binds its own target after this, not before.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (with_depth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Render target is incomplete");
    // A fresh texture's contents are undefined, so it starts as opaque black in case it is sampled
    // before anything is drawn into it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | (with_depth ? GL_DEPTH_BUFFER_BIT : 0u));
  }
  ~Target() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
  }
  void Bind() const {
    // The viewport is not part of a framebuffer's state, so it is set along with the binding;
    // otherwise the last target's size would still apply.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
  }
};

// Compiles the built-in programs up front and creates the objects that live as long as the
// backend. The shadow map is left out, as EnsureShadowMap makes it on first need. A shader that
// fails is logged and its slot is still filled, so BuiltIn can dereference every entry.
GlBackend::GlBackend() : text_(std::make_unique<GlTextCache>()) {
  using namespace gl_shaders;
  const std::string prelude = kFragmentPrelude;
  const std::string mesh_vertex = std::string(kVertexOutputs) + kMeshVertex;
  const std::string full_screen = std::string(kVertexOutputs) + kFullScreenVertex;
  builtins_.resize(kBuiltInCount);
  builtins_[kLit] = std::make_unique<Program>(Link(mesh_vertex, prelude + kLitFragment, "Standard"), true);
  builtins_[kUnlit] = std::make_unique<Program>(Link(mesh_vertex, prelude + kUnlitFragment, "Unlit"), false);
  builtins_[kGradientSky] =
      std::make_unique<Program>(Link(full_screen, prelude + kGradientSkyFragment, "Skybox/Gradient"), false);
  builtins_[kSixSidedSky] =
      std::make_unique<Program>(Link(full_screen, prelude + kSixSidedSkyFragment, "Skybox/6 Sided"), false);
  builtins_[kBlit] = std::make_unique<Program>(Link(full_screen, prelude + kBlitFragment, "Hidden/Blit"), false);
  builtins_[kDepth] = std::make_unique<Program>(Link(mesh_vertex, prelude + kDepthFragment, "Depth"), false);
  builtins_[kUi] = std::make_unique<Program>(Link(kUiVertex, kUiFragment, "UI"), false);
  builtins_[kDebug] = std::make_unique<Program>(Link(kDebugVertex, kDebugFragment, "Debug"), false);

  glGenBuffers(1, &instance_buffer_);
  glGenVertexArrays(1, &empty_vao_);
  glGenVertexArrays(1, &ui_vao_);
  glGenBuffers(1, &ui_buffer_);
  // A float attribute of a streamed vertex array.
  auto attribute = [](GLuint location, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  // glVertexAttribPointer records whichever buffer is bound at that moment, so the vertex array
  // and its buffer are both bound before the attributes are described. The offsets come from
  // UiVertex itself and follow a change in its member order; the component counts are written by
  // hand.
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_buffer_);
  attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));

  glGenVertexArrays(1, &debug_vao_);
  glGenBuffers(1, &debug_buffer_);
  glBindVertexArray(debug_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, debug_buffer_);
  attribute(0, 3, sizeof(GlBackendDebugVertex), offsetof(GlBackendDebugVertex, position));
  attribute(1, 4, sizeof(GlBackendDebugVertex), offsetof(GlBackendDebugVertex, color));
  glBindVertexArray(0);

  // One white texel, bound wherever a texture is absent: a shader that multiplies its colour by
  // the texture then shows the plain colour.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The caches go first, because their elements' destructors delete GL objects. The context must
// still be current through all of this.
GlBackend::~GlBackend() {
  text_.reset();
  programs_.clear();
  blit_programs_.clear();
  builtins_.clear();
  meshes_.clear();
  textures_.clear();
  targets_.clear();
  temporaries_.clear();
  main_.reset();
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteVertexArrays(1, &ui_vao_);
  glDeleteBuffers(1, &ui_buffer_);
  glDeleteVertexArrays(1, &debug_vao_);
  glDeleteBuffers(1, &debug_buffer_);
  glDeleteTextures(1, &white_);
  if (shadow_map_ != 0) glDeleteTextures(1, &shadow_map_);
  if (shadow_fbo_ != 0) glDeleteFramebuffers(1, &shadow_fbo_);
}

// Zero in either direction means that the main target takes that side from the screen size. The
// new size is picked up by the next EnsureMainTarget call, not here.
void GlBackend::SetOutputSize(int width, int height) {
  output_w_ = std::max(width, 0);
  output_h_ = std::max(height, 0);
}

GlBackend::Program& GlBackend::BuiltIn(int which) { return *builtins_[static_cast<std::size_t>(which)]; }

// Picks the program for drawing with a shader. Without fragment source the name chooses a
// built-in, and a missing shader or an unknown name falls back to unlit. With source, the program
// is linked on first use and kept under the shader's address; a failed link is kept as well, so
// its error is logged once and not on every draw.
GlBackend::Program& GlBackend::ProgramFor(const Shader* shader) {
  if (shader == nullptr) return BuiltIn(kUnlit);
  if (shader->fragmentSource.empty()) {
    if (shader->name == "Standard" || shader->name == "Transparent") return BuiltIn(kLit);
    if (shader->name == "Skybox/Gradient") return BuiltIn(kGradientSky);
    if (shader->name == "Skybox/6 Sided") return BuiltIn(kSixSidedSky);
    if (shader->name == "Hidden/Blit") return BuiltIn(kBlit);
    return BuiltIn(kUnlit);
  }
  auto& slot = programs_[shader];
  if (!slot) {
    // For meshes; BlitTo links the same fragment with the full-screen vertex stage.
    slot = std::make_unique<Program>(
        Link(std::string(gl_shaders::kVertexOutputs) + gl_shaders::kMeshVertex, std::string(gl_shaders::kFragmentPrelude) + shader->fragmentSource, shader->name),
        false);
  }
  return *slot;
}

// Returns the GPU copy of a mesh, uploading it on first use or after its version has changed. Each
// vertex becomes 8 floats (position, normal, uv), 32 bytes, with the normal at byte 12 and the uv
// at byte 24.
GlBackend::GpuMesh& GlBackend::MeshFor(const Mesh& mesh) {
  auto& slot = meshes_[mesh.id()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ebo);
  }
  if (slot->version != mesh.version()) {
    const auto& v = mesh.vertices();
    std::vector<float> data;
    data.reserve(v.size() * 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Normals and uvs may be shorter than the vertex list; the vertices beyond their end get an
      // up normal and a zero uv, so the interleaved data stays aligned.
      const Vec3 n = i < mesh.normals().size() ? mesh.normals()[i] : math::kUp;
      const Vec2 uv = i < mesh.uv().size() ? mesh.uv()[i] : Vec2(0.0f);
      data.insert(data.end(), {v[i].x, v[i].y, v[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, so this must happen while slot->vao
    // is bound, and the array is unbound below before other code can touch that binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ebo);
    const auto& t = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(std::uint32_t)), t.data(),
                 GL_STATIC_DRAW);
    // Locations 3 to 7 advance once per instance instead of once per vertex. Their pointers are
    // left to DrawInstances, since the offset differs for each batch.
    for (GLuint loc = 3; loc <= 7; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    slot->count = static_cast<GLsizei>(t.size());
    slot->version = mesh.version();
  }
  return *slot;
}

// Gives the GL texture to sample for an engine texture. A render texture resolves to its target's
// colour attachment, which is created here if nothing has drawn to it yet. Null and other texture
// types give the white texel. An upload binds the texture on the active unit, so callers select
// the unit first.
unsigned GlBackend::TextureFor(const Texture* texture) {
  if (texture == nullptr) return white_;
  if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) return RenderTarget(*rt).color;
  const auto* t2 = dynamic_cast<const Texture2D*>(texture);
  if (t2 == nullptr) return white_;
  auto& slot = textures_[t2->id()];
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    glGenTextures(1, &slot->id);
  }
  if (slot->version != t2->version()) {
    glBindTexture(GL_TEXTURE_2D, slot->id);
    // Four-byte pixels make every row a multiple of 4 bytes, so this alignment adds no padding at
    // any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t2->pixels().data());
    // The minifying filter set next reads mip levels, and without a full chain the texture would
    // be incomplete and not sample properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter(t2->filterMode, true));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter(t2->filterMode, false));
    const GLint wrap = t2->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    slot->version = t2->version();
  }
  return slot->id;
}

// The target for a render texture, rebuilt when its version changes. A reference from an earlier
// call is invalid once that happens, so look the target up again rather than keep it.
GlBackend::Target& GlBackend::RenderTarget(const RenderTexture& rt) {
  auto& slot = targets_[rt.id()];
  if (!slot || slot->version != rt.version()) {
    slot = std::make_unique<Target>(rt.width(), rt.height(), rt.depth() > 0, rt.filterMode);
    slot->version = rt.version();
  }
  return *slot;
}

// Command-list targets by property id. Asking again for the same id and size returns the existing
// target with its picture intact; another size replaces it with a black one.
GlBackend::Target& GlBackend::TemporaryTarget(int id, int w, int h, int depth, FilterMode filter) {
  auto& slot = temporaries_[id];
  if (!slot || slot->width != w || slot->height != h) slot = std::make_unique<Target>(w, h, depth > 0, filter);
  return *slot;
}

// Makes or replaces the main target to fit the wanted size. Each side comes from the output size
// if that is above zero, else from the screen size with its fraction cut off. It can replace
// main_, so pointers to the target are fetched after this call.
void GlBackend::EnsureMainTarget() {
  const int w = output_w_ > 0 ? output_w_ : static_cast<int>(screen_.x);
  const int h = output_h_ > 0 ? output_h_ : static_cast<int>(screen_.y);
  if (!main_ || main_->width != w || main_->height != h)
    main_ = std::make_unique<Target>(std::max(w, 1), std::max(h, 1), true, FilterMode::Bilinear);
}

// Makes the shadow map on first use and keeps it, since its size is fixed.
void GlBackend::EnsureShadowMap() {
  if (shadow_map_ != 0) return;
  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler returns the result of testing a reference depth against
  // the stored one: lit where the reference is less or equal. Linear filtering can then blend the
  // results of neighbouring texels, which softens the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  // There is no colour attachment, and some GL versions call such a framebuffer incomplete unless
  // its draw and read buffers are set to none.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

// Releases the GPU copies of assets that have died since the last call. The top bit of an id marks
// a mesh: bit 63 plus 5 frees mesh 5, while a plain 5 is a texture or a render texture. The id
// does not say which, so both maps are asked; erasing an absent key does nothing.
void GlBackend::FreeDead() {
  for (std::uint64_t id : gpu_assets::TakeDead()) {
    if (id >> 63) {
      meshes_.erase(id & ~(1ull << 63));
    } else {
      textures_.erase(id);
      targets_.erase(id);
    }
  }
}

void GlBackend::BeginFrame(Vec2 screen_size) {
  // Kept at 1 or more, because DrawCamera divides by it. It is set before EnsureMainTarget, which
  // may size the target from it.
  screen_ = glm::max(screen_size, Vec2(1.0f));
  draw_calls_ = 0;
  FreeDead();
  EnsureMainTarget();
  main_->Bind();
  // Cleared as a whole here, because each camera clears only its own viewport and the parts that
  // no camera covers would keep the last frame.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::EndFrame() {
  text_->Sweep();
  // Copied at the end so that the finished frame's count stays readable while the next frame
  // counts up from zero.
  last_draw_calls_ = draw_calls_;
}

// Globals stay set across frames and command lists until overwritten. BindMaterial applies them to
// programs that have the property.
void GlBackend::SetGlobalVector(int id, Vec4 value) { globals_.Set(id, value); }

// Makes a program current and sets everything a draw needs from the view, the lighting and the
// material. Uniform values stay in a program between uses, so values that may be absent are
// written explicitly as zero where a leftover would show. The caller still sets depth, blend and
// cull state.
void GlBackend::BindMaterial(Program& p, const Material& m, const DrawState& s, bool receive_shadows) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(s.view));
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(s.projection));
  glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(s.lightViewProj));
  glUniform3fv(p.eye, 1, glm::value_ptr(s.eye));
  if (s.lighting != nullptr) {
    const SceneLighting& l = *s.lighting;
    // With no light the colour is zero, so the light adds nothing and the shader needs no flag for
    // it.
    const Vec3 light = l.light.present ? Vec3(l.light.color.r, l.light.color.g, l.light.color.b) * l.light.intensity
                                       : Vec3(0.0f);
    glUniform3fv(p.lightDir, 1, glm::value_ptr(l.light.direction));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(light));
    const Vec3 ambient{l.ambient.r, l.ambient.g, l.ambient.b};
    glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
    // The first component is the mode: 0 for no fog, 1 linear, 2 exponential, 3 exponential
    // squared. It follows the order of FogMode, so reordering that enum changes what the shader
    // receives.
    const Vec4 fog{l.fog ? static_cast<float>(static_cast<int>(l.fogMode) + 1) : 0.0f, l.fogDensity, l.fogStart,
                   l.fogEnd};
    glUniform4fv(p.fogParams, 1, glm::value_ptr(fog));
    glUniform4fv(p.fogColor, 1, glm::value_ptr(ColorVec(l.fogColor)));
    glUniform1f(p.shadowStrength, l.light.shadowStrength);
  } else {
    glUniform4f(p.fogParams, 0, 0, 0, 0);
  }
  glUniform1i(p.useShadows, s.shadows && receive_shadows && !m.transparent() ? 1 : 0);
  // The shadow sampler gets its own unit even when shadows are off. GL rejects a draw in which
  // samplers of different types share a unit, and an unset sampler would sit on unit 0 with the
  // main texture.
  glUniform1i(p.shadowMap, static_cast<GLint>(kShadowUnit));
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);

  // A material's own value wins over a global of the same id, so globals that it sets itself are
  // skipped here.
  for (const auto& [id, v] : globals_.items())
    if (!m.HasProperty(id)) {
      if (GLint loc = p.Property(id); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
    }
  glUniform4fv(p.color, 1, glm::value_ptr(ColorVec(m.color)));
  const Vec4 st{m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y};
  glUniform4fv(p.mainTexST, 1, glm::value_ptr(st));
  glUniform1i(p.mainTex, static_cast<GLint>(kMainTexUnit));
  // The unit is made active before TextureFor runs. An upload in there binds on the active unit
  // and would otherwise displace the shadow map just bound to unit 1.
  glActiveTexture(GL_TEXTURE0 + kMainTexUnit);
  glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture.get()));
  for (const auto& [id, v] : m.vectors())
    if (GLint loc = p.Property(id); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
  GLuint unit = kFirstExtraUnit;
  for (const auto& [id, t] : m.textures()) {
    const GLint loc = p.Property(id);
    // Textures that the program does not sample take no unit, so the units in use stay consecutive
    // from 2.
    if (loc < 0) continue;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, TextureFor(t.get()));
    glUniform1i(loc, static_cast<GLint>(unit));
    ++unit;
  }
  glActiveTexture(GL_TEXTURE0);
}

// Packs a pass's items into the shared instance buffer from its start, replacing what the last
// pass put there. Draws of the earlier items must therefore be issued before the next upload.
void GlBackend::UploadInstances(const DrawItem* items, std::size_t count) {
  // Remembered only to work out offsets: DrawInstances subtracts it from a batch's item pointer,
  // so that pointer must lie in this same array.
  instance_base_ = items;
  instance_data_.resize(count * kInstanceFloats);
  float* out = instance_data_.data();
  for (std::size_t i = 0; i < count; ++i, out += kInstanceFloats) {
    const float* m = glm::value_ptr(items[i].model);
    std::copy(m, m + 16, out);
    const Color& c = items[i].tint;
    out[16] = c.r;
    out[17] = c.g;
    out[18] = c.b;
    out[19] = c.a;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  const auto bytes = static_cast<GLsizeiptr>(instance_data_.size() * sizeof(float));
  // Storage grows to twice the need, to avoid a new allocation whenever a scene gains a few items.
  // 100 items need 8000 bytes and get 16000, so up to 200 items then fit without another one.
  if (static_cast<std::size_t>(bytes) > instance_capacity_) {
    instance_capacity_ = static_cast<std::size_t>(bytes) * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instance_data_.data());
}

void GlBackend::DrawInstances(const Mesh& mesh, const DrawItem* items, std::size_t count) {
  // The instance attributes point into the pass's instance buffer at this batch's items.
  GpuMesh& gm = MeshFor(mesh);
  // A mesh without triangles issues no draw and is not counted.
  if (gm.count == 0) return;
  glBindVertexArray(gm.vao);
  // Bound after MeshFor, which leaves the mesh's vertex buffer bound when it uploads; the pointers
  // below would then read vertices as matrices.
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  // Byte offset of the batch's first item. For item 3 it is 3 x 20 x 4 = 240, so location 3 starts
  // at 240 and the tint at location 7 at 240 + 64 = 304.
  const std::size_t base = static_cast<std::size_t>(items - instance_base_) * kInstanceFloats * sizeof(float);
  for (GLuint loc = 3; loc <= 7; ++loc)
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(base + (loc - 3) * 4 * sizeof(float)));
  glDrawElementsInstanced(GL_TRIANGLES, gm.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++draw_calls_;
}

// Three vertices with no attributes; the vertex stage has to make the positions itself. The core
// profile refuses to draw without a vertex array, hence the empty one.
void GlBackend::FullScreenTriangle() {
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++draw_calls_;
}

// Paints the sky over the viewport before any geometry. No lighting goes into the state, so
// BindMaterial turns the fog off for it.
void GlBackend::DrawSky(const ViewParams& view, const SceneLighting& lighting) {
  if (lighting.sky == nullptr) return;
  Program& p = ProgramFor(lighting.sky->shader.get());
  DrawState s;
  s.view = view.view;
  s.projection = view.projection;
  s.eye = view.position;
  BindMaterial(p, *lighting.sky, s, false);
  // Takes clip-space positions back to world space, from which a sky shader can find the direction
  // through each pixel.
  const Mat4 inv = glm::inverse(view.projection * view.view);
  glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  // The sky neither tests nor writes depth, so anything drawn later covers it however far away it
  // is. The depth mask is restored below; the test, blending and culling are set again by
  // DrawCamera.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  FullScreenTriangle();
  glDepthMask(GL_TRUE);
}

// Draws the casters' depth as the light sees them, and leaves in `s` the matrix and the flag with
// which the following draws read the map. It changes the framebuffer and the viewport, so the
// camera's target is bound afterwards.
void GlBackend::RenderShadowMap(const CameraPass& pass, const LightData& light, DrawState& s) {
  EnsureShadowMap();
  // An orthographic box around the part of the view within the shadow distance.
  const ShadowCoverage coverage = ShadowCoverage::Of(pass.view, light);
  const float radius = coverage.radius;
  const Vec3 centre = coverage.centre;
  const Vec3 dir = math::Normalize(light.direction);
  // lookAt breaks down when the up vector is parallel to the view direction, so a nearly vertical
  // light uses the forward axis.
  const Vec3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
  // The eye sits 2 x radius back from the centre and the far plane is at 4 x radius, so the box
  // reaches equally far on both sides. For a shadow distance of 40 the radius is 24, the eye is 48
  // away and the far plane is at 96.
  Mat4 light_view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
  // Snap the box to whole shadow-map texels so shadows do not shimmer as the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(kShadowMapSize);
  // Where the world origin falls in light space serves as a fixed reference. With radius 24 a
  // texel is 48 / 2048 = 0.0234; an origin at x = 0.05 is 2.13 texels along, goes down to 2 and
  // shifts the box by about -0.003.
  Vec4 origin = light_view * Vec4(0, 0, 0, 1);
  const Vec2 snapped = glm::floor(Vec2(origin) / texel) * texel;
  light_view = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(origin), 0.0f)) * light_view;
  const Mat4 light_proj = glm::ortho(-radius, radius, -radius, radius, 0.05f, radius * 4.0f);
  s.lightViewProj = light_proj * light_view;
  s.shadows = true;

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // glClear obeys the scissor box, so a leftover one would leave old depths in part of the map.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // single-sided floors and quads cast too
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on steep slopes, so that a lit
  // surface does not shadow itself through rounding.
  glPolygonOffset(1.5f, 2.0f);
  Program& p = BuiltIn(kDepth);
  glUseProgram(p.id);
  glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(light_view));
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(light_proj));
  const Vec4 st{1, 1, 0, 0};
  glUniform4fv(p.mainTexST, 1, glm::value_ptr(st));
  UploadInstances(pass.casters.data(), pass.casters.size());
  for (const DrawBatch& batch : pass.casterBatches) DrawInstances(*batch.mesh, &pass.casters[batch.first], batch.count);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws batches [from, to) in list order, which for transparent ones is the back-to-front order
// that blending relies on. pass.items must be the array last uploaded.
void GlBackend::DrawBatches(const CameraPass& pass, std::size_t from, std::size_t to, const DrawState& s) {
  for (std::size_t b = from; b < to; ++b) {
    const DrawBatch& batch = pass.batches[b];
    Program& p = ProgramFor(batch.material->shader.get());
    BindMaterial(p, *batch.material, s, batch.receiveShadows);
    DrawInstances(*batch.mesh, &pass.items[batch.first], batch.count);
  }
}

// Draws one view in a fixed order: shadow map, clear, sky, opaque batches, transparent batches,
// debug shapes. A view with its own render texture uses its viewport as it stands; a screen view
// is scaled from screen pixels to the main target's size.
void GlBackend::DrawCamera(const CameraPass& pass, const SceneLighting& lighting) {
  const ViewParams& view = pass.view;
  Target* target = main_.get();
  Vec2 scale{1.0f};
  if (view.target) {
    target = &RenderTarget(*view.target);
  } else {
    EnsureMainTarget();
    target = main_.get();
    // With a 1280 x 720 screen and a 1920 x 1080 target the scale is 1.5, so a viewport at x 640
    // and 640 wide becomes 960 and 960.
    scale = Vec2(static_cast<float>(target->width), static_cast<float>(target->height)) / screen_;
  }
  DrawState s;
  s.view = view.view;
  s.projection = view.projection;
  s.eye = view.position;
  s.lighting = &lighting;
  // This comes before the items are uploaded, because the casters go through the same instance
  // buffer, and before target->Bind, because it binds the shadow framebuffer.
  if (lighting.light.present && lighting.light.shadows) RenderShadowMap(pass, lighting.light, s);
  UploadInstances(pass.items.data(), pass.items.size());

  target->Bind();
  const int x = static_cast<int>(std::lround(view.viewport.x * scale.x));
  const int y = static_cast<int>(std::lround(view.viewport.y * scale.y));
  const int w = static_cast<int>(std::lround(view.viewport.z * scale.x));
  const int h = static_cast<int>(std::lround(view.viewport.w * scale.y));
  glViewport(x, y, w, h);
  // The viewport does not limit glClear but the scissor box does; without it, one camera's clear
  // would wipe out the views beside it.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  // Clearing depth has no effect while depth writes are masked off.
  glDepthMask(GL_TRUE);
  const Color bg = view.background;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  switch (view.clear) {
    case CameraClearFlags::Skybox:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      DrawSky(view, lighting);
      break;
    case CameraClearFlags::SolidColor:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine's frame winds front faces clockwise on screen
  glDisable(GL_BLEND);
  DrawBatches(pass, 0, pass.opaqueBatches, s);

  glEnable(GL_BLEND);
  // Colour blends by source alpha, while alpha adds up as coverage: over an opaque pixel it is a +
  // 1 x (1 - a) = 1, so the target stays opaque under transparent draws.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still tested against the opaque depth but leave none, so a near one
  // cannot cut out another drawn after it.
  glDepthMask(GL_FALSE);
  DrawBatches(pass, pass.opaqueBatches, pass.batches.size(), s);
  if (pass.debug != nullptr) DrawDebug(*pass.debug, s);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

// Draws the debug shapes in world space with the view's own matrices. It relies on the blending
// that DrawCamera has on at this point, so translucent colours show through. The vertex list is a
// member, so its memory is reused from frame to frame.
void GlBackend::DrawDebug(const DebugDrawList& list, const DrawState& s) {
  std::vector<GlBackendDebugVertex>& v = debug_vertices_;
  v.clear();
  for (const DebugLine& l : list.lines) {
    v.push_back({l.start, l.color});
    v.push_back({l.end, l.color});
  }
  for (const GizmoSphere& sphere : list.spheres)
    if (sphere.wire) AppendWireSphere(sphere, v);
  // Lines and wire spheres come first, solid triangles after, so one buffer serves two draws split
  // at this count. One line and one wire sphere make 2 + 144 = 146; a solid sphere's 576 vertices
  // then start at 146.
  const auto line_count = static_cast<GLsizei>(v.size());
  for (const GizmoSphere& sphere : list.spheres)
    if (!sphere.wire) AppendSolidSphere(sphere, v);
  if (v.empty()) return;
  StreamVertices(debug_vao_, debug_buffer_, v);
  // Depth-tested against the scene, but writing no depth: shapes never hide each other.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  Program& p = BuiltIn(kDebug);
  glUseProgram(p.id);
  glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(s.view));
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(s.projection));
  if (line_count > 0) {
    glDrawArrays(GL_LINES, 0, line_count);
    ++draw_calls_;
  }
  if (static_cast<std::size_t>(line_count) < v.size()) {
    glDrawArrays(GL_TRIANGLES, line_count, static_cast<GLsizei>(v.size()) - line_count);
    ++draw_calls_;
  }
  glBindVertexArray(0);
}

// Draws the UI over the finished 3D views in two steps: first every batch becomes a textured
// vertex range, then one upload serves all the draws. There is no depth test, so later batches
// cover earlier ones.
void GlBackend::DrawUi(const UiDrawList& ui) {
  EnsureMainTarget();
  main_->Bind();
  const float out_scale = static_cast<float>(main_->height) / std::max(ui.screenSize.y, 1.0f);

  // Text becomes textured quads appended after the list's own vertices.
  std::vector<UiDraw>& draws = ui_draws_;
  draws.clear();
  // The list's vertices keep their positions at the front, so each triangle batch's `first` stays
  // valid while text quads are added behind them.
  ui_vertices_.assign(ui.vertices.begin(), ui.vertices.end());
  for (const UiBatch& b : ui.batches) {
    if (b.kind == UiBatch::Kind::Triangles) {
      draws.push_back({TextureFor(b.texture), static_cast<GLint>(b.first), static_cast<GLsizei>(b.count)});
      continue;
    }
    // Text is rendered at output resolution so that it is not stretched: font size 20 on a
    // 720-high screen and a 1080-high target is asked for at 30 pixels. The picture's size is
    // divided by the same factor to return to screen units.
    const int px = static_cast<int>(std::lround(static_cast<float>(b.text->fontSize) * b.scale * out_scale));
    const int wrap = static_cast<int>(b.rectSize.x * out_scale);
    const GlTextCache::Rendered* r = text_->Get(*b.text, b.color, px, wrap);
    // The text cache may have no picture to give; such a batch adds no quad.
    if (r == nullptr) continue;
    const Vec2 size = Vec2(static_cast<float>(r->width), static_cast<float>(r->height)) / out_scale;
    // Alignment counts through a 3 x 3 grid row by row from the top left. Value 5 is column 2, row
    // 1: all the spare width goes to the left and half the spare height below, so the text sits at
    // the middle right. With y up, the top row takes 2 - 0 halves of the spare height.
    const int column = static_cast<int>(b.text->alignment) % 3, row = static_cast<int>(b.text->alignment) / 3;
    Vec2 at{b.rectMin.x + (b.rectSize.x - size.x) * 0.5f * static_cast<float>(column),
            b.rectMin.y + (b.rectSize.y - size.y) * 0.5f * static_cast<float>(2 - row)};
    at = glm::round(at * out_scale) / out_scale;  // whole output pixels keep glyphs sharp
    // The text colour was handed to the cache above, so the vertex colour stays white and carries
    // only the alpha.
    const Color c{1.0f, 1.0f, 1.0f, b.color.a};
    const auto first = static_cast<GLint>(ui_vertices_.size());
    // The text picture's rows run top to bottom.
    const UiVertex q[6] = {{at, {0, 1}, c},
                           {{at.x, at.y + size.y}, {0, 0}, c},
                           {at + size, {1, 0}, c},
                           {at, {0, 1}, c},
                           {at + size, {1, 0}, c},
                           {{at.x + size.x, at.y}, {1, 1}, c}};
    ui_vertices_.insert(ui_vertices_.end(), q, q + 6);
    draws.push_back({r->texture, first, 6});
  }
  if (draws.empty()) return;

  StreamVertices(ui_vao_, ui_buffer_, ui_vertices_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Program& p = BuiltIn(kUi);
  glUseProgram(p.id);
  glUniform2f(p.screen, ui.screenSize.x, ui.screenSize.y);
  glUniform1i(p.uiTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  for (const UiDraw& d : draws) {
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glDrawArrays(GL_TRIANGLES, d.first, d.count);
    ++draw_calls_;
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Draws a source texture over the whole of a framebuffer, through a material if there is one. The
// destination must not be the framebuffer that owns the source texture; Execute sees to that. The
// destination stays bound afterwards.
void GlBackend::BlitTo(unsigned source_texture, unsigned dest_fbo, int w, int h, const Material* material) {
  const Shader* shader = material != nullptr ? material->shader.get() : nullptr;
  Program* p = &BuiltIn(kBlit);
  if (shader != nullptr && !shader->fragmentSource.empty()) {
    // Custom fragments pair with the full-screen vertex stage for blits.
    auto& slot = blit_programs_[shader];
    if (!slot)
      slot = std::make_unique<Program>(Link(std::string(gl_shaders::kVertexOutputs) + gl_shaders::kFullScreenVertex,
                                            std::string(gl_shaders::kFragmentPrelude) + shader->fragmentSource,
                                            shader->name),
                                       false);
    p = slot.get();
  }
  // BindMaterial needs a material even for a plain copy; this one is built at the first blit and
  // shared by all later ones.
  static const Material plain(Shader::Find("Hidden/Blit"));
  DrawState s;
  BindMaterial(*p, material != nullptr ? *material : plain, s, false);
  const Vec4 st{1, 1, 0, 0};
  // The source and its scale and offset are set after BindMaterial, which has just put the
  // material's own main texture and tiling there. The framebuffer is bound after it too, since
  // resolving a texture can create a target and change the binding.
  glUniform4fv(p->mainTexST, 1, glm::value_ptr(st));
  glActiveTexture(GL_TEXTURE0 + kMainTexUnit);
  glBindTexture(GL_TEXTURE_2D, source_texture);
  glBindFramebuffer(GL_FRAMEBUFFER, dest_fbo);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  FullScreenTriangle();
}

// Runs a command list in order. The target, the matrices and the globals carry over from one
// command to the next; drawing starts out on the main target and that one is bound again at the
// end.
void GlBackend::Execute(const CommandBuffer& commands, const SceneLighting& lighting) {
  EnsureMainTarget();
  Target* target = main_.get();
  DrawState s;
  s.lighting = &lighting;
  // Finds the target an identifier means, or null if its texture is unset or the temporary does
  // not exist. SetTarget then keeps the current target, and Blit is skipped.
  auto resolve = [&](const RenderTargetIdentifier& id) -> Target* {
    switch (id.kind) {
      case RenderTargetIdentifier::Kind::Screen:
        return main_.get();
      case RenderTargetIdentifier::Kind::Texture:
        return id.texture ? &RenderTarget(*id.texture) : nullptr;
      case RenderTargetIdentifier::Kind::Temporary: {
        auto it = temporaries_.find(id.temporaryId);
        if (it != temporaries_.end()) return it->second.get();
        Log::Error("Command list '" + commands.name + "': temporary target " +
                   Shader::PropertyName(id.temporaryId) + " was never made");
        return nullptr;
      }
    }
    return nullptr;
  };
  for (const CommandBuffer::Command& command : commands.commands()) {
    if (const auto* set = std::get_if<render_command::SetTarget>(&command)) {
      // Only noted here and bound at each clear or draw, because blits and newly made targets
      // change the binding in between.
      if (Target* t = resolve(set->target)) target = t;
    } else if (const auto* clear = std::get_if<render_command::ClearTarget>(&command)) {
      target->Bind();
      glDepthMask(GL_TRUE);
      glClearColor(clear->background.r, clear->background.g, clear->background.b, clear->background.a);
      glClear((clear->color ? GL_COLOR_BUFFER_BIT : 0u) | (clear->depth ? GL_DEPTH_BUFFER_BIT : 0u));
    } else if (const auto* matrices = std::get_if<render_command::SetViewProjection>(&command)) {
      s.view = matrices->view;
      s.projection = matrices->projection;
      // The last column of the inverted view matrix is the camera's position in the world.
      s.eye = Vec3(glm::inverse(matrices->view)[3]);
    } else if (const auto* draw = std::get_if<render_command::DrawRenderer>(&command)) {
      const MeshRenderer* r = draw->renderer.get();
      // A renderer that is gone, or has no mesh, is passed over and the rest of the list still
      // runs.
      if (r == nullptr || !r->sharedMesh) continue;
      // The command's material overrides the renderer's own.
      const Material* m = draw->material ? draw->material.get() : r->sharedMaterial.get();
      if (m == nullptr) continue;
      DrawItem item;
      item.mesh = r->sharedMesh.get();
      item.material = m;
      item.model = r->transform().localToWorldMatrix();
      // The same address goes to both calls, so the offset in DrawInstances comes out as 0.
      UploadInstances(&item, 1);
      target->Bind();
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CW);
      if (m->transparent()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
      }
      Program& p = ProgramFor(m->shader.get());
      // Drawn with the scene's light and fog but without shadows.
      BindMaterial(p, *m, s, false);
      DrawInstances(*item.mesh, &item, 1);
      glDisable(GL_BLEND);
    } else if (const auto* get = std::get_if<render_command::GetTemporary>(&command)) {
      TemporaryTarget(get->id, std::max(get->width, 1), std::max(get->height, 1), get->depth, get->filter);
    } else if (const auto* release = std::get_if<render_command::ReleaseTemporary>(&command)) {
      temporaries_.erase(release->id);
    } else if (const auto* global = std::get_if<render_command::SetGlobalVector>(&command)) {
      SetGlobalVector(global->id, global->value);
    } else if (const auto* blit = std::get_if<render_command::Blit>(&command)) {
      Target* src = resolve(blit->source);
      Target* dst = resolve(blit->destination);
      if (src == nullptr || dst == nullptr) continue;
      if (src == dst) {
        // Reading and writing one texture at once is undefined: go through a copy.
        Target copy(src->width, src->height, false, FilterMode::Bilinear);
        // The first pass is a plain copy and the second applies the material, so its effect is
        // applied once. The copy is freed at the end of this block.
        BlitTo(src->color, copy.fbo, copy.width, copy.height, nullptr);
        BlitTo(copy.color, dst->fbo, dst->width, dst->height, blit->material.get());
      } else {
        BlitTo(src->color, dst->fbo, dst->width, dst->height, blit->material.get());
      }
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, main_->fbo);
}

// Reads a render texture, or the main target for null, into `out` as four bytes per pixel. GL
// returns the bottom row first.
bool GlBackend::ReadPixels(const RenderTexture* target, PixelImage& out) {
  EnsureMainTarget();
  const Target& t = target != nullptr ? RenderTarget(*target) : *main_;
  out.width = t.width;
  out.height = t.height;
  out.pixels.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

// Copies the main target's colour to the window, stretched to fill it. Before the first frame
// there is no target and nothing happens.
void GlBackend::Present(int drawable_width, int drawable_height) {
  if (!main_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, main_->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At equal sizes nearest sampling copies pixels exactly; linear is used only when the picture is
  // scaled.
  const bool same = drawable_width == main_->width && drawable_height == main_->height;
  glBlitFramebuffer(0, 0, main_->width, main_->height, 0, 0, drawable_width, drawable_height, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
