#pragma once
// The one thread that makes pictures. librsvg, cairo, GLib, Pango and fontconfig are not all
// safe to call from two threads at once, so every call into them (measuring and rasterising
// SVG, writing a PNG) and every picture made in the background runs here, one after another.
#include <cstdint>
#include <functional>
#include <future>
#include <vector>

namespace engine {

class ArtWorker {
 public:
  using Pixels = std::vector<std::uint8_t>;

  /// Queues `make`; its pixels arrive through the future. A picture wanted `now` (on screen as
  /// a placeholder) goes ahead of those made ahead of need.
  static std::future<Pixels> Submit(std::function<Pixels()> make, bool now);
  /// Runs `fn` on the worker ahead of what is queued and waits for it (at once when called
  /// from the worker itself).
  static void Run(const std::function<void()>& fn);
  /// Whether the calling thread is the worker.
  static bool OnWorker();
};

}  // namespace engine
