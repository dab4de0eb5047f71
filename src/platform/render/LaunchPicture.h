#pragma once
// The launch screen as its first frame last came out, kept in a file as the window's pixels.
// Shown as the very first frame, straight after the GL context opens (before the renderer's
// programs are built and the launch scene is made), it puts the launch screen in the window in
// about the time a bare window takes to show anything; the launch screen's own first frame
// follows. That frame is compared with the picture shown and kept in its place when it differs
// (a new window size, new art, the first launch).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/PixelFile.h"

namespace engine {

class LaunchPicture {
 public:
  explicit LaunchPicture(std::string file) : file_(std::move(file)) {}

  /// The kept picture's rows (top first, blue first, four bytes a pixel) when there is one for
  /// a window of this size; none otherwise. They stay until `KeepFrame`.
  const std::uint8_t* Rows(int width, int height);
  /// Draws the kept picture into the window's back buffer when there is one for a window of
  /// this size; whether it did (the caller swaps).
  bool Show(int width, int height);
  /// With the launch screen's first frame in the back buffer, before its swap: keeps it when
  /// it is not the picture shown.
  void KeepFrame(int width, int height);

 private:
  std::string file_;
  PixelFile::Mapped shown_;  // the rows shown, top first, until the frame is compared
};

}  // namespace engine
