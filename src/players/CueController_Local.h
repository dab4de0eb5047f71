#pragma once

#include "players/CueController.h"

// The cue of a match on one device: it aims from the touches of this device and reports its
// owner ready once it has started.
class CueController_Local : public CueController {
 public:
  void OnStart() override;
  void OnUpdate() override;
};
