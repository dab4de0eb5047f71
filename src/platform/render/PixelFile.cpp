/*
 * Keeps pixels in a file behind a header supplied by the caller, and gives them back only when
 * that header matches byte for byte and the length is exact. Reading either copies the pixels into
 * a vector or maps the file read-only. Writing goes through a side file that is renamed into
 * place, so a failed write leaves the earlier picture as it was.
 */
#include "platform/render/PixelFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace engine {

// On false, `pixels` may already be resized and partly filled.
bool PixelFile::Read(const std::string& file, const void* header, std::size_t headerSize,
                     std::size_t bytes, std::vector<std::uint8_t>& pixels) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> got(headerSize);
  if (!in.read(got.data(), std::streamsize(headerSize))) return false;
  if (std::memcmp(got.data(), header, headerSize) != 0) return false;
  pixels.resize(bytes);
  if (!in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(bytes))) return false;
  return in.peek() == std::ifstream::traits_type::eof();
}

PixelFile::Mapped::Mapped(const std::string& file, const void* header, std::size_t headerSize,
                          std::size_t bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  // The exact size is checked before mapping, so the header comparison below stays inside the
  // file: a 16-byte header with 2x2 pixels of 4 bytes needs exactly 32.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      std::uint64_t(st.st_size) == std::uint64_t(headerSize) + bytes) {
    void* at = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      base_ = static_cast<std::uint8_t*>(at);
      length_ = std::size_t(st.st_size);
      offset_ = headerSize;
      // Assigning an empty one unmaps the mismatched file; the fields must be set first for that.
      if (std::memcmp(base_, header, headerSize) != 0) *this = Mapped();
    }
  }
  ::close(fd);
}

PixelFile::Mapped::~Mapped() {
  if (base_) ::munmap(base_, length_);
}

// The source is left empty, so its destructor does not unmap what was taken over.
PixelFile::Mapped& PixelFile::Mapped::operator=(Mapped&& other) noexcept {
  if (this != &other) {
    if (base_) ::munmap(base_, length_);
    base_ = other.base_;
    length_ = other.length_;
    offset_ = other.offset_;
    other.base_ = nullptr;
    other.length_ = other.offset_ = 0;
  }
  return *this;
}

bool PixelFile::Write(const std::string& file, const void* header, std::size_t headerSize,
                      const std::vector<std::uint8_t>& pixels) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
  const std::string part = file + ".part";
  bool ok = false;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(header), std::streamsize(headerSize));
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    // Flushed before the test, so that errors in buffered writes count too.
    ok = bool(out.flush());
  }
  std::error_code renamed;
  if (ok) std::filesystem::rename(part, file, renamed);
  if (!ok || renamed) {
    std::filesystem::remove(part, ignored);
    Log::Warn(Str("could not keep the picture ", file, " (it is made again next time)"));
    return false;
  }
  return true;
}

}  // namespace engine
