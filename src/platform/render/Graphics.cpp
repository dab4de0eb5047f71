#include "platform/render/Graphics.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/ArtWorker.h"
#include "platform/render/CachedLayer.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Font.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlState.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgLibrary.h"
#include "platform/render/Texture.h"
#include "platform/render/UiBatch.h"
#include "ShaderSources.h"

namespace engine {

namespace {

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

/// One step of the world's drawing, in order: a mesh, or a run of sprites in one batch.
struct Step {
  MeshRenderer* mesh = nullptr;
  std::size_t batch = 0;  // index into the pipeline's sprite batches when mesh is none
};

/// World steps drawn together: the opaque ones first, then the see-through ones back to front.
struct StepList {
  std::vector<Step> steps;
  std::size_t opaqueSteps = 0;  // steps before this index draw without blending
  bool empty() const { return steps.empty(); }
};

/// What a frame will draw, worked out on the CPU before any GL call: the still backdrop, then
/// the rest of the world, then the 2D layers.
struct FramePlan {
  Camera* camera = nullptr;
  View view{};
  StepList backdrop;
  StepList moving;
  /// The index of the first 2D run among the frame's pieces (see CachedLayer).
  std::size_t overlayPiece() const { return moving.empty() ? 1 : 2; }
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
    for (const QuadBatch::Segment& seg : b.segments()) Segment(b, seg);
  }
  void Picture(const Texture* t) {
    Add(t);
    if (t) Add(t->version());
  }
  void Segment(const QuadBatch& b, const QuadBatch::Segment& seg) {
    Picture(seg.texture.get());
    Add(seg.count);
    if (seg.count) Bytes(&b.vertices()[seg.first], seg.count * sizeof(QuadBatch::Vertex));
    Add(seg.clip.has_value());
    if (seg.clip) Add(*seg.clip);
  }
  void Mesh(MeshRenderer& mr) {
    const Material& m = *mr.material;
    Add(mr.transform().localToWorld());
    Add(mr.mesh.get());
    Add(mr.mesh->version());
    Add(m.color);
    Picture(m.mainTexture.get());
    Add(m.glossiness);
    Add(m.shading);
  }
};

/// Where a piece draws on the window, grown point by point (window pixels, origin bottom left).
class PixelArea {
 public:
  /// A point of the 2D layers (already in window pixels).
  void Pixel(float x, float y) {
    a_.x0 = std::min(a_.x0, x);
    a_.y0 = std::min(a_.y0, y);
    a_.x1 = std::max(a_.x1, x);
    a_.y1 = std::max(a_.y1, y);
  }
  /// A point of the world seen through `viewProj`.
  void World(const Mat4& viewProj, const Vec3& p) {
    Vec4 c = viewProj * Vec4(p, 1.0f);
    // Near or behind the eye the projection folds over: count the whole window.
    if (c.w <= 1e-4f) {
      everywhere_ = true;
      return;
    }
    Pixel((c.x / c.w * 0.5f + 0.5f) * float(Screen::width),
          (c.y / c.w * 0.5f + 0.5f) * float(Screen::height));
  }
  void Box(const Mat4& viewProj, const Bounds& b) {
    for (int i = 0; i < 8; ++i) {
      Vec3 corner = b.center + Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                    i & 4 ? 1.0f : -1.0f) * b.extents;
      World(viewProj, corner);
    }
  }
  void Everywhere() { everywhere_ = true; }
  /// The area, widened by a couple of pixels for the edges rasterisation and filtering reach.
  CachedLayer::Area Done(const std::optional<Rect>& clip = std::nullopt) const {
    constexpr float kMargin = 2.0f;
    CachedLayer::Area a = a_;
    if (everywhere_) a = {-kMargin, -kMargin, float(Screen::width) + kMargin,
                          float(Screen::height) + kMargin};
    a.x0 -= kMargin;
    a.y0 -= kMargin;
    a.x1 += kMargin;
    a.y1 += kMargin;
    if (clip) {
      a.x0 = std::max(a.x0, clip->x);
      a.y0 = std::max(a.y0, clip->y);
      a.x1 = std::min(a.x1, clip->x + clip->width);
      a.y1 = std::min(a.y1, clip->y + clip->height);
    }
    return a;
  }

