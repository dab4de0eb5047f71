#include "cricket/PersonArt.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/render/Art.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace cricket {

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;
const engine::Color kWhites(0.96f, 0.95f, 0.90f);

// Clamping keeps each channel at two hex digits, so the text fills the eight bytes exactly: a
// hash, six digits and the closing zero. A channel of 0.5 becomes 127.5, rounds to 128 and prints
// as 80. Alpha is dropped.
std::string Hex(const engine::Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(engine::Clamp01(v) * 255.0f)); };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buffer;
}

engine::Color Darker(const engine::Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A point in picture units, where y grows downwards as in SVG; going up means subtracting from y.
struct Pt {
  float x, y;
};

// A limb from `from`, `length` long, at `angle` degrees (0 down, 90 to the side `side`).
Pt Reach(Pt from, float angle, float length, float side) {
  return {from.x + side * std::sin(angle * kDeg) * length,
          from.y + std::cos(angle * kDeg) * length};
}

// The text is cut at the buffer's size rather than overrunning it, so a longer format or colour
// string needs a larger buffer.
std::string Line(Pt a, Pt b, const std::string& colour, float width) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer,
                "<line x1='%.1f' y1='%.1f' x2='%.1f' y2='%.1f' stroke='%s' stroke-width='%.1f' "
                "stroke-linecap='round'/>",
                a.x, a.y, b.x, b.y, colour.c_str(), width);
  return buffer;
}

std::string Circle(Pt c, float r, const std::string& fill) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "<circle cx='%.1f' cy='%.1f' r='%.1f' fill='%s'/>", c.x, c.y,
                r, fill.c_str());
  return buffer;
}

}  // namespace

