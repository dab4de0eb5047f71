#include "platform/render/Graphics.h"

#include <epoxy/gl.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlState.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiBatch.h"

namespace engine {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// A key light, sky/ground ambient, a tight highlight, and the reflection of two long lamps
// hanging over the table: what makes a ball read as polished.
const char* kLighting = R"(
const vec3 kToLight = normalize(vec3(-0.35, 1.0, 0.45));
const vec3 kSky = vec3(0.42, 0.44, 0.48);
const vec3 kGround = vec3(0.10, 0.16, 0.12);
float lamp(vec3 p, vec3 r, float cx) {
  if (r.y <= 0.05) return 0.0;
  vec3 hit = p + r * ((1.6 - p.y) / r.y);
  vec2 d = abs(vec2(hit.x - cx, hit.z)) - vec2(0.55, 0.16);
  return 1.0 - smoothstep(-0.06, 0.06, max(d.x, d.y));
}
vec3 shade(vec3 base, vec3 n, vec3 world, vec3 eye, float gloss) {
  vec3 v = normalize(eye - world);
  float diffuse = max(dot(n, kToLight), 0.0);
  vec3 ambient = mix(kGround, kSky, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + vec3(0.78) * diffuse);
  vec3 h = normalize(kToLight + v);
  float shininess = mix(16.0, 180.0, gloss);
  color += vec3(1.0) * pow(max(dot(n, h), 0.0), shininess) * gloss * 0.9;
  vec3 r = reflect(-v, n);
  float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
  float lamps = lamp(world, r, -0.62) + lamp(world, r, 0.62);
  color += vec3(0.95, 0.93, 0.85) * lamps * gloss * (0.35 + 0.65 * fresnel);
  return mix(color, kSky * 1.1, fresnel * gloss * 0.35);
}
)";

const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEye;
uniform float uGloss;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec4 tex = texture(uTexture, vUv);
  vec3 base = tex.rgb * uColor.rgb;
  float alpha = tex.a * uColor.a;
  vec3 color = uLit == 0 ? base : shade(base, normalize(vNormal), vWorld, uEye, uGloss);
  fragColor = vec4(color * uColor.a, alpha);
}
)";

// Spheres are ray-cast on a quad facing the camera: exact silhouettes and per-pixel normals
// for the cost of four vertices, where a tessellated ball a couple of dozen pixels wide would
// spend most of its time on triangles smaller than a pixel.
const char* kSphereVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec3 uCentre;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uExtent;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
  vWorld = uCentre + (uRight * aCorner.x + uUp * aCorner.y) * uExtent;
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

const char* kSphereFragment = R"(
in vec3 vWorld;
uniform vec3 uEye;
uniform vec3 uViewDir;
uniform int uOrtho;
uniform vec3 uCentre;
uniform float uRadius;
uniform mat3 uToObject;
uniform mat4 uViewProj;
uniform sampler2D uTexture;
uniform float uTexHeight;
uniform vec4 uColor;
uniform float uGloss;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec3 ro = uOrtho == 1 ? vWorld - uViewDir * 100.0 : uEye;
  vec3 rd = uOrtho == 1 ? uViewDir : normalize(vWorld - uEye);
  vec3 oc = ro - uCentre;
  float b = dot(oc, rd);
  float h = b * b - (dot(oc, oc) - uRadius * uRadius);
  if (h < 0.0) discard;
  vec3 hit = ro + rd * (-b - sqrt(h));
  vec3 n = (hit - uCentre) / uRadius;
  vec3 d = uToObject * n;
  // The sphere mesh's texture coordinates: u once round y from +x towards +z, v pole to pole.
  float u = atan(d.z, d.x) * 0.15915494;
  u = u < 0.0 ? u + 1.0 : u;
  float v = acos(clamp(d.y, -1.0, 1.0)) * 0.31830989;
  // The level of detail from how fast the normal turns, which has no seam where u wraps.
  float texelsPerPixel = length(fwidth(n)) * uTexHeight * 0.31830989;
  vec4 tex = textureLod(uTexture, vec2(u, v), log2(max(texelsPerPixel, 1e-3)));
  vec3 base = tex.rgb * uColor.rgb;
  vec3 color = uLit == 0 ? base : shade(base, n, hit, uEye, uGloss);
  fragColor = vec4(color * uColor.a, tex.a * uColor.a);
  vec4 clip = uViewProj * vec4(hit, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
}
)";

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

struct Pipeline {
  std::unique_ptr<GlProgram> mesh;
  std::unique_ptr<GlProgram> sphere;
  std::unique_ptr<GlProgram> sprite;
  unsigned cornerVao = 0, cornerVbo = 0;
  std::vector<QuadBatch> spriteBatches;
  Graphics::Stats stats;
  std::uint64_t lastSignature = 0;
  bool redraw = true;
  bool drew = false;
};

