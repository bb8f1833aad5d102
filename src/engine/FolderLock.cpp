// The folder lock's ownership, the same on every system: it moves with the object and goes with it.
// Taking and letting go of the lock itself is the system's (posix/FolderLock.cpp; in a browser tab
// src/platform/web/FolderLock.cpp).
#include "engine/FolderLock.h"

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

}  // namespace eng