std::string PersonArt::Svg(const Pose& p, const engine::Color& shirt, const engine::Color& sleeve,
                           const engine::Color& skin) {
  const std::string shirtHex = Hex(shirt), sleeveHex = Hex(sleeve), skinHex = Hex(skin),
                    whites = Hex(kWhites), outline = Hex(Darker(shirt, 0.45f));
  // A full crouch lowers hips and shoulders by 34 units while the feet stay at y 288, so the legs
  // shorten on their own.
  const float drop = 34.0f * p.crouch;  // the hips come down in a crouch
  const Pt hip{100.0f, 190.0f + drop};
  const Pt shoulder{100.0f, 104.0f + drop};
  std::string body;
  // Legs: trousers to the knee, then pads or trousers to the shoes.
  for (float side : {-1.0f, 1.0f}) {
    Pt h{hip.x + side * 13.0f, hip.y};
    Pt foot{100.0f + side * p.stance * 2.2f, 288.0f};
    // The knee lies halfway between hip and foot and is pushed outwards by the crouch. With stance
    // 20 and crouch 0.25 the right hip is at x 113 and the foot at x 144, so the knee comes to
    // 128.5 + 3.5 = 132.
    Pt knee{(h.x + foot.x) / 2.0f + side * 14.0f * p.crouch, (h.y + foot.y) / 2.0f};
    body += Line(h, knee, whites, 24.0f) +
            Line(knee, foot, p.pads ? "#ffffff" : whites, p.pads ? 28.0f : 22.0f);
    if (p.pads) body += Line(knee, {foot.x, foot.y - 6}, "#d9d9d9", 4.0f);
    body +=
        Line({foot.x - side * 2, foot.y + 4}, {foot.x + side * 12, foot.y + 6}, "#2b2b2b", 12.0f);
  }
  // The upper body leans from the hips.
  char g[96];
  // The rotation turns about the hips and wraps only the upper body. The legs are collected in a
  // separate string, so the feet stay planted however far the person leans.
  std::snprintf(g, sizeof g, "<g transform='rotate(%.1f 100 %.1f)'>", p.lean, hip.y);
  std::string upper = g;
  char torso[400];
  // The outline runs from the left shoulder over to the right one, down to the hem and back,
  // narrowing from 60 units to 44. The hem hangs 6 units below the hips and covers the tops of the
  // legs. The arguments must keep the order of the placeholders.
  std::snprintf(torso, sizeof torso,
                "<path d='M%.1f %.1f Q100 %.1f %.1f %.1f L%.1f %.1f Q100 %.1f %.1f %.1f Z' "
                "fill='%s' stroke='%s' stroke-width='3'/>",
                70.0f, shoulder.y, shoulder.y - 10, 130.0f, shoulder.y, 122.0f, hip.y + 6,
                hip.y + 12, 78.0f, hip.y + 6, shirtHex.c_str(), outline.c_str());
  upper += torso;
  upper += Line({76, shoulder.y + 6}, {124, shoulder.y + 6}, sleeveHex, 8.0f);  // collar band
  // Arms: a sleeve to the elbow, then the forearm.
  Pt hands[2];
  // The left side is drawn first, so hands[0] is the left hand and hands[1] the right; the ball
  // and the bat below rely on that order.
  int k = 0;
  for (float side : {-1.0f, 1.0f}) {
    const float arm = side < 0 ? p.armLeft : p.armRight;
    const float bend = side < 0 ? p.elbowLeft : p.elbowRight;
    Pt s{100.0f + side * 30.0f, shoulder.y + 8};
    Pt elbow = Reach(s, arm, 40.0f, side);
    // The elbow's bend is added to the arm's own angle: an arm at 40 with a bend of -60 gives a
    // forearm at -20, pointing slightly inwards.
    Pt hand = Reach(elbow, arm + bend, 38.0f, side);
    upper += Line(s, elbow, sleeveHex, 18.0f) + Line(elbow, hand, skinHex, 13.0f);
    upper += Circle(hand, p.gloves ? 10.0f : 8.0f, p.gloves ? "#f2f2f2" : skinHex);
    hands[k++] = hand;
  }
  if (p.ball) upper += Circle(hands[1], 6.5f, "#b3121b");
  // Head, and a cap or a helmet in the second colour.
  const Pt head{100.0f, shoulder.y - 30.0f};
  upper += Line({100, shoulder.y - 6}, {100, shoulder.y - 14}, skinHex, 14.0f);
  upper += Circle(head, 22.0f, skinHex);
  char cap[300];
  // Both shapes are placed relative to the head's centre. The helmet adds a grey bar across the
  // face, the cap a peak that sticks out to the right.
  if (p.helmet)
    std::snprintf(cap, sizeof cap,
                  "<path d='M76 %.1f A24 24 0 0 1 124 %.1f L126 %.1f L74 %.1f Z' fill='%s'/>"
                  "<line x1='80' y1='%.1f' x2='120' y2='%.1f' stroke='#9a9a9a' stroke-width='4'/>",
                  head.y + 2, head.y + 2, head.y + 6, head.y + 6, sleeveHex.c_str(), head.y + 14,
                  head.y + 14);
  else
    std::snprintf(cap, sizeof cap,
                  "<path d='M79 %.1f A21 21 0 0 1 121 %.1f Z' fill='%s'/>"
                  "<path d='M112 %.1f L134 %.1f L121 %.1f Z' fill='%s'/>",
                  head.y - 4, head.y - 4, sleeveHex.c_str(), head.y - 6, head.y - 2, head.y - 4,
                  sleeveHex.c_str());
  upper += cap;
  // The bat, held in both hands, along its angle.
  if (p.bat > -360.0f) {
    // The grip is the midpoint between the hands, so the bat follows when either arm moves. Its
    // side is fixed at 1, which makes positive angles point right and negative ones left: at -90
    // the bat lies level to the left.
    const Pt grip{(hands[0].x + hands[1].x) / 2.0f, (hands[0].y + hands[1].y) / 2.0f};
    const Pt handleEnd = Reach(grip, p.bat, 26.0f, 1.0f);
    const Pt toe = Reach(grip, p.bat, 96.0f, 1.0f);
    upper += Line(grip, handleEnd, "#3a2a1a", 7.0f) + Line(handleEnd, toe, "#e6c98a", 15.0f);
    upper += Line(handleEnd, toe, "#c9a865", 3.0f);
  }
  upper += "</g>";
  // SVG paints later elements over earlier ones, so the legs come first and the upper body covers
  // their top ends.
  return "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='300' viewBox='0 0 200 300'>" +
         body + upper + "</svg>";
}

