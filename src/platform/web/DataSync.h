// Keeps the data folder of a browser tab in the browser's persistent storage: the page mounts it
// from storage before the game starts, and a change the game writes (the save, the preferences) is
// copied back to storage after the frame that wrote it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace web {

// What a folder holds, as names, sizes and change times: two scans that differ mean something was
// written, renamed or removed in between.
struct FolderState {
    struct Entry {
        std::string name;
        std::uintmax_t size = 0;
        std::int64_t changed = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;  // sorted by name
    friend bool operator==(const FolderState&, const FolderState&) = default;
};

// Scans the files directly in `dir` (an unreadable or missing folder is empty).
FolderState ScanFolder(const std::filesystem::path& dir);

class DataSync {
  public:
    explicit DataSync(std::filesystem::path dir);
    // Call after each frame: when the folder changed since the last call, asks the page to copy it
    // to persistent storage (the page runs one copy at a time and queues one more behind it).
    // True when a copy was asked for.
    bool AfterFrame();
    // Asks for a copy now, changed or not (the game is closing).
    void SyncNow();

  private:
    std::filesystem::path dir_;
    FolderState last_;
};

}  // namespace web
