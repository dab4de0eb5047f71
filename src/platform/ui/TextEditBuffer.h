#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Which characters a text field accepts.
enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

/// The editable text of an input field: UTF-8 text with a caret counted in characters (code
/// points, so a typed "é" is one character against the limit and one caret step).
class TextEditBuffer {
 public:
  int characterLimit = 0;  ///< 0: no limit
  ContentType contentType = ContentType::Standard;

  const std::string& text() const { return text_; }
  /// Replaces the text (cut to the limit) and puts the caret at its end.
  void SetText(std::string_view text);
  std::size_t caret() const { return caret_; }
  void SetCaret(std::size_t position);
  std::size_t Length() const;

  /// Inserts what was typed at the caret, dropping characters the field does not accept and
  /// those past the limit. Returns whether the text changed.
  bool Insert(std::string_view typed);
  bool Backspace();
  bool Delete();
  void Left();
  void Right();
  void Home() { caret_ = 0; }
  void End() { caret_ = Length(); }

  /// Whether `codePoint` may go at character index `index` of the current text.
  bool Accepts(char32_t codePoint, std::size_t index) const;

  static std::size_t CountCodePoints(std::string_view utf8);
  /// Byte offset of the character at `index` (the end of the text when past it).
  static std::size_t ByteOffset(std::string_view utf8, std::size_t index);

 private:
  std::string text_;
  std::size_t caret_ = 0;
};

}  // namespace engine