namespace {
// The nearest people (the batter, the keeper) stand some 220 pixels tall on a 1280x720 window:
// their pictures are made a little taller than that, not at the art's own 300 and more.
constexpr int kScreenSide = 260;
}  // namespace

void PersonArt::OnStart() { Build(); }

// Polls the kit each frame, so a changed team colour needs no notification. Without a kit the
// colours chosen by Build stay.
void PersonArt::OnUpdate() {
  if (!kit) return;
  if (kit->GetColor("_Primary") != shirt_ || kit->GetColor("_Secondary") != sleeve_ ||
      kit->GetColor("_Skin") != skin_)
    Build();
}

void PersonArt::Build() {
  shirt_ = kit && kit->HasColor("_Primary") ? kit->GetColor("_Primary")
                                            : engine::Color(0.8f, 0.1f, 0.1f);
  sleeve_ = kit && kit->HasColor("_Secondary") ? kit->GetColor("_Secondary") : kWhites;
  skin_ =
      kit && kit->HasColor("_Skin") ? kit->GetColor("_Skin") : engine::Color(0.87f, 0.67f, 0.5f);
  auto* animator = GetComponent<engine::SpriteAnimator>();
  if (!animator) return;
  // The same pose in the same kit is drawn once and shared while anyone shows it. The table
  // holds no picture itself: each innings brings a new opponent in a new kit, and the old kit's
  // pictures go with the last person who wore it.
  static std::map<std::string, std::weak_ptr<engine::Sprite>> drawn;
  const float pixelsPerUnit = 300.0f / height;
  animator->animations.clear();
  for (const PoseClip& clip : clips) {
    engine::SpriteAnimation a;
    a.name = clip.name;
    a.framesPerSecond = clip.framesPerSecond;
    a.events = clip.events;
    a.offsets = clip.offsets;
    for (const Pose& pose : clip.poses) {
      const std::string svg = Svg(pose, shirt_, sleeve_, skin_);
      std::shared_ptr<engine::Sprite> sprite = drawn[svg].lock();
      if (!sprite) {
        sprite = engine::Art::FromSvg(svg, "person", pixelsPerUnit, engine::Vec2(0.5f, 0.0f),
                                      kScreenSide);
        drawn[svg] = sprite;
        // Drawn now, in the background: a pose first made when its frame comes up would leave
        // the person missing from the picture for that frame (a swing lasts a third of a
        // second).
        if (sprite && sprite->texture()) sprite->texture()->Prepare();
      }
      a.frames.push_back(sprite);
    }
    animator->animations.push_back(std::move(a));
  }
  std::erase_if(drawn, [](const auto& entry) { return entry.second.expired(); });
  // Show the current frame in the new colours at once.
  const std::string current =
      animator->current().empty() ? animator->restingAnimation : animator->current();
  for (const auto& a : animator->animations)
    if (a.name == current && !a.frames.empty())
      if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->sprite = a.frames[static_cast<size_t>(animator->frame()) % a.frames.size()];
  built_ = true;
}

// ---- The game's poses ----

