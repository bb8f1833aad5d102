// Fuzz target: one language's text table (six categories of rows).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "game/localisation/TextManager.h"

// Feeds arbitrary bytes to TextManager::ParseTable as an English table and ignores the rows it
// yields, so an input fails by crashing, hanging or letting an exception escape.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
    std::map<std::string, std::vector<std::string>> dic;
    TextManager::ParseTable(std::string_view(reinterpret_cast<const char*>(data), size), "Text/English.json", dic);
    return 0;
}
