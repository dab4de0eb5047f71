#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/RectBehaviour.h"

#include <string>

#include "platform/core/Math.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace cricket {

/// One row of the batting card: a batter's name, how he got out, runs, balls, strike rate,
/// fours, sixes and the score when he fell.
class BatterPanel : public engine::RectBehaviour {
 public:
  engine::Ref<engine::Text> tName, tOutReason, tRuns, tBalls, tSR, tFours, tSixes, tFOW;
  engine::Ref<engine::Image> colorThisToShowOutStatus;
  engine::Ref<engine::SceneObject> enableToHighlight;
  int iRuns = 0, iBalls = 0, iFours = 0, iSixes = 0;

  int Runs() const { return iRuns; }
  void SetRuns(int n);
  int Balls() const { return iBalls; }
  void SetBalls(int n);
  int Fours() const { return iFours; }
  void SetFours(int n);
  int Sixes() const { return iSixes; }
  void SetSixes(int n);
  void SetFallOfWicket(int n);

  void Reset();
  /// A new batter's row: reset, with his name.
  void ShowPlayer(const std::string& name);
  /// How he got out, and the score when he fell.
  void ShowOut(const std::string& how, int fallOfWicket);
  /// Tinted as not out or out.
  void Tint(const engine::Color& color);
  /// Lit up while its batter is at the crease.
  void Highlight(bool on);

  /// Runs per hundred balls, two decimals ("133.33").
  static std::string StrikeRate(int runs, int balls);

 private:
  void ShowStrikeRate();
};

}  // namespace cricket
