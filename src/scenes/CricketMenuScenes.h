#pragma once

namespace scenes {

/// The cricket game's screens before the match: its menu, the stadium and the anthems.
void BuildCricketMenuScene();
void BuildCricketStadiumScene();
void BuildCricketAnthemScene();

}  // namespace scenes
