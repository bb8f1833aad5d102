// Error lines of the core code, written to the engine log.
#include "game/core/ContentError.h"

#include "engine/Log.h"

namespace ErrorLog {
void Write(std::string_view line) {
    eng::Log::Error(std::string(line));
}
}  // namespace ErrorLog
