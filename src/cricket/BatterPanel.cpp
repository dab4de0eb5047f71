/*
 * Keeps one batter's figures and writes each change to its text at once. Runs, balls, fours and
 * sixes are also held as numbers, so callers can read them and add to them, while the score at his
 * fall and the way he got out exist only as text. The strike rate is worked out again when runs or
 * balls change. Texts, image and highlight object may each be absent and are then skipped.
 */
#include "cricket/BatterPanel.h"

#include <cstdio>

#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cricket {

namespace {
void Show(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

std::string BatterPanel::StrikeRate(int runs, int balls) {
  char buffer[32];
  // No balls faced gives 0.00 instead of a division by zero; 4 runs off 3 balls give 133.33.
  std::snprintf(buffer, sizeof buffer, "%.2f", balls > 0 ? 100.0 * runs / balls : 0.0);
  return buffer;
}

void BatterPanel::ShowStrikeRate() { Show(tSR, StrikeRate(iRuns, iBalls)); }

void BatterPanel::SetRuns(int n) {
  iRuns = n;
  Show(tRuns, std::to_string(n));
  if (iBalls > 0) ShowStrikeRate();
}

void BatterPanel::SetBalls(int n) {
  iBalls = n;
  Show(tBalls, "(" + std::to_string(n) + ")");
  if (n > 0) ShowStrikeRate();
}

void BatterPanel::SetFours(int n) {
  iFours = n;
  Show(tFours, std::to_string(n));
}

void BatterPanel::SetSixes(int n) {
  iSixes = n;
  Show(tSixes, std::to_string(n));
}

void BatterPanel::SetFallOfWicket(int n) { Show(tFOW, std::to_string(n)); }

// Clears figures and texts but leaves the tint and the highlight as they are.
void BatterPanel::Reset() {
  SetSixes(0);
  SetFours(0);
  SetBalls(0);
  SetRuns(0);
  SetFallOfWicket(0);
  Show(tSR, "0");
  Show(tOutReason, "");
}

void BatterPanel::ShowPlayer(const std::string& name) {
  Reset();
  Show(tName, name);
}

void BatterPanel::ShowOut(const std::string& how, int fallOfWicket) {
  Show(tOutReason, how);
  SetFallOfWicket(fallOfWicket);
}

void BatterPanel::Tint(const engine::Color& color) {
  if (colorThisToShowOutStatus) colorThisToShowOutStatus->color = color;
}

void BatterPanel::Highlight(bool on) {
  if (enableToHighlight) enableToHighlight->SetActive(on);
}

}  // namespace cricket
