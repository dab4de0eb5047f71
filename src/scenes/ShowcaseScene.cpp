#include "scenes/ShowcaseScene.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kBallRadius = 0.028575f;
constexpr float kTablePixelsPerMetre = 400.0f;
constexpr float kCameraHeight = 1.62f;

/// Rolls a ball to and fro along x about its home spot. Rolling about the z axis keeps a
/// striped ball's band facing the camera, and the position is a function of the clock alone,
/// so a screenshot after a given time shows every ball at a known place.
class ShowcaseRoller : public Component {
 public:
  Vec3 home{0.0f};
  float amplitude = 0.1f;
  float speed = 1.0f;  ///< radians of the oscillation per second
  float phase = 0.0f;

  Vec3 PositionAt(double t) const {
    return home + Vec3(amplitude * std::sin(float(t) * speed + phase), 0.0f, 0.0f);
  }
  void OnStart() override { transform().SetPosition(PositionAt(Time::time)); }
  void OnUpdate() override {
    Vec3 before = transform().position();
    Vec3 after = PositionAt(Time::time);
    Vec3 moved = after - before;
    float distance = Length(moved);
    if (distance > 1e-7f) {
      // Rolling without slipping: the ball turns about (up x motion) by distance / radius.
      Vec3 axis = Normalize(Cross(Vec3(0, 1, 0), moved));
      Quat turn = glm::angleAxis(distance / kBallRadius, axis);
      transform().SetRotation(glm::normalize(turn * transform().rotation()));
    }
    transform().SetPosition(after);
  }
};

/// On the frame a screenshot is taken, writes where each ball and a patch of cloth are on the
/// screen to the --screenshot-report file, so the smoke test can look for their colours in the
/// picture.
class ShowcaseReporter : public Component {
 public:
  void OnLateUpdate() override {
    const LaunchOptions& o = LaunchOptions::Current();
    if (reported_ || o.screenshot.empty() || Time::time < o.screenshotAfter) return;
    reported_ = true;
    Camera* cam = Camera::main();
    if (!cam || o.screenshotReport.empty()) return;
    std::FILE* report = std::fopen(o.screenshotReport.c_str(), "w");
    if (!report) {
      Log::Error(Str("cannot write the screenshot report ", o.screenshotReport, ": ",
                     std::strerror(errno)));
      return;
    }
    for (int n = 0; n < 16; ++n) {
      SceneObject* ball = Find("Ball" + std::to_string(n));
      if (!ball) continue;
      Vec3 centre = cam->WorldToScreenPoint(ball->transform().position());
      Vec3 edge = cam->WorldToScreenPoint(ball->transform().position() + Vec3(kBallRadius, 0, 0));
      Color c = Art::BallColor(n);
      std::fprintf(report, "showcase ball %d %.1f %.1f %.1f %.3f %.3f %.3f\n", n, centre.x,
                   centre.y, std::abs(edge.x - centre.x), c.r, c.g, c.b);
    }
    Vec3 cloth = cam->WorldToScreenPoint(Vec3(0.55f, 0.0f, -0.40f));
    std::fprintf(report, "showcase cloth %.1f %.1f\n", cloth.x, cloth.y);
    std::fclose(report);
  }

 private:
  bool reported_ = false;
};

/// Turns the shot-timer ring round so the radial fill is always moving.
class TimerDemo : public Component {
 public:
  Ref<Image> ring;
  void OnUpdate() override {
    if (Image* img = ring.get()) {
      float f = 1.0f - float(std::fmod(Time::time / 6.0, 1.0));
      img->fillAmount = f;
      img->color = f > 0.35f   ? Color(0, 1, 0, 1)
                   : f > 0.15f ? Color(1, 0.92f, 0.016f, 1)
                               : Color(1, 0, 0, 1);
    }
  }
};