 private:
  CachedLayer::Area a_{1e30f, 1e30f, -1e30f, -1e30f};
  bool everywhere_ = false;
};

/// The camera-facing quad a ball is ray-cast on: its centre, the ball's radius and the quad's
/// half size (off the view's axis a sphere's outline stretches outwards; the quad grows to
/// cover it).
struct SphereQuad {
  Vec3 centre;
  float radius;
  float extent;
  SphereQuad(const Transform& t, const View& view) : centre(t.position()) {
    Vec3 scale = t.lossyScale();
    radius = 0.5f * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    float cosOff =
        view.orthographic ? 1.0f : std::max(0.2f, Dot(Normalize(centre - view.eye), view.forward));
    extent = radius * 1.06f / cosOff;
  }
};

/// The overlay's projection: window pixels, origin at the bottom left, at the near plane.
Mat4 WindowPixels() {
  Mat4 ortho(1.0f);
  ortho[0][0] = 2.0f / float(std::max(Screen::width, 1));
  ortho[1][1] = 2.0f / float(std::max(Screen::height, 1));
  ortho[2][2] = 0.0f;
  ortho[3][0] = -1.0f;
  ortho[3][1] = -1.0f;
  ortho[3][2] = -1.0f;
  return ortho;
}

}  // namespace

/// Everything the frame's drawing keeps in the GL context: programs, the sphere quad, and the
/// sprite batches reused from frame to frame.
struct Graphics::Pipeline {
  Pipeline();
  ~Pipeline();
  bool ok() const { return sprite.ok() && cornerVao != 0; }
  /// The lit programs, compiled when first needed (the launch screen draws only sprites).
  GlProgram& Mesh();
  GlProgram& Sphere();

  void Plan(FramePlan& plan);
  void AddSteps(StepList& list, std::vector<Renderer*>& opaque,
                std::vector<Transparent>& transparent);
  CachedLayer::Pieces PiecesOf(const FramePlan& plan) const;
  CachedLayer::Area WorldArea(const StepList& list, const View& view) const;
  /// `picturesChanged`: since the last frame; the pieces are then taken as still as they are.
  void Compose(const FramePlan& plan, const CachedLayer::Pieces& pieces, bool picturesChanged);
  /// Draws the pieces marked in `which`, in order.
  void DrawPieces(const FramePlan& plan, const std::vector<bool>& which);
  void DrawSteps(const StepList& list, const View& view);
  void DrawMesh(MeshRenderer& mr, const View& view);
  void DrawSphere(MeshRenderer& mr, const View& view);
  void DrawSprites(QuadBatch& batch, const Mat4& viewProj);
  void DrawOverlay(std::size_t firstRun, std::size_t endRun);

  std::unique_ptr<GlProgram> mesh;
  std::unique_ptr<GlProgram> sphere;
  GlProgram sprite;
  unsigned cornerVao = 0, cornerVbo = 0;
  std::deque<QuadBatch> spriteBatches;  // never moved: each owns its GL buffers
  std::size_t usedBatches = 0;
  CachedLayer layer;
  bool caching = true;
  CachedLayer::Pieces lastPieces;  // of the last frame planned
  Stats stats;
  std::uint64_t lastSignature = 0;
  std::uint64_t lastChangeCount = 0;  // of pictures, at the last frame
  bool redraw = true;
  bool drew = false;
  /// Drawing into the layer, which keeps its rows upside down (see CachedLayer::CopyToWindow).
  bool upsideDown = false;
  /// `m` for the target being drawn: mirrored top to bottom while drawing into the layer.
  Mat4 OnTarget(const Mat4& m) const {
    if (!upsideDown) return m;
    Mat4 mirror(1.0f);
    mirror[1][1] = -1.0f;
    return mirror * m;
  }
  /// The winding of an outward face on the target: the view matrix mirrors the world, and the
  /// layer mirrors it back.
  unsigned FrontFace() const { return upsideDown ? GL_CCW : GL_CW; }
};

