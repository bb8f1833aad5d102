// How content errors (a missing file, key or row in the game's data) are described and logged.
#pragma once

#include <string>
#include <string_view>

// One content error: the file (resource path) and the key inside it that was missing or malformed.
struct ContentError {
    std::string file;
    std::string key;      // empty when the whole file is at fault
    std::string problem;  // e.g. "missing", "needs four positive integers"

    // The log line: "content error: <file> [<key>]: <problem>".
    std::string Line() const {
        std::string line = "content error: " + file;
        if (!key.empty()) line += " [" + key + "]";
        return line + ": " + problem;
    }
};

// Error lines of the core code go to the engine log at error level.
namespace ErrorLog {
void Write(std::string_view line);
inline void Report(const ContentError& error) {
    Write(error.Line());
}
}  // namespace ErrorLog