SceneObject& Box(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                 Vec2 size) {
  SceneObject& o = CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

Text& Label(SceneObject& parent, const std::string& text, float size, TextAnchor align,
            Color color = Color::White()) {
  SceneObject& o = CreateObject("Label", &parent);
  o.AddComponent<RectTransform>().Stretch(10, 4, 10, 4);
  Text& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  t.color = color;
  t.raycastTarget = false;
  return t;
}

void BuildShowcaseCamera() {
  SceneObject& cam = CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition(Vec3(0.0f, kCameraHeight, -0.16f));
  cam.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  Camera& c = cam.AddComponent<Camera>();
  c.fieldOfView = 60.0f;
  c.backgroundColor = Color::Hex(0x0e1620);
}

void BuildTable() {
  SceneObject& table = CreateObject("Table");
  table.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  auto& sr = table.AddComponent<SpriteRenderer>();
  sr.sprite = Art::Load("showcase/table.svg", kTablePixelsPerMetre);
  sr.sortingOrder = -10;
}

void BuildBalls() {
  auto sphere = Mesh::Sphere();
  auto shadow = Art::Load("game/ball_shadow.svg", 64.0f / (kBallRadius * 2.6f));
  // A loose rack on the right half, the cue ball on the left, each rolling its own way.
  const Vec2 spots[16] = {
      {-0.72f, 0.00f}, {0.35f, 0.00f},  {0.48f, 0.20f},  {0.48f, -0.20f},
      {0.62f, 0.36f},  {0.62f, 0.12f},  {0.62f, -0.12f}, {0.62f, -0.36f},
      {0.20f, 0.33f},  {0.20f, -0.33f}, {0.90f, 0.45f},  {0.90f, 0.15f},
      {0.90f, -0.15f}, {0.90f, -0.45f}, {-0.25f, 0.42f}, {-0.25f, -0.42f},
  };
  for (int n = 0; n < 16; ++n) {
    SceneObject& ball = CreateObject("Ball" + std::to_string(n));
    Vec3 home(spots[n].x, kBallRadius, spots[n].y);
    ball.transform().SetPosition(home);
    ball.transform().SetLocalScale(Vec3(kBallRadius * 2.0f));
    // Band axis along z: the stripe runs over the top of the ball, where the camera sees it.
    ball.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    auto& mr = ball.AddComponent<MeshRenderer>();
    mr.mesh = sphere;
    mr.material = Material::Create(Color::White(), Art::BallTexture(n));
    mr.material->name = "Ball" + std::to_string(n);
    auto& roll = ball.AddComponent<ShowcaseRoller>();
    roll.home = home;
    roll.amplitude = 0.06f + 0.012f * float(n % 5);
    roll.speed = 0.9f + 0.17f * float(n % 7);
    roll.phase = 0.7f * float(n);

    SceneObject& s = CreateObject("Shadow" + std::to_string(n), &ball);
    s.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
    auto& shadowSprite = s.AddComponent<SpriteRenderer>();
    shadowSprite.sprite = shadow;
    shadowSprite.sortingOrder = -5;
    // The shadow lies on the cloth below the ball, a little towards the bottom right.
    s.transform().SetParent(nullptr);
    s.transform().SetPosition(home + Vec3(0.006f, -kBallRadius + 0.0005f, -0.006f));
    s.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    s.transform().SetParent(&ball.transform());
  }
}

void BuildTableSprites() {
  // The aiming pieces as the game shows them: a dashed line tiled along its length, the ghost
  // ball where it ends, the ring under the cue ball and the cue itself.
  SceneObject& line = CreateObject("GuideLine");
  line.transform().SetPosition(Vec3(-0.4f, 0.001f, 0.0f));
  line.transform().SetEulerAngles(Vec3(90.0f, 0.0f, -90.0f));
  auto& lr = line.AddComponent<SpriteRenderer>();
  lr.sprite = Art::Load("game/guide_line.svg", 8.0f / 0.012f, Vec2(0.5f, 0.0f));
  lr.drawMode = SpriteRenderer::DrawMode::Tiled;
  lr.SetSize(Vec2(0.012f, 0.55f));
  lr.color = Color(1, 1, 1, 0.8f);

  SceneObject& ghost = CreateObject("GhostBall");
  ghost.transform().SetPosition(Vec3(0.18f, 0.001f, 0.0f));
  ghost.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  auto& gr = ghost.AddComponent<SpriteRenderer>();
  gr.sprite = Art::Load("game/ghost_ball.svg", 64.0f / (kBallRadius * 2.0f));

  SceneObject& ring = CreateObject("CueBallIndicator");
  ring.transform().SetPosition(Vec3(-0.25f, 0.001f, -0.42f));
  ring.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  auto& rr = ring.AddComponent<SpriteRenderer>();
  rr.sprite = Art::Load("game/cue_ball_indicator.svg", 96.0f / (kBallRadius * 3.2f));
  rr.color = Color(1, 1, 1, 0.85f);

  SceneObject& cue = CreateObject("Cue");
  cue.transform().SetPosition(Vec3(-0.82f, 0.08f, 0.0f));
  cue.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  auto& cr = cue.AddComponent<SpriteRenderer>();
  cr.sprite = Art::Load("cues/oak.svg", 1200.0f / 1.2f, Vec2(1.0f, 0.5f));
  cr.sortingOrder = 5;
}

void BuildUi() {
  EventSystem::EnsureExists();
  SceneObject& canvasObj = CreateObject("Canvas");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>().referenceResolution = Vec2(1280, 720);

  SceneObject& title = Box(canvasObj, "Title", {0.5f, 1.0f}, {0, -26}, {600, 44});
  Label(title, "Baize showcase", 28, TextAnchor::MiddleCenter).bold = true;

  // Buttons along the bottom, each counting its presses and making a sound.
  SceneObject& status = Box(canvasObj, "Status", {0.5f, 0.0f}, {0, 92}, {700, 30});
  Text& statusText = Label(status, "Press a button, drag the strip, type a name", 18,
                           TextAnchor::MiddleCenter, Color(1, 1, 1, 0.85f));
  Ref<Text> statusRef(&statusText);
  const char* names[3] = {"Break", "Rack", "Foul"};
  std::shared_ptr<AudioClip> sounds[3] = {AudioClips::CueHit(), AudioClips::Rack(),
                                          AudioClips::FoulBuzz()};
  for (int i = 0; i < 3; ++i) {
    SceneObject& b = Box(canvasObj, std::string(names[i]) + "Button", {0.5f, 0.0f},
                         {float(i - 1) * 190.0f, 44}, {170, 54});
    auto& img = b.AddComponent<Image>();
    img.sprite = Art::Load("ui/button.svg");
    img.type = ImageType::Sliced;
    auto& button = b.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&img);
    Label(b, names[i], 22, TextAnchor::MiddleCenter, Color::Hex(0x3b2200)).bold = true;
    auto presses = std::make_shared<int>(0);
    std::string name = names[i];
    std::shared_ptr<AudioClip> clip = sounds[i];
    button.onClick.AddListener([statusRef, presses, name, clip] {
      AudioSource::PlayClipAtPoint(AudioClips::ButtonClick(), Vec3(0.0f));
      AudioSource::PlayClipAtPoint(clip, Vec3(0.0f));
      ++*presses;
      if (Text* t = statusRef.get())
        t->text = Str(name, " pressed ", *presses, *presses == 1 ? " time" : " times");
    });
  }

  // A strip of ball pictures that scrolls sideways.
  SceneObject& view = Box(canvasObj, "BallStrip", {0.0f, 1.0f}, {190, -92}, {340, 70});
  auto& bg = view.AddComponent<Image>();
  bg.sprite = Art::Load("ui/panel.svg");
  bg.type = ImageType::Sliced;
  view.AddComponent<RectMask2D>();
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.vertical = false;
  SceneObject& row = Box(view, "Row", {0.0f, 0.5f}, {0, 0}, {16 * 58.0f + 12, 70});
  auto& rowRect = *row.GetComponent<RectTransform>();
  rowRect.pivot = Vec2(0.0f, 0.5f);
  row.AddComponent<Image>().color = Color(0, 0, 0, 0);  // catches drags between the pictures
  scroll.content = Ref<RectTransform>(&rowRect);
  for (int n = 0; n < 16; ++n) {
    SceneObject& pic = Box(row, "Pic" + std::to_string(n), {0.0f, 0.5f},
                           {12 + 29 + 58.0f * float(n), 0}, {50, 50});
    auto& img = pic.AddComponent<Image>();
    img.sprite = Art::BallSprite(n);
    img.raycastTarget = false;
  }

  // A name field.
  SceneObject& field = Box(canvasObj, "NameField", {1.0f, 1.0f}, {-190, -92}, {320, 52});
  auto& fieldBg = field.AddComponent<Image>();
  fieldBg.sprite = Art::Load("ui/field.svg");
  fieldBg.type = ImageType::Sliced;
  auto& input = field.AddComponent<InputField>();
  input.characterLimit = 16;
  Text& typed = Label(field, "", 22, TextAnchor::MiddleLeft, Color::Hex(0x1a2430));
  Text& hint =
      Label(field, "Your name...", 22, TextAnchor::MiddleLeft, Color(0.3f, 0.35f, 0.4f, 0.6f));
  input.textComponent = Ref<Text>(&typed);
  input.placeholder = Ref<Graphic>(&hint);
  input.onSubmit.AddListener([statusRef](const std::string& name) {
    if (Text* t = statusRef.get())
      t->text = name.empty() ? std::string("No name given") : Str("Hello, ", name, "!");
  });

  // The shot timer: a radial fill running down, green to yellow to red.
  SceneObject& timer = Box(canvasObj, "Timer", {0.0f, 0.0f}, {70, 70}, {84, 84});
  auto& ring = timer.AddComponent<Image>();
  ring.sprite = Art::Load("ui/timer_ring.svg");
  ring.type = ImageType::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.fillOrigin = int(FillOrigin::RadialTop);
  ring.raycastTarget = false;
  timer.AddComponent<TimerDemo>().ring = Ref<Image>(&ring);
}

}  // namespace

void BuildShowcaseScene() {
  BuildShowcaseCamera();
  BuildTable();
  BuildBalls();
  BuildTableSprites();
  BuildUi();
  CreateObject("ShowcaseReporter").AddComponent<ShowcaseReporter>();
}

}  // namespace scenes
