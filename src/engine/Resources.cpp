// Looking up content files under the resource roots.
#include "engine/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace eng {

// Turns a relative content name into a file under one of the roots and reads it whole. ReadText
// goes through FindFile, which runs IsSafePath before it looks on disk. The ".." test compares
// whole path components, so "a..b" passes while "a/../b" is refused.
bool Resources::IsSafePath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  if (path[0] == '/' || path[0] == '\\') return false;
  std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name()) return false;
  for (auto& part : p)
    if (part == "..") return false;
  // Windows-style separators could hide a ".." from the check above.
  if (path.find('\\') != std::string::npos) return false;
  return true;
}

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path) const {
  if (!IsSafePath(path)) {
    Log::Error("Resource path refused: " + path);
    return std::nullopt;
  }
  std::vector<std::string> names{path};
  if (!std::filesystem::path(path).has_extension()) {
    names.push_back(path + ".json");
    names.push_back(path + ".txt");
  }
  std::error_code ec;
  // Roots are the outer loop, so "Map/1.txt" in the first root wins over an exact "Map/1" in the
  // second.
  for (auto& root : roots_)
    for (auto& n : names) {
      auto full = root / n;
      // With ec, a filesystem error counts as no match instead of throwing.
      if (std::filesystem::is_regular_file(full, ec)) return full;
    }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadText(const std::string& path) const {
  auto file = FindFile(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace eng
