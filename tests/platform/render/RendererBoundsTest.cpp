/*
 * Places sprites and meshes in a test world and checks the axis-aligned box each renderer reports,
 * then which renderers count as live. Make builds an object, steps the world once and hands back
 * its renderer; the test then sets a sprite or mesh and asks for the bounds straight away. No step
 * lies between, so bounds must follow the renderer's present state, not that of the last frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "support/World.h"

namespace engine {
namespace {

// The pixel data is left empty because only the dimensions matter here: world size is pixels over
// ppu, so 100 by 50 at 100 is 1 by 0.5.
std::shared_ptr<Sprite> Picture(int w, int h, float ppu, Vec2 pivot = Vec2(0.5f)) {
  return Sprite::Create(Texture::FromPixels(w, h, {}), ppu, pivot);
}

void ExpectBox(const Bounds& b, Vec3 min, Vec3 max) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.Min()[i], min[i], 1e-5f) << "min axis " << i;
    EXPECT_NEAR(b.Max()[i], max[i], 1e-5f) << "max axis " << i;
  }
}

class RendererBoundsTest : public ::testing::Test {
 protected:
  testsupport::World world;
  // The reference points at a component the engine owns, so it must not be used once its object is
  // destroyed. Objects from earlier calls stay in the world for the rest of the test.
  template <class T>
  T& Make(const std::string& name, Vec3 position, Vec3 euler = Vec3(0.0f),
          Vec3 scale = Vec3(1.0f)) {
    T* made = nullptr;
    world.Build([&] {
      SceneObject& o = world.engine().CreateObject(name);
      o.transform().SetPosition(position);
      o.transform().SetEulerAngles(euler);
      o.transform().SetLocalScale(scale);
      made = &o.AddComponent<T>();
    });
    world.Step();
    return *made;
  }
};

TEST_F(RendererBoundsTest, SpriteLyingFlatOnTheTableCoversItsWorldSize) {
  auto& sr = Make<SpriteRenderer>("Table", Vec3(0.1f, 0, 0.2f), Vec3(90, 0, 0));
  sr.sprite = Picture(400, 200, 100);  // 4 m by 2 m
  // The quarter turn about x lays the picture's height along z: x is 0.1 ± 2, z is 0.2 ± 1, and y
  // has no thickness.
  ExpectBox(sr.bounds(), Vec3(-1.9f, 0, -0.8f), Vec3(2.1f, 0, 1.2f));
}

TEST_F(RendererBoundsTest, SpriteBoundsFollowPivotScaleAndDrawnSize) {
  struct Case {
    const char* what;
    Vec2 pivot;
    Vec3 scale;
    bool sized;
    Vec2 size;
    Vec3 min, max;
  };
  const Case cases[] = {
      {"centre pivot", {0.5f, 0.5f}, {1, 1, 1}, false, {}, {-0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}},
      {"pivot at the bottom", {0.5f, 0.0f}, {1, 1, 1}, false, {}, {-0.5f, 0, 0}, {0.5f, 0.5f, 0}},
      {"scaled twice", {0.5f, 0.5f}, {2, 2, 2}, false, {}, {-1, -0.5f, 0}, {1, 0.5f, 0}},
      {"drawn size",
       {0.5f, 0.0f},
       {1, 1, 1},
       true,
       {0.02f, 3.0f},
       {-0.01f, 0, 0},
       {0.01f, 3.0f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& sr = Make<SpriteRenderer>(c.what, Vec3(0.0f), Vec3(0.0f), c.scale);
    sr.sprite = Picture(100, 50, 100, c.pivot);
    // A set size replaces the picture's 1 by 0.5, while the pivot still applies: 0.02 by 3 from
    // the bottom centre spans ±0.01 across and 0 to 3 up.
    if (c.sized) sr.SetSize(c.size);
    ExpectBox(sr.bounds(), c.min, c.max);
  }
}

TEST_F(RendererBoundsTest, SettingASizeStretchesASimpleSprite) {
  auto& sr = Make<SpriteRenderer>("Line", Vec3(0.0f));
  sr.sprite = Picture(8, 24, 100);
  EXPECT_EQ(sr.drawMode, SpriteRenderer::DrawMode::Simple);
  EXPECT_NEAR(sr.size().y, 0.24f, 1e-6f);
  // Before this the size came from the picture, 24 / 100 = 0.24 high. Setting one also leaves
  // Simple mode, and a later change to Tiled keeps it.
  sr.SetSize(Vec2(0.08f, 1.5f));
  EXPECT_EQ(sr.drawMode, SpriteRenderer::DrawMode::Sliced);
  EXPECT_NEAR(sr.size().y, 1.5f, 1e-6f);
  sr.drawMode = SpriteRenderer::DrawMode::Tiled;
  EXPECT_NEAR(sr.size().y, 1.5f, 1e-6f);
}

TEST_F(RendererBoundsTest, BallMeshBoundsAreItsDiameterAtItsPosition) {
  const float d = 0.05715f;
  // The sphere mesh is one unit across, so a scale of d makes its diameter d, and a centre at d /
  // 2 rests it on y = 0.
  auto& upright = Make<MeshRenderer>("Ball", Vec3(0.5f, d / 2, -0.25f), Vec3(0.0f), Vec3(d));
  upright.mesh = Mesh::Sphere();
  ExpectBox(upright.bounds(), Vec3(0.5f - d / 2, 0, -0.25f - d / 2),
            Vec3(0.5f + d / 2, d, -0.25f + d / 2));
  // Turned, the box of the mesh's box: centred on the ball, never smaller, at most the cube's
  // diagonal.
  auto& turned = Make<MeshRenderer>("Turned", Vec3(0.5f, d / 2, -0.25f), Vec3(30, 40, 50), Vec3(d));
  turned.mesh = Mesh::Sphere();
  Bounds b = turned.bounds();
  EXPECT_NEAR(b.center.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.center.z, -0.25f, 1e-5f);
  EXPECT_GE(b.Size().x, d * 0.999f);
  EXPECT_LE(b.Size().x, d * std::sqrt(3.0f) + 1e-5f);
}

TEST_F(RendererBoundsTest, OnlyEnabledRenderersOnActiveObjectsAreLive) {
  auto& a = Make<SpriteRenderer>("A", Vec3(0.0f));
  auto& b = Make<MeshRenderer>("B", Vec3(0.0f));
  auto live = [&](Renderer* r) {
    const auto& all = Renderer::Live();
    return std::find(all.begin(), all.end(), r) != all.end();
  };
  EXPECT_TRUE(live(&a));
  EXPECT_TRUE(live(&b));
  // Disabling the component and deactivating its object both take a renderer off the list at once,
  // without a step.
  a.SetEnabled(false);
  b.sceneObject().SetActive(false);
  EXPECT_FALSE(live(&a));
  EXPECT_FALSE(live(&b));
  a.SetEnabled(true);
  EXPECT_TRUE(live(&a));
  world.engine().Destroy(&a.sceneObject());
  world.Step();
  // Looks for the name instead of the address, since a may no longer be used after its object is
  // destroyed.
  EXPECT_EQ(std::count_if(Renderer::Live().begin(), Renderer::Live().end(),
                          [](Renderer* r) { return r->sceneObject().name == "A"; }),
            0);
}

}  // namespace
}  // namespace engine
