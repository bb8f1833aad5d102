// Where some languages' glyphs come after the start (a browser tab downloads their fonts behind the
// title): what the text table asks of the host about them.
#pragma once

#include <functional>
#include <string>

struct LateGlyphs {
    // Whether a font family ("JP") can be drawn now.
    std::function<bool(const std::string& family)> familyReady;
    // Bring the glyphs of a chosen language now; `shown` is the language drawn meanwhile.
    std::function<void(int language, int shown)> fetch;
};
