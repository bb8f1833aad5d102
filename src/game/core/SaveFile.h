// The save file "myinfo.txt": Base64 of the UTF-8 JSON of MyInfo, written durably, read with repairs and bounds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/DateArray.h"
#include "game/core/MyInfo.h"

namespace SaveFile {

inline constexpr const char* kFileName = "myinfo.txt";
// How a failed write's line begins; the reason follows (the step, the path and the system's reason).
inline constexpr const char* kSaveFailedPrefix = "save failed: ";

// The JSON text of the record: members named as the fields, in declaration order.
std::string ToJson(const MyInfo& info);
// The whole file content: Base64 of ToJson.
std::string Encode(const MyInfo& info);

// Reads a record from the JSON text. Members missing from an older file keep their defaults; arrays
// shorter than the game indexes are padded with defaults (a three-entry boostTimes first gains a
// fourth 0); longer ones are kept. Then the record's bounds are applied (RecordBounds.h): a value no
// real play reaches is clamped, with one line per member put in `clamped`. nullopt (with the reason in
// `why`) when the text is not a JSON object or is nested too deep, a member has the wrong type, a list
// or hit-point text is too long to be real, or a hit-point text is not a whole number.
std::optional<MyInfo> FromJson(std::string_view json, std::string* why = nullptr,
                               std::vector<std::string>* clamped = nullptr);
// Reads a record from the whole file content (at most RecordBounds::kMaxFileBytes; Base64, then UTF-8,
// then FromJson).
std::optional<MyInfo> Decode(std::string_view fileText, std::string* why = nullptr,
                             std::vector<std::string>* clamped = nullptr);

// Writes the record to `file`, replacing it durably (eng::ReplaceFileDurably): the text goes to a
// temporary file of a name unique to this writer in the same folder, is synced to disk, renamed over the
// old file, and the folder is synced, so neither a crash nor a power cut leaves a truncated or lost save.
// Returns false when the write failed; the old file is then untouched. The reason is put in `failure`
// when given (a writer thread reports it later), otherwise logged as an error line.
bool Save(const MyInfo& info, const std::filesystem::path& file, std::string* failure = nullptr);

// Reads a save file's text, at most one byte past RecordBounds::kMaxFileBytes (enough for Decode to
// refuse a file that large). False when the file is missing, not a regular file or cannot be read.
bool ReadText(const std::filesystem::path& file, std::string& text);

struct LoadResult {
    enum class Kind {
        FirstRun,   // no file: the caller runs the first-run path
        Loaded,     // `info` holds the record from the file
        Recovered,  // the file could not be read as a record; it was kept aside at `keptAside` (empty if
                    // even that failed) and the caller runs the first-run path
    };
    Kind kind = Kind::FirstRun;
    MyInfo info;                      // the loaded record, or a default one
    std::filesystem::path keptAside;  // where the unreadable file now lies (Recovered only)
    std::string problem;              // why it was unreadable (Recovered only)
    std::vector<std::string> clamped; // members brought into their bounds (Loaded only; each logged)
};

// Loads `file`. An unreadable file is renamed beside itself to "<name>.bad-YYYYMMDD-HHMMSS" (with "-2",
// "-3"... if that exists) using `now`, and an error line is logged.
LoadResult Load(const std::filesystem::path& file, const LocalDateTime& now);

}  // namespace SaveFile