namespace {
// The lit fragment shaders share the lighting, placed after their version line.
std::string Lit(const char* body) {
  return std::string("#version 330 core\n") + shaders::lighting_glsl + body;
}
}  // namespace

GlProgram& WithTextureUnit(GlProgram& prog) {
  if (prog.ok()) {
    prog.Use();
    prog.Set("uTexture", 0);
  }
  return prog;
}

Graphics::Pipeline::Pipeline() : sprite(shaders::sprite_vert, shaders::sprite_frag, "sprite") {
  if (!WithTextureUnit(sprite).ok()) return;
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &cornerVao);
  glGenBuffers(1, &cornerVbo);
  glBindVertexArray(cornerVao);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
}

GlProgram& Graphics::Pipeline::Mesh() {
  if (!mesh) {
    mesh = std::make_unique<GlProgram>(shaders::mesh_vert, Lit(shaders::mesh_frag).c_str(), "mesh");
    WithTextureUnit(*mesh);
  }
  return *mesh;
}

GlProgram& Graphics::Pipeline::Sphere() {
  if (!sphere) {
    sphere = std::make_unique<GlProgram>(shaders::sphere_vert, Lit(shaders::sphere_frag).c_str(),
                                         "sphere");
    WithTextureUnit(*sphere);
  }
  return *sphere;
}

Graphics::Pipeline::~Pipeline() {
  if (cornerVao) {
    glDeleteBuffers(1, &cornerVbo);
    glDeleteVertexArrays(1, &cornerVao);
  }
}

void Graphics::Pipeline::DrawSphere(MeshRenderer& mr, const View& view) {
  GlProgram& prog = Sphere();
  if (!prog.ok()) return;
  const Material& mat = *mr.material;
  const Transform& t = mr.transform();
  const SphereQuad quad(t, view);
  const Texture* texture = mat.mainTexture ? mat.mainTexture.get() : Texture::White().get();
  prog.Use();
  prog.Set("uCentre", quad.centre);
  prog.Set("uRight", view.right);
  prog.Set("uUp", view.up);
  prog.Set("uExtent", quad.extent);
  prog.Set("uViewProj", OnTarget(view.viewProj));
  prog.Set("uEye", view.eye);
  prog.Set("uViewDir", view.forward);
  prog.Set("uOrtho", view.orthographic ? 1 : 0);
  prog.Set("uRadius", quad.radius);
  prog.Set("uToObject", Mat3(glm::mat3_cast(glm::conjugate(t.rotation()))));
  prog.Set("uTexHeight", float(texture->height()));
  prog.Set("uColor", Vec4(mat.color.r, mat.color.g, mat.color.b, mat.color.a));
  prog.Set("uGloss", Clamp01(mat.glossiness));
  prog.Set("uLit", mat.shading == Material::Shading::Lit ? 1 : 0);
  (mat.mainTexture ? mat.mainTexture : Texture::White())->Bind(0);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(cornerVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  ++stats.drawCalls;
  ++stats.meshes;
}

void Graphics::Pipeline::DrawMesh(MeshRenderer& mr, const View& view) {
  if (mr.mesh->sphere) {
    DrawSphere(mr, view);
    return;
  }
  const Mat4& viewProj = view.viewProj;
  const Vec3& eye = view.eye;
  GlProgram& prog = Mesh();
  if (!prog.ok()) return;
  prog.Use();
  const Material& mat = *mr.material;
  Mat4 model = mr.transform().localToWorld();
  prog.Set("uModel", model);
  prog.Set("uViewProj", OnTarget(viewProj));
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
  ++stats.drawCalls;
  ++stats.meshes;
}

void Graphics::Pipeline::Plan(FramePlan& plan) {
  plan.camera = Camera::main();
  for (QuadBatch& b : spriteBatches) b.Clear();
  usedBatches = 0;
  if (!plan.camera) return;
  const Transform& ct = plan.camera->transform();
  plan.view = View{plan.camera->projectionMatrix() * plan.camera->viewMatrix(),
                   ct.position(),
                   Normalize(ct.forward()),
                   Normalize(ct.right()),
                   Normalize(ct.up()),
                   plan.camera->orthographic};
  const Vec3 eye = plan.view.eye, forward = plan.view.forward;
  std::vector<Renderer*> opaque[2];
  std::vector<Transparent> transparent[2];
  for (Renderer* r : Renderer::Live()) {
    const int still = r->backdrop ? 0 : 1;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      if (!mr->mesh || !mr->material) continue;
      if (mr->material->transparent || mr->material->color.a < 1.0f) {
        transparent[still].push_back({r, Dot(mr->transform().position() - eye, forward)});
        continue;
      }
      opaque[still].push_back(mr);
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      if (sr->sprite && sr->color.a > 0.0f)
        transparent[still].push_back({r, Dot(sr->transform().position() - eye, forward)});
    }
  }
  // The backdrop lies beneath everything else, so drawing it first covers nothing it would not
  // have covered drawn in among the rest.
  AddSteps(plan.backdrop, opaque[0], transparent[0]);
  AddSteps(plan.moving, opaque[1], transparent[1]);
}

