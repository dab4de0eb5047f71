#pragma once

namespace screens {

// A scene with the match display alone over a table picture, for looking at the display as a
// player would: it starts on a turn with a toast, opens the pause screen at 2 s of game time,
// closes it at 3.5 s and shows the end-of-match pop-up at 4.5 s. The buttons work.
void BuildDisplayPreviewScene();

}  // namespace screens
