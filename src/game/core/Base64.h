// Base64 with the standard alphabet and '=' padding, no line breaks: the save file's outer layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Base64 {

std::string Encode(std::string_view bytes);

// Strict decoding: length a multiple of four, standard alphabet only, padding only at the end.
// Trailing ASCII white space (a newline added by a text editor) is ignored. nullopt on anything else.
std::optional<std::string> Decode(std::string_view text);

}  // namespace Base64