void Graphics::Pipeline::AddSteps(StepList& list, std::vector<Renderer*>& opaque,
                                  std::vector<Transparent>& transparent) {
  for (Renderer* r : opaque) list.steps.push_back(Step{static_cast<MeshRenderer*>(r), 0});
  list.opaqueSteps = list.steps.size();
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Transparent& a, const Transparent& b) {
                     if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                       return a.renderer->sortingOrder < b.renderer->sortingOrder;
                     return a.distance > b.distance;
                   });
  for (const Transparent& t : transparent) {
    if (auto* sr = dynamic_cast<SpriteRenderer*>(t.renderer)) {
      if (list.steps.size() == list.opaqueSteps || list.steps.back().mesh) {
        if (usedBatches == spriteBatches.size()) spriteBatches.emplace_back();
        list.steps.push_back(Step{nullptr, usedBatches++});
      }
      AddSprite(spriteBatches[list.steps.back().batch], *sr);
      ++stats.sprites;
    } else if (auto* mr = dynamic_cast<MeshRenderer*>(t.renderer)) {
      list.steps.push_back(Step{mr, 0});
    }
  }
}

CachedLayer::Pieces Graphics::Pipeline::PiecesOf(const FramePlan& plan) const {
  auto steps = [&](Signature& sig, const StepList& list) {
    sig.Add(list.opaqueSteps);
    for (const Step& step : list.steps) {
      if (step.mesh) {
        sig.Mesh(*step.mesh);
      } else {
        sig.Batch(spriteBatches[step.batch]);
      }
    }
  };
  CachedLayer::Pieces pieces;
  // The clear and the backdrop: whatever they depend on (the window, the view, the pictures it
  // draws; a picture that arrives for a piece over it leaves it standing).
  Signature first;
  first.Add(Screen::width);
  first.Add(Screen::height);
  first.Add(plan.camera);
  if (plan.camera) {
    first.Add(plan.view.viewProj);
    first.Add(plan.view.eye);
    first.Add(plan.camera->backgroundColor);
    steps(first, plan.backdrop);
  }
  PixelArea window;
  window.Everywhere();
  pieces.push_back({first.h, window.Done()});
  if (!plan.moving.empty()) {
    Signature world;
    world.Add(first.h);
    steps(world, plan.moving);
    pieces.push_back({world.h, WorldArea(plan.moving, plan.view)});
  }
  const QuadBatch& overlay = UiBatch();
  for (const QuadBatch::Segment& seg : overlay.segments()) {
    Signature run;
    run.Segment(overlay, seg);
    PixelArea area;
    for (std::uint32_t i = seg.first; i < seg.first + seg.count; ++i)
      area.Pixel(overlay.vertices()[i].x, overlay.vertices()[i].y);
    pieces.push_back({run.h, area.Done(seg.clip)});
  }
  return pieces;
}

