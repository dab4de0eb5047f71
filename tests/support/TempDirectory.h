#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// A directory of its own under /tmp for one test (named baize-TAG-...), removed with everything
// in it afterwards, however the test ends.
class TempDirectory {
 public:
  explicit TempDirectory(const std::string& tag = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("baize-" + tag + "-XXXXXX")).string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TempDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const {
    return (std::filesystem::path(path_) / name).string();
  }

 private:
  std::string path_;
};

}  // namespace testsupport
