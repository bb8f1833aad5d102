// Fuzz target: the save file's decoding (Base64 and the JSON inside), the bounds at load, and the
// start-up rules that run on a loaded record. A record that loads must save and load back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "game/combat/GradeDamage.h"
#include "game/core/MyInfo.h"
#include "game/core/NumberFormat.h"
#include "game/core/SaveFile.h"

namespace {

void Check(const MyInfo& loaded) {
    // Bounds are a fixed point: what was clamped once is never clamped again.
    std::vector<std::string> clamped;
    auto again = SaveFile::FromJson(SaveFile::ToJson(loaded), nullptr, &clamped);
    if (!again || !(*again == loaded) || !clamped.empty()) std::abort();
    // The rules of the start: percents from the luck cards, the version repair with the shipped growth
    // factors, the money texts and each board cat's damage by its grade.
    MyInfo m = loaded;
    RecordRules::GetPercent(m);
    RecordRules::VersionRepair(m, {105, 100, 105, 100});
    NumberFormat::MoneyForm(m.cash);
    NumberFormat::MoneyForm(m.dropCash);
    for (const SlotData& s : m.slotDatas) {
        if (s.catID < 0 || s.catID >= static_cast<int>(m.cardDatas.size())) continue;
        NumberFormat::DamageForm(GetGradeDamage(m.cardDatas[static_cast<std::size_t>(s.catID)].damage, s.catGrade));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The whole file as it lies on disk, and the JSON inside it directly (so the fuzzer sees its shape).
    if (auto m = SaveFile::Decode(text)) Check(*m);
    if (auto m = SaveFile::FromJson(text)) Check(*m);
    return 0;
}
