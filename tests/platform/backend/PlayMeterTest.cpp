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
  for (const Case& c : cases) {
    std::string line = Play(c.perSecond, perFrame);
    EXPECT_EQ(line.substr(0, line.find(", p99.9")), c.line);
  }
}

// Frames of `ms` milliseconds each from a first frame at zero, every `drawEvery`th one drawn.
std::string Frames(const std::vector<double>& ms, int drawEvery = 1) {
  PlayMeter m;
  PlayMeter::Clock::time_point t{};
  std::clock_t cpu = 0;
  m.Frame(t, cpu);
  for (std::size_t i = 0; i < ms.size(); ++i) {
    t += std::chrono::duration_cast<PlayMeter::Clock::duration>(
        std::chrono::duration<double, std::milli>(ms[i]));
    cpu += CLOCKS_PER_SEC / 1000;
    m.Frame(t, cpu, (i + 1) % std::size_t(drawEvery) == 0);
  }
  return m.Report(t, cpu);
}

// The tail of the report: from the 99.9th percentile on.
std::string Tail(const std::string& line) { return line.substr(line.find("p99.9")); }

TEST(PlayMeterTest, ReportsTheSlowFramesAWholeSecondHides) {
  struct Case {
    int slow;  // frames of 40-50 ms among 2,000 of 16 ms
    const char* tail;
  };
  // Two slow frames in 2,000 are the 0.1 % the percentile leaves out; a third is not.
  const Case cases[] = {
      {0, "p99.9 frame 16.0 ms, longest 16.0 ms, 2000 drawn, 0.0010 cpu s per drawn frame"},
      {2, "p99.9 frame 16.0 ms, longest 50.0 ms, 2000 drawn, 0.0010 cpu s per drawn frame"},
      {3, "p99.9 frame 40.0 ms, longest 50.0 ms, 2000 drawn, 0.0010 cpu s per drawn frame"},
  };
  for (const Case& c : cases) {
    std::vector<double> ms(2000, 16.0);
    for (int k = 0; k < c.slow; ++k) ms[std::size_t(100 + 500 * k)] = 50.0 - 5.0 * k;
    EXPECT_EQ(Tail(Frames(ms)), c.tail) << c.slow << " slow frames";
  }
}

TEST(PlayMeterTest, CountsTheCpuOfTheFramesThatWereDrawn) {
  // A still screen is shown again without drawing: the drawn frames carry the cost.
  EXPECT_EQ(Tail(Frames(std::vector<double>(1000, 16.0), 4)),
            "p99.9 frame 16.0 ms, longest 16.0 ms, 250 drawn, 0.0040 cpu s per drawn frame");
}

TEST(PlayMeterTest, NothingToReportBeforeASecondFrame) {
  PlayMeter m;
  EXPECT_EQ(m.Report({}, 0), "");
  m.Frame({}, 0);
  EXPECT_EQ(m.Report(PlayMeter::Clock::time_point{} + 1s, 0), "");
}

}  // namespace
}  // namespace engine
