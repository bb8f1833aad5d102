// What reaches the disk, in what order, when the save and the preferences are written: the new bytes are
// synced before the rename, and the folder is synced after it, so a power cut right after a save keeps
// it. The program's own fsync and rename are stood in for here (calls from the game libraries linked
// into this test bind to them), recorded, and passed on to the system's.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/DurableFile.h"
#include "engine/FolderLock.h"
#include "engine/Prefs.h"
#include "game/core/SaveFile.h"
#include "RenameHook.h"

namespace durability {
std::function<void(const std::string& to)> afterRename;
}

namespace {
std::vector<std::string>* recording = nullptr;  // the calls of the test's own thread while it records

std::string PathOf(int fd) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    return ec ? "?" : p.string();
}
}  // namespace

extern "C" int fsync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (recording) recording->push_back("fsync " + PathOf(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (recording) recording->push_back("rename " + std::string(from) + " " + to);
    const int rc = real(from, to);
    if (rc == 0 && durability::afterRename) durability::afterRename(to);
    return rc;
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static auto real = reinterpret_cast<int (*)(int, const char*, int, const char*)>(dlsym(RTLD_NEXT, "renameat"));
    auto whole = [](int dir, const char* name) {
        return dir == AT_FDCWD || name[0] == '/' ? std::string(name) : PathOf(dir) + "/" + name;
    };
    if (recording) recording->push_back("rename " + whole(fromDir, from) + " " + whole(toDir, to));
    const int rc = real(fromDir, from, toDir, to);
    if (rc == 0 && durability::afterRename) durability::afterRename(whole(toDir, to));
    return rc;
}

namespace {

class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::canonical(std::filesystem::temp_directory_path()) /
                ("purr-durable-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct Writer {
    const char* what;
    const char* fileName;
    std::function<bool(const std::filesystem::path& file)> write;
};

TEST(Durability, NewBytesAreSyncedBeforeTheRenameAndTheFolderAfterIt) {
    const std::vector<Writer> writers = {
        {"the save", SaveFile::kFileName, [](const std::filesystem::path& f) { return SaveFile::Save(MyInfo{}, f); }},
        {"the preferences", eng::kPrefsFileName,
         [](const std::filesystem::path& f) {
             eng::Prefs prefs;
             prefs.Open(f);
             prefs.SetInt("language", 3);
             return prefs.Save();
         }},
    };
    for (const auto& w : writers) {
        TempDir dir;
        const auto file = dir.path() / w.fileName;
        std::vector<std::string> calls;
        recording = &calls;
        const bool ok = w.write(file);
        recording = nullptr;
        ASSERT_TRUE(ok) << w.what;
        // One rename of a temporary of this file over it, its bytes synced before, the folder after.
        std::string temp;
        std::size_t renameAt = calls.size();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string prefix = "rename ";
            if (calls[i].rfind(prefix, 0) == 0 && calls[i].size() > file.string().size() &&
                calls[i].compare(calls[i].size() - file.string().size(), std::string::npos, file.string()) == 0) {
                renameAt = i;
                temp = calls[i].substr(prefix.size(), calls[i].size() - prefix.size() - file.string().size() - 1);
            }
        }
        ASSERT_LT(renameAt, calls.size()) << w.what << " was not renamed into place";
        EXPECT_EQ(temp.rfind(file.string() + ".tmp-", 0), 0u) << temp;
        auto at = [&](const std::string& call) {
            for (std::size_t i = 0; i < calls.size(); ++i)
                if (calls[i] == call) return i;
            return calls.size();
        };
        EXPECT_LT(at("fsync " + temp), renameAt) << w.what << ": the new bytes are not synced before the rename";
        const std::size_t folderSync = at("fsync " + dir.path().string());
        EXPECT_LT(folderSync, calls.size()) << w.what << ": the folder is not synced";
        EXPECT_GT(folderSync, renameAt) << w.what << ": the folder is synced before the rename";
    }
}

// Moving the data folder away while the game runs and putting a new one at its path does not let a
// second copy share files with the first: the first keeps writing its save and preferences into the
// folder it locked, wherever that now is, and the new folder at the old path is the second copy's alone.
TEST(Durability, AMovedDataFolderKeepsTheFilesOfTheCopyThatLockedIt) {
    TempDir root;
    const auto data = root.path() / "data";
    const auto moved = root.path() / "moved";
    std::filesystem::create_directories(data);
    eng::FolderLock first;
    ASSERT_EQ(first.Acquire(data), eng::FolderLock::Result::Locked);
    eng::Prefs prefs;
    prefs.Open(data / eng::kPrefsFileName);
    std::filesystem::rename(data, moved);
    std::filesystem::create_directories(data);
    // A second copy (another process) may take the new folder: it is not the one locked.
    const pid_t child = ::fork();
    if (child == 0) {
        eng::FolderLock second;
        ::_exit(second.Acquire(data) == eng::FolderLock::Result::Locked ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    MyInfo record;
    record.stage = 77;
    ASSERT_TRUE(SaveFile::Save(record, data / SaveFile::kFileName));
    prefs.SetInt("language", 3);
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(moved / SaveFile::kFileName));
    EXPECT_TRUE(std::filesystem::is_regular_file(moved / eng::kPrefsFileName));
    EXPECT_TRUE(std::filesystem::is_empty(data)) << "the first copy wrote into the second copy's folder";

    // Without the lock the path is all there is.
    first.Release();
    ASSERT_TRUE(SaveFile::Save(record, moved / "elsewhere.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file(moved / "elsewhere.txt"));
}

}  // namespace
