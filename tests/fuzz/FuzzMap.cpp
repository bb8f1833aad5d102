// Fuzz target: a chapter map's JSON (roads, slots, end trigger).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "game/stages/MapData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
    MapLoadResult r = ParseMapData(std::string(reinterpret_cast<const char*>(data), size), "Map/0.json");
    if (r.map.has_value() == !r.error.empty()) __builtin_trap();  // exactly one of a map and a reason
    return 0;
}