Pipeline*& P() {
  static Pipeline* p = nullptr;
  return p;
}

Graphics::Stats gLastStats;

/// One see-through thing to draw, in back-to-front order.
struct Transparent {
  Renderer* renderer;
  float distance;
};

void AddSprite(QuadBatch& batch, SpriteRenderer& sr) {
  const Sprite& sprite = *sr.sprite;
  Rect r = sr.localRect();
  Mat4 m = sr.transform().localToWorld();
  Rect uv = sprite.uv();
  Vec2 tiles(1.0f);
  if (sr.drawMode == SpriteRenderer::DrawMode::Tiled) {
    Vec2 unit = sprite.worldSize();
    if (unit.x > 0 && unit.y > 0) tiles = Vec2(r.width / unit.x, r.height / unit.y);
    if (sprite.texture()) sprite.texture()->wrap = Texture::Wrap::Repeat;
  }
  float u0 = uv.x, u1 = uv.x + uv.width * tiles.x;
  float v0 = uv.y, v1 = uv.y + uv.height * tiles.y;
  if (sr.flipX) std::swap(u0, u1);
  if (sr.flipY) std::swap(v0, v1);
  Vec2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  Vec2 st[4] = {{u0, 1 - v0}, {u1, 1 - v0}, {u1, 1 - v1}, {u0, 1 - v1}};
  Vec3 p[4];
  for (int i = 0; i < 4; ++i) p[i] = Vec3(m * Vec4(corners[i], 0.0f, 1.0f));
  batch.SetClip(std::nullopt);
  batch.SetTexture(sprite.texture());
  batch.AddQuad(p, st, sr.color);
}

struct View {
  Mat4 viewProj;
  Vec3 eye, forward, right, up;
  bool orthographic;
};

