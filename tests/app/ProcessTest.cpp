// The program as a process on a data folder: killed at random moments while saving it leaves a save that
// decodes and is never older than the last save it reported done; a second copy on the same folder
// refuses in one line with its own exit code while the first plays on; --dump-save reads meanwhile.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/core/Base64.h"
#include "game/core/GameManager.h"
#include "game/core/SaveFile.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kExitAlreadyRunning = 3;

class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("purr-proc-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_ / "data");
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path data() const { return path_ / "data"; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game started with `args`, its output going to two files.
struct Game {
    pid_t pid = -1;
    fs::path out, err;
    int exitCode = -1;  // once ended: the exit code, or 128 + the signal

    Game(const std::vector<std::string>& args, const fs::path& outFile, const fs::path& errFile)
        : out(outFile), err(errFile) {
        std::vector<std::string> all = {PURR_GAME_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() { Kill(); }

    // Waits up to `limit` for the process to end; false (still running) when it did not.
    bool WaitEnd(std::chrono::milliseconds limit) {
        if (pid < 0) return true;
        const auto until = Clock::now() + limit;
        for (;;) {
            int status = 0;
            pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                pid = -1;
                return true;
            }
            if (Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Kill() {
        if (pid < 0) return;
        ::kill(pid, SIGKILL);
        WaitEnd(std::chrono::seconds(30));
    }
    bool Running() { return pid >= 0 && !WaitEnd(std::chrono::milliseconds(0)); }
    // The last "save done N" the game logged, or nullopt.
    std::optional<int> LastSaveDone() const {
        std::istringstream lines(ReadAll(err));
        std::optional<int> last;
        for (std::string line; std::getline(lines, line);) {
            const std::string tag = "save done ";
            if (line.compare(0, tag.size(), tag) == 0) last = std::stoi(line.substr(tag.size()));
        }
        return last;
    }
    // Waits until the game has reported at least one save done.
    bool WaitForSaveDone(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (!LastSaveDone()) {
            if (!Running() || Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

std::vector<std::string> SavingArgs(const fs::path& data) {
    return {"--headless", "--seconds", "86400", "--data-dir", data.string(), "--seed", "7", "--scenario", "saves"};
}

// A record past the first stages, of this version, so the start-up keeps it as it is.
void WriteSettledRecord(const fs::path& data) {
    MyInfo info;
    info.Version = kAppVersion;
    info.stage = 12;
    ASSERT_TRUE(SaveFile::Save(info, data / SaveFile::kFileName));
}

std::optional<MyInfo> SaveOnDisk(const fs::path& data) {
    return SaveFile::Decode(ReadAll(data / SaveFile::kFileName));
}

TEST(Process, KilledAtRandomMomentsWhileSavingLeavesTheNewestReportedSave) {
    TempDir dir;
    WriteSettledRecord(dir.data());
    int lastDone = SaveOnDisk(dir.data())->maxStage;
    const int first = lastDone;
    std::mt19937 rng(20241225);
    std::uniform_int_distribution<int> pause(0, 40);
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        Game game(SavingArgs(dir.data()), dir / "out.txt", dir / ("round-" + std::to_string(round) + ".err"));
        ASSERT_GE(game.pid, 0);
        // Most kills land while saves are in flight; every fifth lands during the start.
        if (round % 5 != 4) {
            ASSERT_TRUE(game.WaitForSaveDone(std::chrono::seconds(60))) << ReadAll(game.err);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
        game.Kill();
        EXPECT_EQ(game.exitCode, 128 + SIGKILL) << "round " << round << ": " << ReadAll(game.err);
        if (auto done = game.LastSaveDone()) lastDone = std::max(lastDone, *done);
        std::string why;
        auto saved = SaveFile::Decode(ReadAll(dir.data() / SaveFile::kFileName), &why);
        ASSERT_TRUE(saved) << "round " << round << ": " << why;
        EXPECT_GE(saved->maxStage, lastDone) << "round " << round << " lost a save it reported done";
    }
    EXPECT_GT(lastDone, first + kRounds);  // the game really saved, many times
    // The next start clears what the killed writers left; nothing else lies in the folder.
    Game last({"--headless", "--seconds", "0.5", "--data-dir", dir.data().string()}, dir / "out.txt", dir / "last.err");
    ASSERT_TRUE(last.WaitEnd(std::chrono::seconds(60)));
    EXPECT_EQ(last.exitCode, 0) << ReadAll(last.err);
    for (const auto& e : fs::directory_iterator(dir.data())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == SaveFile::kFileName || name == "prefs.json") << name;
    }
}

TEST(Process, ASecondCopyOnTheSameFolderRefusesWhileTheFirstPlaysOn) {
    TempDir dir;
    WriteSettledRecord(dir.data());
    Game first(SavingArgs(dir.data()), dir / "first.out", dir / "first.err");
    ASSERT_TRUE(first.WaitForSaveDone(std::chrono::seconds(60))) << ReadAll(first.err);

    Game second({"--headless", "--seconds", "5", "--data-dir", dir.data().string()}, dir / "second.out",
                dir / "second.err");
    ASSERT_TRUE(second.WaitEnd(std::chrono::seconds(60)));
    EXPECT_EQ(second.exitCode, kExitAlreadyRunning);
    const std::string said = ReadAll(second.err);
    EXPECT_NE(said.find("already running with the data folder " + dir.data().string()), std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // Reading the save needs no lock.
    Game dump({"--dump-save", "--data-dir", dir.data().string()}, dir / "dump.out", dir / "dump.err");
    ASSERT_TRUE(dump.WaitEnd(std::chrono::seconds(60)));
    EXPECT_EQ(dump.exitCode, 0) << ReadAll(dump.err);
    EXPECT_NE(ReadAll(dump.out).find("\"maxStage\""), std::string::npos);

    ASSERT_TRUE(first.Running());
    first.Kill();
    const int done = *first.LastSaveDone();
    auto saved = SaveOnDisk(dir.data());
    ASSERT_TRUE(saved);
    EXPECT_GE(saved->maxStage, done);

    // The lock went with the killed process: the next copy starts and quits normally.
    Game third({"--headless", "--seconds", "0.5", "--data-dir", dir.data().string()}, dir / "third.out",
               dir / "third.err");
    ASSERT_TRUE(third.WaitEnd(std::chrono::seconds(60)));
    EXPECT_EQ(third.exitCode, 0) << ReadAll(third.err);
}

TEST(Process, DumpSaveOfADeeplyNestedSaveSaysWhyInOneLine) {
    TempDir dir;
    const std::string deep = "{\"Version\":\"1\",\"unknown\":" + std::string(100'000, '[') +
                             std::string(100'000, ']') + "}";
    std::ofstream(dir.data() / SaveFile::kFileName, std::ios::binary) << Base64::Encode(deep);
    Game dump({"--dump-save", "--data-dir", dir.data().string()}, dir / "dump.out", dir / "dump.err");
    ASSERT_TRUE(dump.WaitEnd(std::chrono::seconds(60)));
    EXPECT_EQ(dump.exitCode, 2);
    const std::string said = ReadAll(dump.err);
    EXPECT_NE(said.find("nested deeper than 64 levels"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A game whose files may grow only to 4 KB (a save is about 13 KB): every save fails, and so does the
// last one as it ends, which the exit code and a line say.
TEST(Process, AFailedLastSaveEndsWithAnErrorCode) {
    TempDir dir;
    const std::string command = "ulimit -f 8; trap '' XFSZ; exec '" + std::string(PURR_GAME_EXE) +
                                "' --headless --seconds 2 --seed 7 --data-dir '" + dir.data().string() + "'";
    std::vector<std::string> all = {"/bin/sh", "-c", command};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path err = dir / "limited.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << ReadAll(err);
    EXPECT_EQ(WEXITSTATUS(status), 4) << ReadAll(err);
    EXPECT_NE(ReadAll(err).find("could not be saved as it ended"), std::string::npos) << ReadAll(err);

    // The same run with room to write ends cleanly.
    Game fine({"--headless", "--seconds", "2", "--seed", "7", "--data-dir", dir.data().string()}, dir / "fine.out",
              dir / "fine.err");
    ASSERT_TRUE(fine.WaitEnd(std::chrono::seconds(60)));
    EXPECT_EQ(fine.exitCode, 0) << ReadAll(fine.err);
}

}  // namespace
