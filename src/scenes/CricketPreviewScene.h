#pragma once

namespace scenes {

/// A tool scene: the match's screens between and after games, one after another on a timer
/// (the knock-out bracket, a win, a loss, the tournament won), for review and screenshots.
void BuildCricketPreviewScene();

}  // namespace scenes
