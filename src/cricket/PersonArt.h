#pragma once
// The cricketers are drawn by us as SVG, pose by pose, in their team's kit: the batter, the
// bowler, the fielders and the keeper. Each person's animator gets one picture per pose, made
// again whenever the kit's colours change (a new team was chosen).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteAnimator.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

namespace cricket {

/// One drawn pose. Angles are degrees: an arm at 0 hangs down, at 90 points to its own side, at
/// 180 straight up; the bat's angle is measured the same way from the hands.
struct Pose {
  float lean = 0.0f;  ///< the body tilted sideways, positive to the right
  float armLeft = 15.0f, armRight = 15.0f;
  float elbowLeft = 0.0f, elbowRight = 0.0f;  ///< forearm bend from the upper arm
  float bat = -1000.0f;                       ///< below -360: no bat
  float stance = 16.0f;                       ///< feet apart, from the middle
  float crouch = 0.0f;                        ///< 0 standing .. 1 low
  bool ball = false;                          ///< a ball in the right hand
  bool pads = false;
  bool helmet = false;
  bool gloves = false;
};

struct PoseClip {
  std::string name;
  std::vector<Pose> poses;
  float framesPerSecond = 12.0f;
  std::vector<engine::SpriteAnimation::FrameEvent> events;
  std::vector<engine::Vec3> offsets;
};

class PersonArt : public engine::Component {
 public:
  /// The kit: "_Primary" the shirt, "_Secondary" sleeves and cap, "_Skin".
  std::shared_ptr<engine::Material> kit;
  std::vector<PoseClip> clips;
  /// Drawn height in scene units (metres).
  float height = 1.9f;

  /// The SVG of one pose in the given colours (200 x 300, feet at the bottom centre).
  static std::string Svg(const Pose& pose, const engine::Color& shirt, const engine::Color& sleeve,
                         const engine::Color& skin);

  void OnStart() override;
  void OnUpdate() override;

  // The poses the game's people use.
  static std::vector<PoseClip> BatterClips();
  static std::vector<PoseClip> BowlerClips();
  static std::vector<PoseClip> FielderClips();
  static std::vector<PoseClip> KeeperClips();

 private:
  void Build();
  engine::Color shirt_, sleeve_, skin_;
  bool built_ = false;
};

}  // namespace cricket
