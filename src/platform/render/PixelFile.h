#pragma once
// Pictures kept on disk between launches as their pixels: a small header saying what they are,
// then the bytes. A file is read as anything from outside the game is: one whose header is not
// the one expected, or whose length is not exactly the header's and the pixels', is not used.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct PixelFile {
  /// The same read, the file mapped rather than copied: the pixels stay in the page cache's own
  /// pages (a launch reads a window's worth without a copy or a fresh buffer to fill).
  class Mapped {
   public:
    Mapped() = default;
    Mapped(const std::string& file, const void* header, std::size_t headerSize, std::size_t bytes);
    ~Mapped();
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    Mapped(Mapped&& other) noexcept { *this = std::move(other); }
    Mapped& operator=(Mapped&& other) noexcept;
    /// The pixels; none when the file was not what was asked for.
    const std::uint8_t* pixels() const { return base_ ? base_ + offset_ : nullptr; }
    std::size_t size() const { return base_ ? length_ - offset_ : 0; }

   private:
    std::uint8_t* base_ = nullptr;
    std::size_t length_ = 0, offset_ = 0;
  };

  /// The `bytes` after a header equal to `header` (of `headerSize` bytes); false when the file
  /// is missing, is for something else or is not exactly that long.
  static bool Read(const std::string& file, const void* header, std::size_t headerSize,
                   std::size_t bytes, std::vector<std::uint8_t>& pixels);
  /// Writes the header and pixels beside the file, then renames it over: a reader never sees
  /// half a picture. The folder is made if need be; false (and a warning) when it cannot be.
  static bool Write(const std::string& file, const void* header, std::size_t headerSize,
                    const std::vector<std::uint8_t>& pixels);
};

}  // namespace engine
