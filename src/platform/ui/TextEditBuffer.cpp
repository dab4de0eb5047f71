/*
 * Edits UTF-8 text through a caret counted in code points. Each edit turns the caret into a byte
 * position with ByteOffset, which walks from the start of the text. Counting and offsets share
 * Decode, so they agree on where characters begin even in malformed text.
 */
#include "platform/ui/TextEditBuffer.h"

#include <algorithm>

namespace engine {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one code point starting at `i` and advances `i` past it. Malformed bytes decode as
// themselves one at a time so a bad sequence can never stall the loop.
char32_t Decode(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many bytes follow. ASCII and stray continuation bytes get 0 and stand
  // for themselves.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (extra == 0) {
    ++i;
    return c;
  }
  // Keeps the lead byte's payload bits. For "é" (C3 A9) that is 3, and the loop makes it 3 * 64 +
  // 0x29 = 0xE9.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // A cut-off or broken sequence consumes only its lead byte; the bytes after it are decoded
    // afresh.
    if (i + k >= s.size() || !IsContinuation(static_cast<unsigned char>(s[i + k]))) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::size_t TextEditBuffer::CountCodePoints(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    Decode(utf8, i);
    ++count;
  }
  return count;
}

std::size_t TextEditBuffer::ByteOffset(std::string_view utf8, std::size_t index) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < index && i < utf8.size(); ++n) Decode(utf8, i);
  return i;
}

std::size_t TextEditBuffer::Length() const { return CountCodePoints(text_); }

// Only the limit is applied here, not Accepts, so text set by code may hold characters that typing
// could not enter. The cut falls on a code point boundary.
void TextEditBuffer::SetText(std::string_view text) {
  std::size_t count = CountCodePoints(text);
  if (characterLimit > 0 && count > static_cast<std::size_t>(characterLimit)) {
    text = text.substr(0, ByteOffset(text, static_cast<std::size_t>(characterLimit)));
  }
  text_.assign(text);
  caret_ = Length();
}

void TextEditBuffer::SetCaret(std::size_t position) { caret_ = std::min(position, Length()); }

bool TextEditBuffer::Accepts(char32_t c, std::size_t index) const {
  if (c < 0x20 || c == 0x7F) return false;  // control characters, line breaks included
  switch (contentType) {
    case ContentType::Standard:
      return true;
    case ContentType::Alphanumeric:
      return IsAsciiDigit(c) || IsAsciiLetter(c);
    case ContentType::IntegerNumber:
      // A minus sign is taken only at the very front and only once: in "12" it fits at index 0 but
      // not at 1.
      return IsAsciiDigit(c) || (c == '-' && index == 0 && text_.find('-') == std::string::npos);
    case ContentType::DecimalNumber:
      if (IsAsciiDigit(c)) return true;
      if (c == '-') return index == 0 && text_.find('-') == std::string::npos;
      return c == '.' && text_.find('.') == std::string::npos;
  }
  return false;
}

bool TextEditBuffer::Insert(std::string_view typed) {
  bool changed = false;
  for (std::size_t i = 0; i < typed.size();) {
    std::size_t start = i;
    char32_t c = Decode(typed, i);
    // Length is taken anew each time because the text grows. With limit 5, typing "defg" after
    // "abc" adds "de" and stops.
    if (characterLimit > 0 && Length() >= static_cast<std::size_t>(characterLimit)) break;
    // A refused character is skipped and the rest still goes in, so pasting "1a2" into an integer
    // field gives "12".
    if (!Accepts(c, caret_)) continue;
    text_.insert(ByteOffset(text_, caret_), typed.substr(start, i - start));
    ++caret_;
    changed = true;
  }
  return changed;
}

// Erases the whole byte range of the character before the caret, so a two-byte "é" goes in one
// step.
bool TextEditBuffer::Backspace() {
  if (caret_ == 0) return false;
  std::size_t from = ByteOffset(text_, caret_ - 1);
  std::size_t to = ByteOffset(text_, caret_);
  text_.erase(from, to - from);
  --caret_;
  return true;
}

// The caret index stays, as the following character moves into the gap.
bool TextEditBuffer::Delete() {
  if (caret_ >= Length()) return false;
  std::size_t from = ByteOffset(text_, caret_);
  std::size_t to = ByteOffset(text_, caret_ + 1);
  text_.erase(from, to - from);
  return true;
}

void TextEditBuffer::Left() {
  if (caret_ > 0) --caret_;
}

void TextEditBuffer::Right() {
  if (caret_ < Length()) ++caret_;
}

}  // namespace engine
