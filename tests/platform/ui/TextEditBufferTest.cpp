/*
 * Exercises a text buffer that holds UTF-8 bytes but measures its limit, length and caret in
 * characters. Each test builds a fresh buffer, sets its limit or content type before any text goes
 * in, then edits at the caret and reads back the text.
 */
#include "platform/ui/TextEditBuffer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextEditBuffer, LimitCountsCharactersNotBytes) {
  TextEditBuffer buffer;
  buffer.characterLimit = 4;
  // Insert returns true when part of the text fits, and false below when none does. The four
  // characters kept take six bytes, so a byte limit of 4 would have cut the second é in half.
  EXPECT_TRUE(buffer.Insert("\xC3\xA9t\xC3\xA9s!"));  // "étés!" is five characters, nine bytes
  EXPECT_EQ(buffer.text(), "\xC3\xA9t\xC3\xA9s");
  EXPECT_EQ(buffer.Length(), 4u);
  EXPECT_EQ(buffer.caret(), 4u);
  EXPECT_FALSE(buffer.Insert("x"));
}

TEST(TextEditBuffer, SetTextCutsToTheLimitAndPutsTheCaretAtTheEnd) {
  TextEditBuffer buffer;
  buffer.characterLimit = 20;
  buffer.SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(buffer.text(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(buffer.caret(), 20u);
}

TEST(TextEditBuffer, EditsAtTheCaret) {
  TextEditBuffer buffer;
  buffer.SetText("ac");
  // The caret goes from 2 to 1, so "b" lands between the letters and the caret follows it back to
  // 2.
  buffer.Left();
  buffer.Insert("b");
  EXPECT_EQ(buffer.text(), "abc");
  EXPECT_EQ(buffer.caret(), 2u);
  buffer.Home();
  EXPECT_FALSE(buffer.Backspace());
  EXPECT_TRUE(buffer.Delete());
  EXPECT_EQ(buffer.text(), "bc");
  buffer.End();
  EXPECT_FALSE(buffer.Delete());
  EXPECT_TRUE(buffer.Backspace());
  EXPECT_EQ(buffer.text(), "b");
}

TEST(TextEditBuffer, BackspaceRemovesAWholeMultiByteCharacter) {
  TextEditBuffer buffer;
  buffer.SetText("a\xE2\x82\xAC");  // "a€"
  EXPECT_TRUE(buffer.Backspace());
  EXPECT_EQ(buffer.text(), "a");
}

TEST(TextEditBuffer, ContentTypesFilterWhatIsTyped) {
  struct Case {
    ContentType type;
    const char* typed;
    const char* kept;
  };
  // A minus sign counts only at the start and a decimal point only once, so "-1.2.5-" keeps
  // "-1.25".
  const Case cases[] = {
      {ContentType::Standard, "Hi there\n\t!", "Hi there!"},
      {ContentType::IntegerNumber, "-12-3.4a", "-1234"},
      {ContentType::DecimalNumber, "-1.2.5-", "-1.25"},
      {ContentType::Alphanumeric, "ab c_9\xC3\xA9", "abc9"},
  };
  for (const Case& c : cases) {
    TextEditBuffer buffer;
    buffer.contentType = c.type;
    buffer.Insert(c.typed);
    EXPECT_EQ(buffer.text(), c.kept) << c.typed;
  }
}

TEST(TextEditBuffer, MalformedUtf8NeverStallsAndCountsByteByByte) {
  TextEditBuffer buffer;
  buffer.Insert("\xC3");  // a lead byte with nothing after it
  EXPECT_EQ(buffer.Length(), 1u);
  EXPECT_EQ(TextEditBuffer::CountCodePoints("\xE2\x82"), 2u);
}

}  // namespace
}  // namespace engine