void DrawSphere(MeshRenderer& mr, const View& view) {
  GlProgram& prog = *P()->sphere;
  const Material& mat = *mr.material;
  const Transform& t = mr.transform();
  Vec3 centre = t.position();
  Vec3 scale = t.lossyScale();
  float radius = 0.5f * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  // Off the view's axis a sphere's outline stretches outwards; the quad grows to cover it.
  float cosOff =
      view.orthographic ? 1.0f : std::max(0.2f, Dot(Normalize(centre - view.eye), view.forward));
  const Texture* texture = mat.mainTexture ? mat.mainTexture.get() : Texture::White().get();
  prog.Use();
  prog.Set("uCentre", centre);
  prog.Set("uRight", view.right);
  prog.Set("uUp", view.up);
  prog.Set("uExtent", radius * 1.06f / cosOff);
  prog.Set("uViewProj", view.viewProj);
  prog.Set("uEye", view.eye);
  prog.Set("uViewDir", view.forward);
  prog.Set("uOrtho", view.orthographic ? 1 : 0);
  prog.Set("uRadius", radius);
  prog.Set("uToObject", Mat3(glm::mat3_cast(glm::conjugate(t.rotation()))));
  prog.Set("uTexHeight", float(texture->height()));
  prog.Set("uColor", Vec4(mat.color.r, mat.color.g, mat.color.b, mat.color.a));
  prog.Set("uGloss", Clamp01(mat.glossiness));
  prog.Set("uLit", mat.shading == Material::Shading::Lit ? 1 : 0);
  (mat.mainTexture ? mat.mainTexture : Texture::White())->Bind(0);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(P()->cornerVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  ++P()->stats.drawCalls;
  ++P()->stats.meshes;
}

void DrawMesh(MeshRenderer& mr, const View& view) {
  if (mr.mesh->sphere) {
    DrawSphere(mr, view);
    return;
  }
  const Mat4& viewProj = view.viewProj;
  const Vec3& eye = view.eye;
  GlProgram& prog = *P()->mesh;
  prog.Use();
  const Material& mat = *mr.material;
  Mat4 model = mr.transform().localToWorld();
  prog.Set("uModel", model);
  prog.Set("uViewProj", viewProj);
  prog.Set("uNormalMatrix", Mat3(glm::transpose(glm::inverse(model))));
  prog.Set("uEye", eye);
  prog.Set("uColor", Vec4(mat.color.r, mat.color.g, mat.color.b, mat.color.a));
  prog.Set("uGloss", Clamp01(mat.glossiness));
  prog.Set("uLit", mat.shading == Material::Shading::Lit ? 1 : 0);
  (mat.mainTexture ? mat.mainTexture : Texture::White())->Bind(0);
  if (mr.mesh->closed) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  mr.mesh->Draw();
  ++P()->stats.drawCalls;
  ++P()->stats.meshes;
}

/// One step of the world's drawing, in order: a mesh, or a run of sprites in one batch.
struct Step {
  MeshRenderer* mesh = nullptr;
  std::size_t batch = 0;  // index into Pipeline::spriteBatches when mesh is none
};

/// What a frame will draw, worked out on the CPU before any GL call.
struct FramePlan {
  Camera* camera = nullptr;
  View view{};
  std::vector<Step> steps;
  std::size_t opaqueSteps = 0;  // steps before this index draw without blending
  std::vector<QuadBatch>* batches = nullptr;
};

/// FNV-1a over the bytes of what is drawn: equal for two frames that would look the same.
struct Signature {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Batch(const QuadBatch& b) {
    Add(b.vertices().size());
    if (!b.vertices().empty())
      Bytes(b.vertices().data(), b.vertices().size() * sizeof(QuadBatch::Vertex));
    for (const QuadBatch::Segment& seg : b.segments()) {
      Add(seg.texture.get());
      Add(seg.first);
      Add(seg.clip.has_value());
      if (seg.clip) Add(*seg.clip);
    }
  }
  void Mesh(MeshRenderer& mr) {
    const Material& m = *mr.material;
    Add(mr.transform().localToWorld());
    Add(mr.mesh.get());
    Add(mr.mesh->version());
    Add(m.color);
    Add(m.mainTexture.get());
    Add(m.glossiness);
    Add(m.shading);
  }
};

void Plan(FramePlan& plan) {
  plan.camera = Camera::main();
  plan.steps.clear();
  std::vector<QuadBatch>& batches = *plan.batches;
  for (QuadBatch& b : batches) b.Clear();
  if (!plan.camera) return;
  const Transform& ct = plan.camera->transform();
  plan.view = View{plan.camera->projectionMatrix() * plan.camera->viewMatrix(),
                   ct.position(),
                   Normalize(ct.forward()),
                   Normalize(ct.right()),
                   Normalize(ct.up()),
                   plan.camera->orthographic};
  const Vec3 eye = plan.view.eye, forward = plan.view.forward;
  std::vector<Transparent> transparent;
  for (Renderer* r : Renderer::Live()) {
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      if (!mr->mesh || !mr->material) continue;
      if (mr->material->transparent || mr->material->color.a < 1.0f) {
        transparent.push_back({r, Dot(mr->transform().position() - eye, forward)});
        continue;
      }
      plan.steps.push_back(Step{mr, 0});
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      if (sr->sprite && sr->color.a > 0.0f)
        transparent.push_back({r, Dot(sr->transform().position() - eye, forward)});
    }
  }
  plan.opaqueSteps = plan.steps.size();
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Transparent& a, const Transparent& b) {
                     if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                       return a.renderer->sortingOrder < b.renderer->sortingOrder;
                     return a.distance > b.distance;
                   });
  std::size_t used = 0;
  for (const Transparent& t : transparent) {
    if (auto* sr = dynamic_cast<SpriteRenderer*>(t.renderer)) {
      if (plan.steps.size() == plan.opaqueSteps || plan.steps.back().mesh) {
        if (used == batches.size()) batches.emplace_back();
        plan.steps.push_back(Step{nullptr, used++});
      }
      AddSprite(batches[plan.steps.back().batch], *sr);
      ++P()->stats.sprites;
    } else if (auto* mr = dynamic_cast<MeshRenderer*>(t.renderer)) {
      plan.steps.push_back(Step{mr, 0});
    }
  }
}

std::uint64_t SignatureOf(const FramePlan& plan) {
  Signature sig;
  sig.Add(Screen::width);
  sig.Add(Screen::height);
  sig.Add(Texture::ChangeCount());
  sig.Add(plan.camera);
  if (plan.camera) {
    sig.Add(plan.view.viewProj);
    sig.Add(plan.view.eye);
    sig.Add(plan.camera->backgroundColor);
  }
  for (const Step& step : plan.steps) {
    if (step.mesh) {
      sig.Mesh(*step.mesh);
    } else {
      sig.Batch((*plan.batches)[step.batch]);
    }
  }
  sig.Batch(UiBatch());
  return sig.h;
}

void DrawSprites(QuadBatch& batch, const Mat4& viewProj) {
  if (batch.empty()) return;
  glDisable(GL_CULL_FACE);
  P()->sprite->Use();
  P()->sprite->Set("uMatrix", viewProj);
  batch.Draw();
  P()->stats.drawCalls += int(batch.segments().size());
}

void DrawWorld(const FramePlan& plan) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The view matrix mirrors the world, which turns every outward face's winding round.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    if (i == plan.opaqueSteps) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const Step& step = plan.steps[i];
    if (step.mesh) {
      DrawMesh(*step.mesh, plan.view);
    } else {
      DrawSprites((*plan.batches)[step.batch], plan.view.viewProj);
    }
  }
  glDepthMask(GL_TRUE);
}

