// The int preference store's file: a flat JSON object of ints, replaced atomically on save.
#include "engine/Prefs.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/DurableFile.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace eng {

bool Prefs::Open(const std::filesystem::path& file) {
  // Binding comes before reading, so a failed load still leaves Save() a target; with dirty_
  // false, the old file stays untouched until a value changes.
  file_ = file;
  values_.clear();
  dirty_ = false;
  std::string text;
  std::string why;
  switch (ReadSmallFile(file, kPrefsMaxBytes, text, &why)) {
    case SmallFileRead::Missing:
      return false;
    case SmallFileRead::Refused:
      Log::Error("Preferences could not be read (" + why + "), starting empty");
      return false;
    case SmallFileRead::Read:
      break;
  }
  why = "not a JSON object";
  auto doc = ParseJson(text, &why);
  if (!doc.is_object()) {
    Log::Error("Preferences file is unreadable (" + why + "), starting empty: " + file.string());
    return false;
  }
  for (auto& [key, value] : doc.items()) {
    if (value.is_number_integer()) {
      auto v = value.get<int64_t>();
      // The range is checked at 64 bits before narrowing: 3000000000 is skipped, not wrapped to a
      // negative int. Skipped entries vanish from the file at the next write.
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
  // Setting an equal value leaves dirty_ alone, sparing a write; a missing key is stored even when
  // the value is 0, since HasKey() tells them apart.
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void Prefs::DeleteAll() {
  // Tested before clear(), which would make the map look unchanged.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool Prefs::Save() {
  if (file_.empty()) return false;
  if (!dirty_) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  std::error_code ec;
  // The ec overload reports failure without throwing.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::string why;
  if (!ReplaceFileDurably(file_, doc.dump(1), &why)) {
    Log::Error("Preferences could not be saved: " + why);
    return false;
  }
  // Cleared only after a successful write, so a failed save is tried again by the next Save().
  dirty_ = false;
  return true;
}

}  // namespace eng