CachedLayer::Area Graphics::Pipeline::WorldArea(const StepList& list, const View& view) const {
  PixelArea area;
  for (const Step& step : list.steps) {
    if (!step.mesh) {
      for (const QuadBatch::Vertex& v : spriteBatches[step.batch].vertices())
        area.World(view.viewProj, Vec3(v.x, v.y, v.z));
    } else if (step.mesh->mesh->sphere) {
      const SphereQuad quad(step.mesh->transform(), view);
      for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
          area.World(view.viewProj, quad.centre + (view.right * x + view.up * y) * quad.extent);
    } else {
      area.Box(view.viewProj, step.mesh->bounds());
    }
  }
  return area.Done();
}

void Graphics::Pipeline::Compose(const FramePlan& plan, const CachedLayer::Pieces& pieces,
                                 bool picturesChanged) {
  const int width = Screen::width, height = Screen::height;
  // The world drawn over the layer tests against the backdrop's depth, if it has any.
  const bool backdropDepth = plan.backdrop.opaqueSteps > 0;
  CachedLayer::Selection cached = caching ? layer.Covers(pieces, width, height, backdropDepth)
                                          : CachedLayer::Selection{};
  // A still world of solid things (the balls at rest) would need a depth buffer on the layer as
  // well, a window's worth of memory for the few pixels they cover: they are drawn each frame,
  // and so is every panel over them, or the balls would come out on top of it.
  const std::size_t worldEachFrame =
      plan.moving.opaqueSteps > 0 && !backdropDepth ? 1 : CachedLayer::kNone;
  // Pieces that are as they were last frame are likely to stay: keep them once, not every frame.
  // The first frame has no frame before it: it is drawn straight to the window, sooner than
  // through a layer it would have to make first, and the next frame keeps what stayed.
  const bool firstFrame = lastPieces.empty();
  CachedLayer::Selection keep =
      caching && !firstFrame
          ? CachedLayer::Keepable(pieces, picturesChanged ? pieces : lastPieces, worldEachFrame)
          : CachedLayer::Selection{};
  auto marks = [&](const CachedLayer::Selection& sel, bool value) {
    std::vector<bool> m(pieces.size(), !value);
    for (std::size_t k : sel) m[k] = value;
    return m;
  };
  if (keep.size() > cached.size()) {
    // A layer whose backdrop stands is drawn again only where its pieces changed: a panel that
    // came or went, a ball that came to rest. Drawn whole, the backdrop's fill cost a frame.
    const std::optional<CachedLayer::Area> mend =
        layer.Mends(pieces, keep, width, height, backdropDepth);
    if (layer.Begin(width, height, backdropDepth)) {
      upsideDown = true;
      if (mend) {
        // In the layer's rows, which run upside down.
        const int x0 = int(std::floor(mend->x0)), x1 = int(std::ceil(mend->x1));
        const int y0 = height - int(std::ceil(mend->y1)), y1 = height - int(std::floor(mend->y0));
        const QuadBatch::Box box{x0, y0, x1 - x0, y1 - y0};
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, box.width, box.height);
        QuadBatch::Confine(box);
      }
      DrawPieces(plan, marks(keep, true));
      if (mend) {
        QuadBatch::Confine(std::nullopt);
        glDisable(GL_SCISSOR_TEST);
        stats.layerMended = true;
      }
      upsideDown = false;
      layer.End(pieces, keep, Texture::PlaceholderDrawn());
      cached = std::move(keep);
      stats.layerDrawn = true;
    }
  }
  std::vector<bool> rest(pieces.size(), true);
  if (!cached.empty()) {
    const bool worldLeft = !plan.moving.empty() &&
                           std::find(cached.begin(), cached.end(), 1) == cached.end();
    const bool depth = worldLeft && backdropDepth;
    if (layer.CopyToWindow(depth)) {
      rest = marks(cached, false);
      stats.layerUsed = true;
      stats.piecesOnLayer = int(cached.size());
      glViewport(0, 0, width, height);
      glDepthMask(GL_TRUE);
      if (!depth) glClear(GL_DEPTH_BUFFER_BIT);
    } else {
      layer.Clear();
      caching = false;
    }
  }
  DrawPieces(plan, rest);
}

