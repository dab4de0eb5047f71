#pragma once

namespace engine {
class SpriteRenderer;
}
namespace cricket {
class GameManager1;
class TournamentManager;
}  // namespace cricket

namespace scenes {

/// The screens of the cricket match: the scoreboard, the swing buttons, the batting card, the
/// out banner, the results, the screens between tournament games, the team choice and pause.
struct CricketUi {
  static constexpr int kCardRows = 11;
  static void Build(cricket::GameManager1& gm, cricket::TournamentManager& tournament,
                    engine::SpriteRenderer& stumps);
};

}  // namespace scenes
