// Save and load of a full player record: serialise, encode and write durably (beside the disk's own
// floor for the same bytes); read, decode and parse.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "game/core/SaveFile.h"

namespace {

// A record as late in the game as it gets: every slot filled, long hit-point texts, cards levelled.
MyInfo FullRecord() {
    MyInfo m;
    m.Version = "1.0.0";
    m.stage = 950;
    m.rebirthCnt = 12;
    m.enemyHpstr = std::string(230, '8');
    m.bossHpstr = std::string(236, '9');
    m.selectCats = {3, 7, 11, 15, 19, 23};
    for (int i = 0; i < MyInfo::kSlotCnt; ++i) m.slotDatas[i] = {i, 1, (i * 7) % 24, 40 + i};
    for (auto& c : m.cardDatas) {
        c.level = 300;
        c.curCnt = 17;
        c.damage = c.standardDamage + 299 * c.upDamage;
        c.skillvalue1 += 299 * c.upSkillvalue1;
    }
    m.logOutTimes = {2026, 12, 22, 23, 5, 9};
    return m;
}

std::filesystem::path BenchDir() {
    std::random_device rd;
    const char* chosen = std::getenv("PURR_BENCH_DIR");
    const std::filesystem::path base =
        chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
    auto dir = base / ("purr-savebench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_Encode(benchmark::State& state) {
    const MyInfo m = FullRecord();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFile::Encode(m));
}
BENCHMARK(BM_Encode);

void BM_Save(benchmark::State& state) {
    const MyInfo m = FullRecord();
    const auto dir = BenchDir();
    const auto file = dir / SaveFile::kFileName;
    for (auto _ : state) {
        if (!SaveFile::Save(m, file)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// The plainest durable replacement of a file: the bytes written to a temporary, synced, renamed over
// the file, the folder synced. What the disk itself costs; a save can only add to it.
void PlainDurableWrite(const std::filesystem::path& file, const std::string& bytes) {
    const std::string temp = file.string() + ".floor";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0)
        std::abort();
    int dfd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) std::abort();
    ::close(dfd);
}

// One durable save of a full record (serialise, encode, the game's durable replacement) beside the
// disk's floor for the same bytes (PlainDurableWrite), alternating one of each so both see the same
// disk. The time reported is the save's; counters: the two means in microseconds and their ratio.
// Set PURR_BENCH_DIR to measure another disk than the temporary folder's.
void BM_DurableSaveBesideDiskFloor(benchmark::State& state) {
    const MyInfo m = FullRecord();
    const auto dir = BenchDir();
    const auto save = dir / SaveFile::kFileName;
    const auto floor = dir / "floor.txt";
    const std::string bytes = SaveFile::Encode(m);
    using Clock = std::chrono::steady_clock;
    Clock::duration saveTime{}, floorTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!SaveFile::Save(m, save)) state.SkipWithError("save failed");
        auto t1 = Clock::now();
        state.PauseTiming();
        auto t2 = Clock::now();
        PlainDurableWrite(floor, bytes);
        floorTime += Clock::now() - t2;
        state.ResumeTiming();
        saveTime += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations());
    const double saveUs = std::chrono::duration<double, std::micro>(saveTime).count() / n;
    const double floorUs = std::chrono::duration<double, std::micro>(floorTime).count() / n;
    state.counters["save_us"] = saveUs;
    state.counters["floor_us"] = floorUs;
    state.counters["ratio"] = saveUs / floorUs;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableSaveBesideDiskFloor)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_Load(benchmark::State& state) {
    const auto dir = BenchDir();
    const auto file = dir / SaveFile::kFileName;
    SaveFile::Save(FullRecord(), file);
    for (auto _ : state) {
        auto r = SaveFile::Load(file, {});
        if (r.kind != SaveFile::LoadResult::Kind::Loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(r);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

}  // namespace
