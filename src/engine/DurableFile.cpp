// Durable file replacement with POSIX calls: write, fsync, rename, then the folder's sync (SyncFolderOf).
#include "engine/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

namespace eng {
namespace {

// Replaces a file by filling a temporary beside it and renaming that over the target.
// ReplaceFileDurably() runs CreateTemporary(), WriteAll(), fsync, close, rename and SyncFolderOf()
// in that order, and a failed step up to the rename is reported through Reason() and Fail().
// RemoveLeftoverTemporaries() finds strays by TemporaryPrefix(), which must keep matching the
// names CreateTemporary() builds.
std::string Reason(const char* step, const std::string& path, int err) {
    return std::string(step) + " " + path + ": " + std::strerror(err);
}

bool Fail(std::string* why, std::string line) {
    if (why) *why = std::move(line);
    return false;
}

// The anchored folders, by their absolute path. The save is written on its own thread, hence the lock.
std::mutex anchorsMutex;
std::map<std::filesystem::path, int>& Anchors() {
    static std::map<std::filesystem::path, int> anchors;
    return anchors;
}

std::filesystem::path FolderKey(std::filesystem::path folder) {
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) absolute = folder;
    absolute = absolute.lexically_normal();
    if (absolute.filename().empty() && absolute.has_parent_path() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    return absolute;
}

// A descriptor of its own for the anchored folder holding `file` (closed by the caller), or -1.
int DuplicateAnchorOf(const std::filesystem::path& file) {
    const std::filesystem::path key = FolderKey(file.parent_path());
    std::lock_guard<std::mutex> hold(anchorsMutex);
    auto it = Anchors().find(key);
    return it == Anchors().end() ? -1 : ::fcntl(it->second, F_DUPFD_CLOEXEC, 0);
}

std::string TemporaryPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".tmp-";
}

// Opens a new temporary beside `name` in the folder `dirFd` (AT_FDCWD: `name` is a whole path), named
// after this process and a counter. O_EXCL keeps a leftover of an earlier process that had the same id
// from being reused.
int CreateTemporary(int dirFd, const std::string& name, std::string& temp) {
    static std::atomic<unsigned long> counter{0};
    const std::string base = name + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = base + std::to_string(counter.fetch_add(1));
        int fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so each round continues from `done`.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void AnchorFolder(const std::filesystem::path& folder, int folderFd) {
    std::lock_guard<std::mutex> hold(anchorsMutex);
    Anchors()[FolderKey(folder)] = folderFd;
}

void ReleaseFolder(int folderFd) {
    std::lock_guard<std::mutex> hold(anchorsMutex);
    for (auto it = Anchors().begin(); it != Anchors().end();)
        it = it->second == folderFd ? Anchors().erase(it) : std::next(it);
}

bool ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes, std::string* why) {
    // In an anchored folder every step goes through the folder's own descriptor; elsewhere by path.
    const int dirFd = DuplicateAnchorOf(file);
    const int at = dirFd >= 0 ? dirFd : AT_FDCWD;
    const std::string name = dirFd >= 0 ? file.filename().string() : file.string();
    auto shown = [&](const std::string& n) {
        return dirFd >= 0 ? (file.parent_path() / n).string() : n;
    };
    auto done = [&](bool ok) {
        if (dirFd >= 0) ::close(dirFd);
        return ok;
    };
    std::string temp;
    int fd = CreateTemporary(at, name, temp);
    if (fd < 0) return done(Fail(why, Reason("cannot create", shown(temp), errno)));
    auto abandon = [&](const char* step) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlinkat(at, temp.c_str(), 0);
        return done(Fail(why, Reason(step, shown(temp), err)));
    };
    if (!WriteAll(fd, bytes)) return abandon("cannot write");
    if (::fsync(fd) != 0) return abandon("cannot flush");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot close");
    if (::renameat(at, temp.c_str(), at, name.c_str()) != 0) return abandon("cannot rename into place");
    if (dirFd < 0) return SyncFolderOf(file, why);
    // A file system that cannot sync a folder (EINVAL) gives no more durability than it already has.
    if (::fsync(dirFd) != 0 && errno != EINVAL)
        return done(Fail(why, Reason("cannot sync the folder", file.parent_path().string(), errno)));
    return done(true);
}

SmallFileRead ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                            std::string* why) {
    text.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return SmallFileRead::Missing;
        Fail(why, Reason("cannot open", file.string(), errno));
        return SmallFileRead::Refused;
    }
    auto refuse = [&](std::string line) {
        ::close(fd);
        text.clear();
        Fail(why, std::move(line));
        return SmallFileRead::Refused;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(Reason("cannot inspect", file.string(), errno));
    if (!S_ISREG(st.st_mode)) return refuse(file.string() + " is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return refuse(file.string() + " is larger than " + std::to_string(maxBytes) + " bytes (" +
                      std::to_string(static_cast<long long>(st.st_size)) + ")");
    // One byte past the limit tells a file that grew since fstat from one that fits.
    text.resize(maxBytes + 1);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(Reason("cannot read", file.string(), errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes) return refuse(file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    ::close(fd);
    text.resize(done);
    return SmallFileRead::Read;
}

int RemoveLeftoverTemporaries(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which means the current folder.
    if (folder.empty()) folder = ".";
    const std::string prefix = TemporaryPrefix(file);
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code rm;
        if (it->is_regular_file(rm) && std::filesystem::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

}  // namespace eng
