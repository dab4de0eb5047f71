/*
 * Turns names and coin amounts into display text, keeping no state between calls. Names are cut by
 * counting UTF-8 characters. Grouped amounts and abbreviated ones share one rounding helper; small
 * amounts in the abbreviated form bypass it.
 */
#include "screens/Formatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// `value` with at most `decimals` decimals, trailing zeros and a bare point dropped.
std::string TrimmedDecimal(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Rounding before printing settles exact halves: 0.125 at two decimals becomes 0.13, where
  // printf alone may give 0.12.
  const double rounded = std::round(std::fabs(value) * scale) / scale;  // halves away from zero
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return value < 0 ? "-" + text : text;
}

}  // namespace

std::string Formatter::FormatName(const std::string& name) {
  // Count characters, not bytes, so a name is never cut inside a letter.
  int characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (IsUtf8Continuation(static_cast<unsigned char>(name[i]))) continue;
    // Here i is the first byte of the character past the limit, so the last kept character retains
    // all its bytes.
    if (characters == NAME_MAX_LENGTH) return name.substr(0, i);
    ++characters;
  }
  return name;
}

std::string Formatter::FormatCash(float amount) {
  const double value = amount;
  if (value > 1e9 || value < -1e9) return TrimmedDecimal(value / 1e9, 3) + "B";
  // The bounds are strict: 999999 falls through and reads "1000K", while 1000000 reads "1M".
  if (value > 999999.0 || value < -999999.0) return TrimmedDecimal(value / 1e6, 2) + "M";
  if (value > 9999.0 || value < -9999.0) return TrimmedDecimal(value / 1e3, 1) + "K";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

std::string Formatter::FormatAmount(float amount) {
  const std::string plain = TrimmedDecimal(amount, 2);
  const std::size_t digits = plain[0] == '-' ? 1 : 0;
  // Without a point, find gives npos; min makes it the length, so the final substr is empty.
  const std::size_t point = std::min(plain.find('.'), plain.size());
  std::string text = plain.substr(0, digits);
  for (std::size_t i = digits; i < point; ++i) {
    // For "-12345.5", point is 6, so the comma goes in at i = 3: "-12,345.5".
    if (i > digits && (point - i) % 3 == 0) text += ',';
    text += plain[i];
  }
  return text + plain.substr(point);
}