void Graphics::Pipeline::DrawPieces(const FramePlan& plan, const std::vector<bool>& which) {
  glViewport(0, 0, Screen::width, Screen::height);
  if (which[0]) {
    Color bg = plan.camera ? plan.camera->backgroundColor : Color::Black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (plan.camera) DrawSteps(plan.backdrop, plan.view);
  }
  const std::size_t overlay = plan.overlayPiece();
  if (!plan.moving.empty() && which[1]) DrawSteps(plan.moving, plan.view);
  // The 2D runs go in as few calls as the runs left out split them into.
  for (std::size_t k = overlay; k < which.size();) {
    if (!which[k]) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < which.size() && which[end]) ++end;
    DrawOverlay(k - overlay, end - overlay);
    k = end;
  }
}

void Graphics::Pipeline::DrawSprites(QuadBatch& batch, const Mat4& viewProj) {
  if (batch.empty()) return;
  glDisable(GL_CULL_FACE);
  sprite.Use();
  sprite.Set("uMatrix", OnTarget(viewProj));
  batch.Draw(0, SIZE_MAX, upsideDown ? Screen::height : 0);
  stats.drawCalls += int(batch.segments().size());
}

void Graphics::Pipeline::DrawSteps(const StepList& list, const View& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(FrontFace());
  glCullFace(GL_BACK);
  for (std::size_t i = 0; i < list.steps.size(); ++i) {
    if (i == list.opaqueSteps) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const Step& step = list.steps[i];
    if (step.mesh) {
      DrawMesh(*step.mesh, view);
    } else {
      DrawSprites(spriteBatches[step.batch], view.viewProj);
    }
  }
  glDepthMask(GL_TRUE);
}

void Graphics::Pipeline::DrawOverlay(std::size_t firstRun, std::size_t endRun) {
  QuadBatch& batch = UiBatch();
  if (batch.empty() || firstRun >= endRun) return;
  // The same state as the world's sprites (the UI sits at the near plane, so it always passes
  // the depth test): a software renderer then reuses the sprite shader it already compiled.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  sprite.Use();
  sprite.Set("uMatrix", OnTarget(WindowPixels()));
  batch.Draw(firstRun, endRun, upsideDown ? Screen::height : 0);
  stats.drawCalls += int(endRun - firstRun);
  glDepthMask(GL_TRUE);
}

Graphics::Graphics() {
  static std::uint64_t next = 0;
  GlState::generation = ++next;
  pipeline_ = std::make_unique<Pipeline>();
  // BAIZE_CACHED_LAYER=0 draws every frame whole, to compare the two.
  const char* cached = std::getenv("BAIZE_CACHED_LAYER");
  SetCachedLayer(!(cached && std::string(cached) == "0"));
  Texture::HoldPreparedWhileBusy(true);
}

Graphics::~Graphics() {
  Texture::HoldPreparedWhileBusy(false);
  pipeline_.reset();
  UiBatch().Clear();
  GlState::generation = 0;
}

bool Graphics::ok() const { return pipeline_->ok(); }

bool Graphics::CompileRest() { return pipeline_->Mesh().ok() && pipeline_->Sphere().ok(); }

