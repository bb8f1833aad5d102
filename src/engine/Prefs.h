// The int preference store, kept in a small file in the data folder.
#pragma once

#include <filesystem>
#include <cstddef>
#include <map>
#include <string>

namespace eng {

// The store's file in the data folder.
inline constexpr const char* kPrefsFileName = "prefs.json";
// A store of a few dozen ints is a few KB; a larger file is not one the game wrote and is not read.
inline constexpr std::size_t kPrefsMaxBytes = 64 * 1024;

// Int values by string key. Changes stay in memory until Save(), which writes the whole store at once
// (ReplaceFileDurably: a synced temporary file renamed over the old one, then the folder synced, so
// neither a crash nor a power cut leaves half a file or loses the newest).
class Prefs {
 public:
  Prefs() = default;
  // Binds the store to `file` and loads it. A missing file is an empty store; an unreadable one is
  // logged as an error and also starts empty (a FIFO, a device, a folder or a file larger than
  // kPrefsMaxBytes is refused without blocking or reading it whole). Returns whether the file was read.
  bool Open(const std::filesystem::path& file);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the store when it changed since the last load or save; returns false when writing failed
  // (logged with the step, the path and the system's reason) or when no file is bound.
  bool Save();

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
};

}  // namespace eng
