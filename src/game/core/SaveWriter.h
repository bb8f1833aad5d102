// Writes the player record to its save file on a background thread, so a frame never waits for the disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/core/MyInfo.h"

// The game saves on every placement of a cat; writing, flushing and renaming the file takes from a
// fraction of a millisecond to several on a busy disk. The frame hands over a copy of the record and
// goes on; the writer thread encodes it and replaces the file atomically (SaveFile::Save). A record
// handed over while an older one still waits replaces it: only the newest state matters, and every
// write is whole, so the file always holds one complete record. `Flush` waits until the newest record
// handed over is on disk (the app does so when it is paused, loses focus or quits, and the writer does
// so when it is destroyed). Failures are logged on the caller's thread, at the next Submit or Flush.
// A record equal to the one the writer last put in the same file, with nothing else waiting or being
// written, is not written again: the bytes on disk are already those (the board's once-a-second sweep
// of the auto merge places every cat again and saves each time without changing anything).
class SaveWriter {
  public:
    // With `background` false (a build without threads) Submit writes at once.
    explicit SaveWriter(bool background = true);
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues `record` for `file`, replacing a record that has not been started yet. A different file
    // than the waiting record's first waits for that one to be written.
    void Submit(const MyInfo& record, const std::filesystem::path& file);
    // Waits until every record handed over has been written (or has failed), then logs the failures.
    // Returns false when the newest write failed.
    bool Flush();

    // Records written, records replaced before their turn, and records left unwritten as equal to
    // what the file already held, since the writer was made.
    uint64_t Written() const;
    uint64_t Skipped() const;
    uint64_t Unchanged() const;

  private:
    void Run();
    // One write ended; the mutex is held. `written` is the record and file, kept when it succeeded.
    void Finished(bool ok, std::string failure, std::pair<MyInfo, std::filesystem::path>&& written);
    // Whether `record` for `file` is what the last write put there, with no other write to come.
    bool AlreadyOnDisk(const MyInfo& record, const std::filesystem::path& file) const;
    void ReportFailures();                         // on the caller's thread

    const bool background_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the thread waits for work or the end
    std::condition_variable idle_;  // Flush waits for the last write to end
    std::optional<std::pair<MyInfo, std::filesystem::path>> pending_;
    std::optional<std::pair<MyInfo, std::filesystem::path>> onDisk_;  // the last successful write
    bool writing_ = false;
    bool stopping_ = false;
    bool lastOk_ = true;
    uint64_t written_ = 0;
    uint64_t skipped_ = 0;
    uint64_t unchanged_ = 0;
    std::vector<std::string> failures_;
    std::thread thread_;  // started with the first Submit
};
