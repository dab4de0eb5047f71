#pragma once

// The networked game's connection manager as the screens reach it: the pause screen and the
// pre-game screen leave a networked match through it. The networked game sits above the screens,
// so they find it in the scene by this interface; a scene without one has no connection to close.
class NetworkSession {
 public:
  // Leaves the networked game: ends a LAN announcement, stops hosting or the client.
  virtual void CleanAndStopHost() = 0;

 protected:
  ~NetworkSession() = default;
};
