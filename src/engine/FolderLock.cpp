// The folder lock: flock on a descriptor of the folder, released by the OS with the process.
#include "engine/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstring>
#include <utility>

namespace eng {

FolderLock::~FolderLock() { Release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string* why) {
    Release();
#ifdef __EMSCRIPTEN__
    // A browser tab has its own storage and a single thread of the game: nothing to share.
    (void)folder;
    (void)why;
    return Result::Locked;
#else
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
    return Result::Locked;
#endif
}

void FolderLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace eng
