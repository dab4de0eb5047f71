/*
 * Feeds fixed tables of amounts and names to the formatter and compares the exact text, so a
 * change in rounding, grouping or cut-off shows up as a named row.
 */
#include "screens/Formatter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shortening starts by 10000: 9999 stays whole and 10000 gives "10K". The steps differ at their
// edges: 1000000 is already "1M", but 1000000000 is still "1000M". Rounding does not move a value
// to the next unit, so 999999 gives "1000K". Thousands keep one decimal (12550 gives "12.6K"),
// millions up to two. Negative amounts mirror positive ones.
TEST(FormatterTest, FormatCashAbbreviatesAboveEachThreshold) {
  const struct {
    float amount;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {500.0f, "500"},
      {2.5f, "2.5"},
      {9999.0f, "9999"},
      {10000.0f, "10K"},
      {12500.0f, "12.5K"},
      {12549.0f, "12.5K"},
      {12550.0f, "12.6K"},
      {999999.0f, "1000K"},
      {1000000.0f, "1M"},
      {1500000.0f, "1.5M"},
      {1234567.0f, "1.23M"},
      {1000000000.0f, "1000M"},
      {2000000000.0f, "2B"},
      {2500000000.0f, "2.5B"},
      {-500.0f, "-500"},
      {-9999.0f, "-9999"},
      {-12500.0f, "-12.5K"},
      {-1500000.0f, "-1.5M"},
      {-1000000000.0f, "-1000M"},
      {-2000000000.0f, "-2B"},
  };
  for (const auto& c : cases) EXPECT_EQ(Formatter::FormatCash(c.amount), c.text) << c.amount;
}

TEST(FormatterTest, FormatAmountGroupsTheThousands) {
  const struct {
    float amount;
    const char* text;
  } cases[] = {
      {0.0f, "0"},          {999.0f, "999"},      {1000.0f, "1,000"},        {2.5f, "2.5"},
      {75000.0f, "75,000"}, {1234.5f, "1,234.5"}, {1000000.0f, "1,000,000"}, {-5000.0f, "-5,000"},
      {-500.0f, "-500"},
  };
  for (const auto& c : cases) EXPECT_EQ(Formatter::FormatAmount(c.amount), c.text) << c.amount;
}

TEST(FormatterTest, FormatNameKeepsAtMostTwentyCharacters) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"BOT", "BOT"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
      {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRST"},
      {"Maximilian Alexander Smith", "Maximilian Alexander"},
      // twenty letters of two bytes each stay whole; the twenty-first goes
      {"ééééééééééééééééééééé", "éééééééééééééééééééé"},
  };
  for (const auto& c : cases) EXPECT_EQ(Formatter::FormatName(c.name), c.shown) << c.name;
  // The rows above are written out for a limit of twenty, so changing the constant means rewriting
  // them too.
  EXPECT_EQ(Formatter::NAME_MAX_LENGTH, 20);
}

}  // namespace
