#include "scenes/CricketMenuScenes.h"

#include "scenes/CricketUi.h"
#include "cricket/CricketScenes.h"
#include "cricket/EscapeKey.h"
#include "cricket/PersonArt.h"
#include "cricket/anthem.h"
#include "cricket/stiumscript.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace scenes {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;
using F = engine::UiFactory;

const Color kGold = Color::Hex(0xf2c14e);
const Vec2 kCentre{0.5f, 0.5f};

SceneObject& Backdrop(const std::string& art) {
  SceneObject& camera = engine::CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>().backgroundColor = Color::Hex(0x10203a);
  engine::EventSystem::EnsureExists();
  SceneObject& canvas = engine::CreateObject("CricketCanvas");
  canvas.AddComponent<engine::RectTransform>();
  auto& c = canvas.AddComponent<engine::Canvas>();
  c.referenceResolution = Vec2(1280.0f, 720.0f);
  c.expand = true;
  engine::Image& back = F::Panel(canvas, "Backdrop", kCentre, Vec2(0.0f), Vec2(0.0f));
  back.rectTransform()->Stretch();
  back.sprite = engine::Art::Load(art);
  back.coverAspect = true;
  back.raycastTarget = false;
  return canvas;
}

engine::Text& Title(SceneObject& canvas, const std::string& text, float y, float size = 64.0f) {
  SceneObject& box =
      F::Element(canvas, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(1100.0f, size * 1.4f));
  engine::Text& t = F::Label(box, "Text", text, size, TextAnchor::MiddleCenter, kGold);
  t.bold = true;
  return t;
}

engine::Button& MenuButton(SceneObject& parent, const std::string& name, const std::string& label,
                           Vec2 anchor, Vec2 at, Vec2 size, const std::string& art,
                           std::function<void()> onClick) {
  engine::Button& b =
      F::TextButton(parent, name, label, anchor, at, size, Color::White(), Color::White());
  auto* image = b.sceneObject().GetComponent<engine::Image>();
  image->sprite = engine::Art::Load(art);
  image->type = engine::ImageType::Sliced;
  if (auto* text = b.sceneObject().GetComponentInChildren<engine::Text>()) text->bold = true;
  b.onClick.AddListener(std::move(onClick));
  return b;
}

void Play(bool tournament) {
  cricket::CricketScenes::tournament = tournament;
  cricket::CricketScenes::Load(1);
}

// The menu of an autoplay run goes on to a tournament by itself.
class AutoMenu : public engine::Component {
 public:
  void OnStart() override {
    if (engine::LaunchOptions::Current().autoplay) Schedule(0.5f, [] { Play(true); });
  }
};

}  // namespace

void BuildCricketMenuScene() {
  SceneObject& canvas = Backdrop("cricket/stadium.svg");
  Title(canvas, "BAIZE CRICKET", -90.0f, 80.0f);
  MenuButton(canvas, "SingleGameButton", "SINGLE GAME", kCentre, Vec2(0.0f, 40.0f),
             Vec2(380.0f, 84.0f), "menu/button_green.svg", [] { Play(false); });
  MenuButton(canvas, "TournamentButton", "TOURNAMENT", kCentre, Vec2(0.0f, -60.0f),
             Vec2(380.0f, 84.0f), "menu/button_gold.svg", [] { Play(true); });
  MenuButton(canvas, "BackToPoolButton", "BACK TO POOL", Vec2(0.0f, 1.0f), Vec2(150.0f, -50.0f),
             Vec2(240.0f, 64.0f), "menu/button_dark.svg",
             [] { cricket::CricketScenes::BackToPoolMenu(); });
  canvas.AddComponent<cricket::EscapeKey>().backTo = -1;
  canvas.AddComponent<AutoMenu>();
}

void BuildCricketStadiumScene() {
  SceneObject& canvas = Backdrop("cricket/stadium.svg");
  Title(canvas, "TODAY AT THE GROUND", -80.0f, 54.0f);
  auto& stadium = canvas.AddComponent<cricket::stiumscript>();
  engine::Ref<cricket::stiumscript> self(&stadium);
  MenuButton(canvas, "EnterButton", "WALK OUT", Vec2(0.5f, 0.0f), Vec2(0.0f, 90.0f),
             Vec2(360.0f, 84.0f), "menu/button_green.svg", [self] {
               if (self) self->LoadScene();
             });
  canvas.AddComponent<cricket::EscapeKey>().backTo = 0;
}

void BuildCricketAnthemScene() {
  SceneObject& canvas = Backdrop("cricket/stadium.svg");
  Title(canvas, "THE ANTHEMS", -70.0f, 54.0f);
  // Both sides lined up on the field.
  for (int i = 0; i < 11; ++i) {
    cricket::Pose pose;
    pose.armLeft = pose.armRight = 8.0f;
    pose.stance = 8.0f;
    const bool home = i < 6;
    const std::string svg =
        cricket::PersonArt::Svg(pose, home ? Color::Hex(0x1d4fa8) : Color::Hex(0xc62828),
                                Color::Hex(0xf2f2f2), Color::Hex(home ? 0xe0ac69 : 0xc68642));
    engine::Image& person =
        F::Panel(canvas, "Player", Vec2(0.5f, 0.0f), Vec2(-500.0f + 100.0f * float(i), 200.0f),
                 Vec2(120.0f, 180.0f));
    person.sprite = engine::Art::FromSvg(svg, "anthem player");
    person.preserveAspect = true;
    person.raycastTarget = false;
  }
  auto& song = canvas.AddComponent<cricket::anthem>();
  engine::Ref<cricket::anthem> self(&song);
  MenuButton(canvas, "SkipButton", "SKIP", Vec2(1.0f, 0.0f), Vec2(-140.0f, 70.0f),
             Vec2(200.0f, 70.0f), "menu/button_dark.svg", [self] {
               if (self) self->Skip();
             });
  canvas.AddComponent<cricket::EscapeKey>().backTo = 0;
}

}  // namespace scenes
