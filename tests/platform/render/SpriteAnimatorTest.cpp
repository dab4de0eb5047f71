#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/render/SpriteRenderer.h"
#include "support/World.h"

using namespace engine;

namespace {

// Notes the frame messages its object receives, with the frame showing at the time.
struct Listener : Component {
  std::vector<std::string> heard;
  void OnCreate() override {
    for (const char* m : {"Release", "Contact", "Again"})
      RegisterMessage(
          m, [this, m] { heard.push_back(Str(m, "@", GetComponent<SpriteAnimator>()->frame())); });
  }
};

struct AnimatorWorld {
  testsupport::World world;
  SpriteAnimator* animator = nullptr;
  Listener* listener = nullptr;
  std::vector<std::shared_ptr<Sprite>> frames;

  AnimatorWorld() {
    for (int i = 0; i < 6; ++i) {
      frames.push_back(Sprite::Create(nullptr));
      frames.back()->name = "f" + std::to_string(i);
    }
    world.Build([&] {
      SceneObject& o = CreateObject("Person");
      o.AddComponent<SpriteRenderer>();
      animator = &o.AddComponent<SpriteAnimator>();
      animator->animations = {{"Rest", {frames[0]}, 1.0f, {}, {}},
                              {"Swing",
                               {frames[1], frames[2], frames[3], frames[4]},
                               10.0f,
                               {{0, "Again"}, {2, "Contact"}},
                               {}},
                              {"Run",
                               {frames[5], frames[5], frames[5]},
                               10.0f,
                               {{1, "Release"}},
                               {Vec3(0, 0, 2), Vec3(0, 0, 1), Vec3(0, 0, 0)}}};
      animator->restingAnimation = "Rest";
      listener = &o.AddComponent<Listener>();
    });
    world.Step();
  }
  std::string Showing() const { return animator->GetComponent<SpriteRenderer>()->sprite->name; }
};

// A clip plays once from its first frame, sends each frame's message as that frame comes up,
// then the resting clip shows again.
TEST(SpriteAnimator, PlaysOnceAndSendsFrameMessages) {
  AnimatorWorld w;
  EXPECT_EQ(w.Showing(), "f0");
  w.animator->Play("Swing");
  EXPECT_EQ(w.Showing(), "f1");
  EXPECT_EQ(w.listener->heard, std::vector<std::string>{"Again@0"});
  w.world.StepSeconds(0.25f);
  EXPECT_EQ(w.Showing(), "f3");
  EXPECT_EQ(w.listener->heard, (std::vector<std::string>{"Again@0", "Contact@2"}));
  w.world.StepSeconds(0.3f);
  EXPECT_FALSE(w.animator->playing());
  EXPECT_EQ(w.Showing(), "f0");
  EXPECT_EQ(w.listener->heard.size(), 2u) << "once, not looped";

  // Played again mid-clip, it starts over from its first frame.
  w.animator->Play("Swing");
  w.world.StepSeconds(0.12f);
  w.animator->Play("Swing");
  EXPECT_EQ(w.animator->frame(), 0);
  w.world.StepSeconds(0.5f);
  // The interrupted play never reached its contact frame.
  EXPECT_EQ(std::count(w.listener->heard.begin(), w.listener->heard.end(), "Contact@2"), 2);
}

// A clip with places moves its object along them from where it first stood (a run-up), back
// there when it rests; an unknown clip changes nothing.
TEST(SpriteAnimator, ARunUpAndAnUnknownClip) {
  AnimatorWorld w;
  w.animator->Play("Run");
  EXPECT_EQ(w.animator->transform().localPosition(), Vec3(0, 0, 2));
  w.world.StepSeconds(0.15f);
  EXPECT_EQ(w.animator->transform().localPosition(), Vec3(0, 0, 1));
  EXPECT_EQ(w.listener->heard, std::vector<std::string>{"Release@1"});
  w.animator->Play("Nothing like it");
  EXPECT_EQ(w.animator->current(), "Run");
  w.world.StepSeconds(0.3f);
  EXPECT_EQ(w.animator->current(), "Rest");
  EXPECT_EQ(w.animator->transform().localPosition(), Vec3(0, 0, 0));
}

}  // namespace
