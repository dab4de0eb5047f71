#include "cricket/PitchData.h"

namespace cricket {

// A ball still in the air when the scene goes must not end a ball of the next scene's game.
void PitchData::OnDestroy() {
  for (Pitch& p : pitches) p.CancelEndOfBall();
}

}  // namespace cricket
