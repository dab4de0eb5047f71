#pragma once

// The networked game's connection manager as the code beneath it reaches it: the pause screen and
// the pre-game screen leave a networked match through it, and the networked match controller has
// it tell the player how the connection ended. The manager sits above them all, so they find it
// by this interface; a scene without one has no connection to close.
class NetworkSession {
 public:
  // The live manager; none outside a networked game.
  static NetworkSession* Current();

  // Leaves the networked game: ends a LAN announcement, stops hosting or the client.
  virtual void CleanAndStopHost() = 0;
  // The opponent was lost: the "Disconnected" pop-up, whose OK leaves the match.
  virtual void ShowDisconnectPopup() = 0;
  // The relay of an online match was lost: the pop-up that says nobody wins.
  virtual void ShowServerLostPopup() = 0;

 protected:
  ~NetworkSession() = default;
};