std::vector<PoseClip> PersonArt::BatterClips() {
  // The settings a batter keeps in every pose are fixed here, so the swings differ only in bat,
  // arms, elbows and lean.
  auto stance = [](float bat, float armL, float armR, float lean, float elbowL = 20,
                   float elbowR = 20) {
    Pose p;
    p.bat = bat;
    p.armLeft = armL;
    p.armRight = armR;
    p.elbowLeft = elbowL;
    p.elbowRight = elbowR;
    p.lean = lean;
    p.pads = p.helmet = p.gloves = true;
    p.stance = 20;
    p.crouch = 0.25f;
    return p;
  };
  // Seen from behind: the left swing carries the bat across to the left of the picture.
  Pose idle = stance(195, 20, -20, 0, 10, 40);
  std::vector<Pose> left = {stance(150, 60, 10, 6),         stance(120, 110, 60, 8),
                            stance(60, 60, 30, 2),          stance(-90, 70, -60, -6),
                            stance(-150, 120, -100, -10),   stance(-170, 130, -120, -8),
                            stance(195, 20, -20, 0, 10, 40)};
  std::vector<Pose> right;
  for (Pose p : left) {
    std::swap(p.armLeft, p.armRight);
    std::swap(p.elbowLeft, p.elbowRight);
    p.armLeft = -p.armLeft;
    p.armRight = -p.armRight;
    p.bat = -p.bat;
    p.lean = -p.lean;
    right.push_back(p);
  }
  // Both swings end in the idle pose, so going back to Idle shows no jump.
  right.back() = idle;
  // The bat meets the ball on frame 3: 0.15 s after the tap at 20 frames a second.
  const std::vector<engine::SpriteAnimation::FrameEvent> contact = {{3, "HitNow"}};
  return {{"Idle", {idle}, 1.0f, {}, {}},
          {"SwingLeft", left, 20.0f, contact, {}},
          {"SwingRight", right, 20.0f, contact, {}}};
}

std::vector<PoseClip> PersonArt::BowlerClips() {
  auto run = [](float armL, float armR, float stance, bool ball = true) {
    Pose p;
    p.armLeft = armL;
    p.armRight = armR;
    p.stance = stance;
    p.ball = ball;
    return p;
  };
  std::vector<Pose> poses = {
      run(30, -20, 6),         run(-25, 30, 18),        run(30, -20, 6),
      run(-25, 30, 18),        run(150, -40, 22),       run(170, -150, 26),
      run(20, 175, 24, false), run(-30, 60, 16, false), run(10, 10, 12, false)};
  std::vector<engine::Vec3> offsets;
  // The run-up: from eight metres back to the crease, then the follow-through.
  const float z[] = {8.0f, 6.2f, 4.4f, 2.7f, 1.3f, 0.5f, 0.0f, -0.6f, -0.9f};
  // There is one distance for each of the nine poses; a pose added above needs its own distance
  // here.
  for (float d : z) offsets.emplace_back(0.0f, 0.0f, d);
  Pose ready = run(15, 15, 12);
  // Frame 6 starts 0.6 s into the clip at 10 frames a second. It is the first pose without the
  // ball and its offset is 0, so the message, the empty hand and the arrival at the crease fall
  // together. Moving one of them means moving all three.
  return {{"Ready", {ready}, 1.0f, {}, {engine::Vec3(0, 0, 8.0f)}},
          {"Pitch", poses, 10.0f, {{6, "PitchNow"}}, offsets}};
}

std::vector<PoseClip> PersonArt::FielderClips() {
  Pose ready;
  ready.crouch = 0.6f;
  ready.armLeft = 35;
  ready.armRight = 35;
  ready.elbowLeft = -30;
  ready.elbowRight = -30;
  ready.stance = 24;
  // Each pose starts as a copy of an earlier one, so a change to `ready` carries over to the
  // fields not set again, such as the stance of 24.
  Pose reach = ready;
  reach.crouch = 0.2f;
  reach.armLeft = 160;
  reach.armRight = 160;
  reach.elbowLeft = reach.elbowRight = 0;
  Pose dive = reach;
  dive.lean = 35;
  dive.armRight = 110;
  Pose held = reach;
  held.ball = true;
  held.armRight = 175;
  // Five frames at 8 a second make the fielding move last 0.625 s.
  return {{"Ready", {ready}, 1.0f, {}, {}},
          {"Field", {reach, dive, held, held, reach}, 8.0f, {}, {}}};
}

std::vector<PoseClip> PersonArt::KeeperClips() {
  Pose crouch;
  // A full crouch puts the hips 34 units lower, at y 224, and the bent elbows bring the gloves in
  // front of the body.
  crouch.crouch = 1.0f;
  crouch.armLeft = 40;
  crouch.armRight = 40;
  crouch.elbowLeft = crouch.elbowRight = -60;
  crouch.stance = 30;
  crouch.pads = crouch.gloves = crouch.helmet = true;
  return {{"Ready", {crouch}, 1.0f, {}, {}}};
}

}  // namespace cricket
