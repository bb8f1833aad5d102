// Where the content tests find the built assets and their sources, and small file helpers.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace assets_test {

inline std::filesystem::path BuiltAssets() { return PURR_TEST_BUILD_ASSETS; }
inline std::filesystem::path SourceAssets() { return PURR_TEST_SOURCE_ASSETS; }
inline std::filesystem::path ToolsDir() { return PURR_TEST_TOOLS_DIR; }

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's element names in element-number order (0 none .. 6 dark).
inline const std::vector<std::string>& ElementNames() {
  static const std::vector<std::string> names = {"none", "fire", "poison", "ice",
                                                 "wind", "electric", "dark"};
  return names;
}

}  // namespace assets_test
