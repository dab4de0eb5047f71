#pragma once

namespace scenes {

/// The cricket match: the ground seen from behind the batter, the people, the ball and the
/// match's screens, opening on the team choice.
void BuildCricketMatchScene();
/// The ground itself (turf, pitch, rope, stands and their colliders), for the match and the
/// stadium screen.
void BuildCricketGround();

}  // namespace scenes