void Graphics::RenderFrame() {
  Pipeline& p = *pipeline_;
  p.stats = Stats{};
  FramePlan plan;
  p.Plan(plan);
  const std::uint64_t atlasChanges = Font::AtlasChanges();
  Draw2D::RunLayers();
  // An atlas that grew (or started afresh) under the text already laid out this frame moved
  // the texture coordinates of that text: the 2D layers are drawn again, every glyph now in.
  if (Font::AtlasChanges() != atlasChanges) {
    UiBatch().Clear();
    Draw2D::RunLayers();
  }
  // A layer that shows a picture's placeholder stands until a picture arrives. Taking the
  // arrivals in before the frame is planned changes its first piece, so the layer is drawn
  // again that very frame. Drawing it again every frame instead cost the first second of a
  // match a whole frame's fill per frame while its art was being made.
  Texture::TakeArrived();
  // A picture that changed (one arrived, a glyph joined an atlas) changes the first piece; the
  // rest of the frame is as likely to stay as ever.
  const bool picturesChanged = Texture::ChangeCount() != p.lastChangeCount;
  p.lastChangeCount = Texture::ChangeCount();
  CachedLayer::Pieces pieces = p.PiecesOf(plan);
  Signature whole;
  for (const CachedLayer::Piece& piece : pieces) whole.Add(piece.hash);
  // A frame that would look exactly like the one on screen is not drawn again: a menu that
  // sits still costs next to nothing. A picture a frame showed as its placeholder keeps frames
  // coming until it arrives.
  const bool placeholderShown = Texture::TakePlaceholderDrawn();
  p.drew = p.redraw || whole.h != p.lastSignature || placeholderShown;
  if (p.drew) {
    p.redraw = false;
    p.lastSignature = whole.h;
    p.Compose(plan, pieces, picturesChanged);
  }
  p.lastPieces = std::move(pieces);
  UiBatch().Clear();
  if (!Texture::PlaceholderDrawn() && !p.layer.provisional()) Texture::ReleasePrepared();
  Texture::ReturnFreedMemory();
}

bool Graphics::frameDrawn() const { return pipeline_->drew; }

void Graphics::RequestRedraw() { pipeline_->redraw = true; }

void Graphics::SetCachedLayer(bool on) {
  pipeline_->caching = on;
  pipeline_->layer.Clear();
}

const Graphics::Stats& Graphics::lastFrame() const { return pipeline_->stats; }

std::vector<std::uint8_t> Graphics::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> rows(std::size_t(width) * height * 4);
  std::vector<std::uint8_t> gl(rows.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
  std::size_t stride = std::size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&rows[std::size_t(y) * stride], &gl[std::size_t(height - 1 - y) * stride], stride);
  return rows;
}

namespace {
/// Writes the PNG; answers why it could not (empty when it could).
std::string EncodePng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
  const SvgLibrary& cairo = SvgLibrary::Get();
  if (!cairo.ok) return "cairo could not be opened";
  cairo_surface_t* s = cairo.image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  unsigned char* data = cairo.image_surface_get_data(s);
  int stride = cairo.image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
      // The window is opaque: store full alpha so viewers show what the player saw.
      row[x] = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) |
               std::uint32_t(p[2]);
    }
  }
  cairo.surface_mark_dirty(s);
  // Our own file, so a failure says why (a missing folder, no permission, a full disk).
  std::string problem;
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    cairo_status_t status = cairo.surface_write_to_png_stream(
        s,
        [](void* f, const unsigned char* bytes, unsigned int length) {
          return std::fwrite(bytes, 1, length, static_cast<std::FILE*>(f)) == length
                     ? CAIRO_STATUS_SUCCESS
                     : CAIRO_STATUS_WRITE_ERROR;
        },
        file);
    if (status != CAIRO_STATUS_SUCCESS) problem = std::strerror(errno);
    if (std::fclose(file) != 0 && problem.empty()) problem = std::strerror(errno);
    if (!problem.empty()) std::remove(path.c_str());  // never leave half a picture behind
  } else {
    problem = std::strerror(errno);
  }
  cairo.surface_destroy(s);
  return problem;
}
}  // namespace

bool Graphics::WritePng(const std::string& path, int width, int height,
                        const std::vector<std::uint8_t>& rgba) {
  std::string problem;
  // cairo is called on the art worker only.
  ArtWorker::Run([&] { problem = EncodePng(path, width, height, rgba); });
  if (!problem.empty()) {
    Log::Error(Str("could not write ", path, ": ", problem));
    return false;
  }
  return true;
}

}  // namespace engine
