// Save and load of a full player record: serialise, encode and write; read, decode and parse.
#include <benchmark/benchmark.h>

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
    auto dir = std::filesystem::temp_directory_path() / ("purr-savebench-" + std::to_string(rd()));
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
