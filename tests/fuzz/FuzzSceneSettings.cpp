// Fuzz target: the scene settings' JSON (growth factors, chapter ends, colours, eases).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "game/core/SceneSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
    std::vector<ContentError> errors;
    SceneSettings s = SceneSettings::FromText(std::string_view(reinterpret_cast<const char*>(data), size),
                                              "Scene/InGame.json", errors);
    // Later keys are read through Get; a key of any type must come back or not, never throw.
    (void)s.Get<int>("enemyCnt");
    (void)s.Get<std::string>("plusCashEase");
    return 0;
}
