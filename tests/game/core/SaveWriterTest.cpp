// The background save writer: the newest record wins, nothing goes to the wrong file, failures are
// logged on the caller's thread, and nothing handed over is lost when the writer goes.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "game/core/CoreTestSupport.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveWriter.h"

namespace {
using coretest::ErrorLines;
using coretest::ReadAll;
using coretest::TempDir;

MyInfo RecordWithCash(int cash) {
    MyInfo m;
    m.cash = cash;
    m.enemyHpstr = std::string(200, '7');  // a longer file, so a write takes a while
    return m;
}

int CashOnDisk(const std::filesystem::path& file) {
    auto info = SaveFile::Decode(ReadAll(file));
    return info ? info->cash : -1;
}

// Both the threaded writer and the one of a build without threads.
class SaveWriterModes : public ::testing::TestWithParam<bool> {};

TEST_P(SaveWriterModes, TheNewestOfManyRecordsIsWhatTheFileHolds) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    SaveWriter writer(GetParam());
    for (int cash = 1; cash <= 300; ++cash) writer.Submit(RecordWithCash(cash), file);
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(CashOnDisk(file), 300);
    // Every record was either written or replaced by a newer one before its turn.
    EXPECT_EQ(writer.Written() + writer.Skipped(), 300u);
    // Nothing but the save itself is left in the folder (no temporary).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator{}),
              1);
}

TEST_P(SaveWriterModes, AFailedWriteIsLoggedAndTheNextOneSucceeds) {
    TempDir dir;
    ErrorLines errors;
    SaveWriter writer(GetParam());
    writer.Submit(RecordWithCash(5), dir / "missing-folder" / SaveFile::kFileName);
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(errors.Contains("save failed: cannot create"));
    EXPECT_EQ(errors.lines.size(), 1u);  // logged once, not again at the next flush

    writer.Submit(RecordWithCash(6), dir / SaveFile::kFileName);
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(CashOnDisk(dir / SaveFile::kFileName), 6);
    EXPECT_EQ(errors.lines.size(), 1u);
}

// A record equal to what the file already holds is not written again; any other record is, and so is
// the same record once more after a write in between, or after a write that failed.
TEST_P(SaveWriterModes, ARecordAlreadyOnDiskIsNotWrittenAgain) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    SaveWriter writer(GetParam());
    struct Step {
        int cash;
        std::filesystem::path to;
        uint64_t written, unchanged;  // counts once it is handled
    };
    const auto elsewhere = dir / "other.txt";
    const Step steps[] = {
        {5, file, 1, 0},
        {5, file, 1, 1},       // the same bytes: nothing to do
        {5, elsewhere, 2, 1},  // another file is written
        {6, file, 3, 1},
        {5, file, 4, 1},       // back to an earlier record: the file holds 6
        {5, file, 4, 2},
    };
    for (const Step& s : steps) {
        writer.Submit(RecordWithCash(s.cash), s.to);
        ASSERT_TRUE(writer.Flush());
        EXPECT_EQ(writer.Written(), s.written) << "cash " << s.cash;
        EXPECT_EQ(writer.Unchanged(), s.unchanged) << "cash " << s.cash;
    }
    EXPECT_EQ(CashOnDisk(file), 5);

    ErrorLines errors;
    const auto later = dir / "later" / SaveFile::kFileName;
    writer.Submit(RecordWithCash(9), later);
    EXPECT_FALSE(writer.Flush());
    std::filesystem::create_directories(later.parent_path());
    writer.Submit(RecordWithCash(9), later);
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(CashOnDisk(later), 9);
    EXPECT_EQ(writer.Unchanged(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveWriterModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Background" : "AtOnce"; });

TEST(SaveWriter, ARecordForAnotherFileNeverReplacesOneWaitingForItsOwn) {
    TempDir dir;
    SaveWriter writer;
    for (int i = 0; i < 50; ++i) {
        writer.Submit(RecordWithCash(1000 + i), dir / "a.txt");
        writer.Submit(RecordWithCash(2000 + i), dir / "b.txt");
    }
    writer.Flush();
    EXPECT_EQ(CashOnDisk(dir / "a.txt"), 1049);
    EXPECT_EQ(CashOnDisk(dir / "b.txt"), 2049);
}

TEST(SaveWriter, TheLastRecordIsOnDiskWhenTheWriterGoes) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    {
        SaveWriter writer;
        writer.Submit(RecordWithCash(1), file);
        writer.Submit(RecordWithCash(77), file);
    }
    EXPECT_EQ(CashOnDisk(file), 77);
}

TEST(SaveWriter, AWriteFailingAfterTheCallerMovedOnIsLoggedAtTheNextSubmit) {
    TempDir dir;
    ErrorLines errors;
    SaveWriter writer;
    // A folder standing where the file should go: the rename fails on the writer's thread.
    std::filesystem::create_directories(dir / "blocked" / "inside");
    writer.Submit(RecordWithCash(3), dir / "blocked");
    // Wait without Flush, as a frame would: the failure is only collected so far...
    while (writer.Written() == 0) std::this_thread::yield();
    EXPECT_TRUE(errors.lines.empty());  // ...never logged from the writer's own thread
    writer.Submit(RecordWithCash(4), dir / SaveFile::kFileName);
    EXPECT_TRUE(errors.Contains("cannot rename into place"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "blocked" / "inside"));
    EXPECT_TRUE(writer.Flush());
}

// Two writers of one file (two copies of the game, or a writer and a first-run save) each write their
// own temporary: a reader meanwhile always finds one whole record, never a mix or a cut one.
TEST(SaveWriter, TwoWritersOfOneFileNeverShareATemporary) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    ASSERT_TRUE(SaveFile::Save(RecordWithCash(0), file));
    std::atomic<bool> done{false};
    auto writeMany = [&](int base) {
        for (int i = 1; i <= 150; ++i) SaveFile::Save(RecordWithCash(base + i), file);
    };
    int unreadable = 0, reads = 0;
    std::thread reader([&] {
        while (!done) {
            ++reads;
            if (CashOnDisk(file) < 0) ++unreadable;
        }
    });
    std::thread a(writeMany, 1000), b(writeMany, 2000);
    a.join();
    b.join();
    done = true;
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(unreadable, 0);
    const int last = CashOnDisk(file);
    EXPECT_TRUE(last == 1150 || last == 2150) << last;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator{}),
              1);
}

}  // namespace
