// The int preference store's file: a flat JSON object of ints, replaced atomically on save.
#include "engine/Prefs.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/DurableFile.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace eng {

// Holds the values in a map and touches the disk only in Open and Save. Open binds the path before
// any check, so a missing file can be created by a later Save. Setters and deletes raise dirty_
// only on a real change, and Save skips writing while it is clear.
bool Prefs::Open(const std::filesystem::path& file) {
  file_ = file;
  values_.clear();
  dirty_ = false;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Preferences could not be opened: " + file.string());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string why = "not a JSON object";
  auto doc = ParseJson(ss.str(), &why);
  if (!doc.is_object()) {
    Log::Error("Preferences file is unreadable (" + why + "), starting empty: " + file.string());
    return false;
  }
  for (auto& [key, value] : doc.items()) {
    if (value.is_number_integer()) {
      auto v = value.get<int64_t>();
      // A value that does not fit a 32-bit int is skipped rather than wrapped: 2147483648 leaves
      // its key unset.
      if (v >= INT32_MIN && v <= INT32_MAX) values_[key] = static_cast<int>(v);
    }
  }
  return true;
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
  // erase returns the number removed, so deleting an absent key causes no write.
  if (values_.erase(key)) dirty_ = true;
}

void Prefs::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool Prefs::Save() {
  if (file_.empty()) return false;
  // An unchanged store counts as saved, even when no file exists yet.
  if (!dirty_) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::string why;
  if (!ReplaceFileDurably(file_, doc.dump(1), &why)) {
    Log::Error("Preferences could not be saved: " + why);
    return false;
  }
  // Cleared only after success, so the next call tries a failed save again.
  dirty_ = false;
  return true;
}

}  // namespace eng
