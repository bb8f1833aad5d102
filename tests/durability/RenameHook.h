// Tests in this program may watch every file the game renames into place (its saves, by rename or
// renameat through the locked folder): the hook runs
// right after the system's rename succeeded, on the thread that renamed.
#pragma once

#include <functional>
#include <string>

namespace durability {
extern std::function<void(const std::string& to)> afterRename;
}
