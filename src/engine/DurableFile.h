// Replacing a small file so that a crash or a power cut leaves either the old or the new content, whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Replaces `file` with `bytes`: they go to a temporary file in the same folder whose name is unique to
// this writer ("<name>.tmp-<process>-<n>", so two writers never share one), which is synced to disk and
// renamed over `file`; then the folder is synced, so the rename itself survives a power cut.
// Returns false with a one-line reason in `why` (the step, the path and the system's reason); when the
// write fails before the rename, the old file is untouched and the temporary removed. A failed folder
// sync is reported too: the new content is in place but might not survive a power cut.
bool ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes, std::string* why);

// Ties later writes into `folder` to `folderFd`, a descriptor of the folder as it was opened (the
// folder lock's): ReplaceFileDurably then creates, renames and syncs relative to that descriptor, so
// the files land in the folder that was locked even if it is moved or replaced at its path while the
// game runs (a second copy that locks a new folder at the old path never shares a file with this one).
// The descriptor stays the caller's; ReleaseFolder(folderFd) ends the tie before it is closed.
void AnchorFolder(const std::filesystem::path& folder, int folderFd);
void ReleaseFolder(int folderFd);

// Makes a rename inside the folder holding `file` survive a power cut. On an operating system the
// folder itself is synced (src/engine/posix/); in a browser tab there is no folder to sync, as the
// page copies the whole data folder to the browser's storage after the frame (src/platform/web/).
// False with a one-line reason in `why` when the sync failed.
bool SyncFolderOf(const std::filesystem::path& file, std::string* why);

// How a bounded read of a small file went.
enum class SmallFileRead { Read, Missing, Refused };

// Reads `file` whole into `text` when it is a regular file of at most `maxBytes` bytes. It is opened
// without waiting (a FIFO or a device never blocks the start) and checked on the opened descriptor, so
// a FIFO, a folder, a device such as /dev/zero, or a file grown past the limit is Refused with a
// one-line reason in `why`, and never more than `maxBytes` + 1 bytes are read. Missing when there is
// no such file.
SmallFileRead ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                            std::string* why);

// Removes the temporaries that writers of `file` left behind when they were killed mid-write. Only the
// owner of the folder (see FolderLock) may call it, when no write of its own is under way. Returns how
// many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace eng
