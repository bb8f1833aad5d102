// Scanning the data folder for changes and handing them to the page's persistent storage.
#include "platform/web/DataSync.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace web {

FolderState ScanFolder(const std::filesystem::path& dir) {
    FolderState state;
    std::error_code ec;
    // A failed open or increment ends the loop, so the result holds just the entries read up to
    // then.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        FolderState::Entry e;
        e.name = it->path().filename().string();
        e.size = it->file_size(fileEc);
        auto time = it->last_write_time(fileEc);
        e.changed = fileEc ? 0 : static_cast<std::int64_t>(time.time_since_epoch().count());
        state.entries.push_back(std::move(e));
    }
    // Directory order is unspecified and entries compare by position, so unsorted scans of an
    // unchanged folder could differ.
    std::sort(state.entries.begin(), state.entries.end(),
              [](const FolderState::Entry& a, const FolderState::Entry& b) { return a.name < b.name; });
    return state;
}

// Scans dir_, since dir is already moved from; dir_ must stay declared before last_. Files present
// now form the baseline and trigger no copy.
DataSync::DataSync(std::filesystem::path dir) : dir_(std::move(dir)), last_(ScanFolder(dir_)) {}

bool DataSync::AfterFrame() {
    FolderState now = ScanFolder(dir_);
    if (now == last_) return false;
    // Becomes the new baseline, so one change asks for one copy.
    last_ = std::move(now);
    SyncNow();
    return true;
}

void DataSync::SyncNow() {
#ifdef __EMSCRIPTEN__
    // Does nothing when the page defines no such hook.
    EM_ASM({
        if (Module.purrSyncData) Module.purrSyncData();
    });
#endif
}

}  // namespace web
