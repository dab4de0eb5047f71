#pragma once

// The contact sounds this device has played in this run, by kind: its networked balls count
// them as they play them, and the match's result line reports them. Cleared with the run.
struct ContactSounds {
  int ball = 0, cushion = 0, pocket = 0;

  static ContactSounds& Played();
};