void DrawOverlay() {
  QuadBatch& batch = UiBatch();
  if (batch.empty()) return;
  // The same state as the world's sprites (the UI sits at the near plane, so it always passes
  // the depth test): a software renderer then reuses the sprite shader it already compiled.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Mat4 ortho(1.0f);
  ortho[0][0] = 2.0f / float(std::max(Screen::width, 1));
  ortho[1][1] = 2.0f / float(std::max(Screen::height, 1));
  ortho[2][2] = 0.0f;
  ortho[3][0] = -1.0f;
  ortho[3][1] = -1.0f;
  ortho[3][2] = -1.0f;
  P()->sprite->Use();
  P()->sprite->Set("uMatrix", ortho);
  batch.Draw();
  P()->stats.drawCalls += int(batch.segments().size());
  glDepthMask(GL_TRUE);
}

}  // namespace

Graphics::Graphics(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Hook::Draw, [] {
    if (hasContext()) RenderFrame();
  });
}

Graphics::~Graphics() {
  // The engine may already be gone (the run tears objects down first).
  if (Engine::Current() == &engine_) engine_.RemoveHook(hook_);
}

bool Graphics::AttachContext() {
  DetachContext();
  static std::uint64_t next = 0;
  GlState::generation = ++next;
  P() = new Pipeline();
  // The fragment shaders share the lighting, placed after their version line.
  auto lit = [](const char* body) { return std::string("#version 330 core\n") + kLighting + body; };
  P()->mesh = std::make_unique<GlProgram>(kMeshVertex, lit(kMeshFragment).c_str(), "mesh");
  P()->sphere = std::make_unique<GlProgram>(kSphereVertex, lit(kSphereFragment).c_str(), "sphere");
  P()->sprite = std::make_unique<GlProgram>(kSpriteVertex, kSpriteFragment, "sprite");
  if (!P()->mesh->ok() || !P()->sphere->ok() || !P()->sprite->ok()) {
    DetachContext();
    return false;
  }
  P()->mesh->Use();
  P()->mesh->Set("uTexture", 0);
  P()->sphere->Use();
  P()->sphere->Set("uTexture", 0);
  P()->sprite->Use();
  P()->sprite->Set("uTexture", 0);
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &P()->cornerVao);
  glGenBuffers(1, &P()->cornerVbo);
  glBindVertexArray(P()->cornerVao);
  glBindBuffer(GL_ARRAY_BUFFER, P()->cornerVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  return true;
}

void Graphics::DetachContext() {
  if (P() && P()->cornerVao) {
    glDeleteBuffers(1, &P()->cornerVbo);
    glDeleteVertexArrays(1, &P()->cornerVao);
  }
  delete P();
  P() = nullptr;
  UiBatch().Clear();
  GlState::generation = 0;
}

bool Graphics::hasContext() { return P() != nullptr; }

void Graphics::RenderFrame() {
  if (!P()) return;
  P()->stats = Stats{};
  FramePlan plan;
  plan.batches = &P()->spriteBatches;
  Plan(plan);
  Draw2D::RunLayers();
  // A frame that would look exactly like the one on screen is not drawn again: a menu that
  // sits still costs next to nothing. A picture a frame showed as its placeholder keeps frames
  // coming until it arrives.
  std::uint64_t signature = SignatureOf(plan);
  P()->drew = P()->redraw || signature != P()->lastSignature || Texture::TakePlaceholderDrawn();
  if (P()->drew) {
    P()->redraw = false;
    P()->lastSignature = signature;
    glViewport(0, 0, Screen::width, Screen::height);
    Color bg = plan.camera ? plan.camera->backgroundColor : Color::Black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (plan.camera) DrawWorld(plan);
    DrawOverlay();
  }
  UiBatch().Clear();
  gLastStats = P()->stats;
  Texture::ReturnFreedMemory();
}

bool Graphics::frameDrawn() { return P() && P()->drew; }

void Graphics::RequestRedraw() {
  if (P()) P()->redraw = true;
}

const Graphics::Stats& Graphics::lastFrame() { return gLastStats; }

std::vector<std::uint8_t> Graphics::ReadPixels(int width, int height) {
  std::vector<std::uint8_t> rows(std::size_t(width) * height * 4);
  if (!P()) return rows;
  std::vector<std::uint8_t> gl(rows.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
  std::size_t stride = std::size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&rows[std::size_t(y) * stride], &gl[std::size_t(height - 1 - y) * stride], stride);
  return rows;
}

bool Graphics::WritePng(const std::string& path, int width, int height,
                        const std::vector<std::uint8_t>& rgba) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
      // The window is opaque: store full alpha so viewers show what the player saw.
      row[x] = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) |
               std::uint32_t(p[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) {
    Log::Error(Str("could not write ", path, ": ", cairo_status_to_string(status)));
    return false;
  }
  return true;
}

}  // namespace engine
