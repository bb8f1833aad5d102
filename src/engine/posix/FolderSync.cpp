// The folder's own sync after a rename in it, on an operating system (POSIX).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/DurableFile.h"

namespace eng {

// A file system that cannot sync a folder (EINVAL) gives no more durability than it already has.
bool SyncFolderOf(const std::filesystem::path& file, std::string* why) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        if (why) *why = "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = ::fsync(dfd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(dfd);
    if (!ok && why) *why = "cannot sync the folder " + folder.string() + ": " + std::strerror(err);
    return ok;
}

}  // namespace eng
