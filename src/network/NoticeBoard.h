#pragma once

#include <string>

// The pre-game screen as its player panels reach it: a notice for a few seconds, before the
// screen moves on. The panels stand on the screen and the screen holds them, so they find it in
// the scene by this interface rather than by its class.
class NoticeBoard {
 public:
  virtual void ShowNotice(const std::string& msg, float seconds) = 0;

 protected:
  ~NoticeBoard() = default;
};
