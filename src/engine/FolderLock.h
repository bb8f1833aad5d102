// Owning a data folder: one running copy of the game per folder, by an OS lock a crash releases.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

// An exclusive lock on a folder itself (flock on the folder), held while the object lives. The
// operating system releases it when the process ends in any way, so a crash or a kill never leaves a
// stale lock behind, and there is no lock file to clean up. Readers that only look (--dump-save) need
// no lock: every write replaces a file whole. While the lock is held, ReplaceFileDurably writes into
// the folder through the lock's descriptor (AnchorFolder), so the lock keeps holding for the folder it
// was taken on even when that folder is moved or replaced at its path while the game runs.
class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Locked, HeldElsewhere, Failed };
    // Takes the lock on `folder` without waiting. HeldElsewhere when another process (or another
    // FolderLock of this one) holds it; Failed, with the reason in `why`, when the folder cannot be
    // opened or locked at all.
    Result Acquire(const std::filesystem::path& folder, std::string* why = nullptr);
    bool Held() const { return fd_ >= 0; }
    void Release();

  private:
    int fd_ = -1;
};

}  // namespace eng
