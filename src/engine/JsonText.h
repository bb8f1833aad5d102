// Reading JSON text that comes from disk: one parse for every file the game reads, with a nesting limit.
// Include only from .cpp files: it brings in nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// Deepest nesting of arrays and objects a file may have. The game's own files go four levels deep
// (a map's road holds points that hold coordinates); 64 leaves room for any later shape while keeping
// the recursive walks over a parsed value (copying, printing, comparing) far from the stack's end.
inline constexpr int kMaxJsonDepth = 64;

// True when no array or object in `text` is nested deeper than `limit` levels (strings are skipped,
// escapes included). Linear and allocation-free; meant to run before the parse.
bool JsonNestingWithin(std::string_view text, int limit = kMaxJsonDepth);

// Parses `text` as JSON without exceptions. On failure the result is discarded and `why` (when given)
// says why: "nested deeper than 64 levels" or "not valid JSON".
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, std::string* why = nullptr) {
    if (!JsonNestingWithin(text)) {
        if (why) *why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return Json(Json::value_t::discarded);
    }
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() && why) *why = "not valid JSON";
    return j;
}

}  // namespace eng
