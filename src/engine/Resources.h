// Read-only content files looked up by relative path under a list of root folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Paths are relative and use '/', like "Text/English.json" or "Map/1". Roots are tried in order, so a
// build folder with generated assets can come before the source `assets/` folder. A path that is
// absolute or climbs out with ".." is refused (and logged), so content names never reach other files.
// When the path has no extension, the exact name is tried first, then the name with ".json" and ".txt".
class Resources {
 public:
  Resources() = default;
  explicit Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

  void SetRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
  void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  const std::vector<std::filesystem::path>& Roots() const { return roots_; }

  // The first existing file for `path`, or nothing.
  std::optional<std::filesystem::path> FindFile(const std::string& path) const;
  bool Exists(const std::string& path) const { return FindFile(path).has_value(); }
  // The whole file as bytes (text is UTF-8), or nothing when it is missing or unreadable.
  std::optional<std::string> ReadText(const std::string& path) const;

  // Whether `path` is a safe relative resource path (no root, no "..", not empty).
  static bool IsSafePath(const std::string& path);

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace eng
