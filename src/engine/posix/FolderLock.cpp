// The folder lock on an operating system: flock on a descriptor of the folder, released by the OS
// with the process.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/DurableFile.h"
#include "engine/FolderLock.h"

namespace eng {

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string* why) {
    Release();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = "cannot open " + folder.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    // Each open of the folder is its own lock holder, so a second copy in this process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldElsewhere;
        if (why) *why = "cannot lock " + folder.string() + ": " + std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    // The saves and the preferences are written through this descriptor from now on, so moving the
    // folder away cannot hand its files to another copy.
    AnchorFolder(folder, fd_);
    return Result::Locked;
}

void FolderLock::Release() {
    if (fd_ >= 0) {
        ReleaseFolder(fd_);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace eng
