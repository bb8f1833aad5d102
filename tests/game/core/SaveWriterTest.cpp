// The background save writer: the newest record wins, nothing goes to the wrong file, failures are
// logged on the caller's thread, and nothing handed over is lost when the writer goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    EXPECT_FALSE(std::filesystem::exists(dir / "myinfo.txt.tmp"));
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

}  // namespace
