#pragma once

#include "platform/core/Math.h"

namespace engine {
class SpriteRenderer;
}
namespace cricket {
class GameManager1;
class TournamentManager;
}  // namespace cricket

namespace scenes {

/// The cricket screens' gold, and the anchor at the centre of a parent.
namespace cricketlook {
inline const engine::Color kGold = engine::Color::Hex(0xf2c14e);
inline const engine::Vec2 kCentre{0.5f, 0.5f};
}  // namespace cricketlook

/// The screens of the cricket match: the scoreboard, the swing buttons, the batting card, the
/// out banner, the results, the screens between tournament games, the team choice and pause.
struct CricketUi {
  static constexpr int kCardRows = 11;
  static void Build(cricket::GameManager1& gm, cricket::TournamentManager& tournament,
                    engine::SpriteRenderer& stumps);
};

}  // namespace scenes
