#include "platform/backend/sdl/PlayMeter.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

// Frames shown at the given rates, one whole second each, after a first frame at zero.
std::string Play(const std::vector<int>& perSecond, std::clock_t cpuPerFrame) {
  PlayMeter m;
  PlayMeter::Clock::time_point t0{};
  std::clock_t cpu = 1000;
  m.Frame(t0, cpu);
  PlayMeter::Clock::duration at{};
  for (std::size_t s = 0; s < perSecond.size(); ++s)
    for (int i = 1; i <= perSecond[s]; ++i) {
      at = std::chrono::duration_cast<PlayMeter::Clock::duration>(
          std::chrono::duration<double>(double(s) + double(i) / (perSecond[s] + 1)));
      cpu += cpuPerFrame;
      m.Frame(t0 + at, cpu);
    }
  return m.Report(t0 + std::chrono::duration_cast<PlayMeter::Clock::duration>(
                           std::chrono::duration<double>(double(perSecond.size()))),
                  cpu);
}

TEST(PlayMeterTest, ReportsRateSlowestWholeSecondAndCpuOfPlay) {
  struct Case {
    std::vector<int> perSecond;
    const char* line;
  };
  const std::clock_t perFrame = CLOCKS_PER_SEC / 100;  // 0.01 s
  const Case cases[] = {
      {{60, 60, 60}, "play 180 frames in 3.00 s: 60.0 fps, slowest second 60 frames, 0.0100 cpu s per frame"},
      {{60, 45, 60}, "play 165 frames in 3.00 s: 55.0 fps, slowest second 45 frames, 0.0100 cpu s per frame"},
      // A stalled second shows as one of no frames, not as a gap the count skips.
      {{60, 0, 60}, "play 120 frames in 3.00 s: 40.0 fps, slowest second 0 frames, 0.0100 cpu s per frame"},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c.perSecond, perFrame), c.line);
}

TEST(PlayMeterTest, NothingToReportBeforeASecondFrame) {
  PlayMeter m;
  EXPECT_EQ(m.Report({}, 0), "");
  m.Frame({}, 0);
  EXPECT_EQ(m.Report(PlayMeter::Clock::time_point{} + 1s, 0), "");
}

}  // namespace
}  // namespace engine
