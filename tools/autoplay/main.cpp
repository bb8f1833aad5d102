// purr_autoplay: plays the real game headless from a first run and prints the stage reached at each
// checkpoint of game time.
//
//   purr_autoplay [--hours H[,H...]] [--seed N] [--speed S]
//
// --hours   checkpoints in hours of game time (default 1,10)
// --seed    random seed of the run (default 20240310)
// --speed   fast-forward while playing (default 1): each headless frame stands for that many frames
//           of time, real time included; the rules run in the same fixed steps and the player acts
//           after each, so every speed plays the same game
// --hp-increase a,b,c,d   try other growth fractions than the scene settings' (for tuning them)
// --last-stage N          the stage whose arrival offers the rebirth (the scene settings' otherwise)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "AutoPlayer.h"

namespace {

bool ParseInts(const std::string& text, std::vector<int>& out) {
    std::stringstream ss(text);
    std::string item;
    out.clear();
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (!end || *end != '\0' || v <= 0 || v > 1000000) return false;
        out.push_back(static_cast<int>(v));
    }
    return true;
}

bool ParseHours(const std::string& text, std::vector<double>& out) {
    std::stringstream ss(text);
    std::string item;
    out.clear();
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        const double v = std::strtod(item.c_str(), &end);
        if (!end || *end != '\0' || v <= 0) return false;
        out.push_back(v);
    }
    return !out.empty();
}

// The deployed kinds, "0 4 8 12".
std::string LineUp(const MyInfo& info) {
    std::string out;
    for (int k : info.selectCats) out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> hours{1, 10};
    uint32_t seed = 20240310;
    float speed = 1;
    std::vector<int> hpIncrease;
    int lastStage = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--hours" && hasValue && ParseHours(argv[i + 1], hours)) {
            ++i;
        } else if (arg == "--hp-increase" && hasValue && ParseInts(argv[i + 1], hpIncrease) &&
                   hpIncrease.size() == 4) {
            ++i;
        } else if (arg == "--last-stage" && hasValue) {
            lastStage = std::atoi(argv[++i]);
            if (lastStage < 6) {
                std::fprintf(stderr, "purr_autoplay: --last-stage wants a stage of 6 or more\n");
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--speed" && hasValue) {
            speed = std::strtof(argv[++i], nullptr);
            if (!(speed > 0 && speed <= 16)) {
                std::fprintf(stderr, "purr_autoplay: --speed wants a value in (0, 16]\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "purr_autoplay: unknown option or missing value: %s\n", arg.c_str());
            return 2;
        }
    }

    purr::HarnessOptions options;
    options.seed = seed;
    purr::Harness harness(options);
    harness.RunFrames(1);
    harness.app().ctx().clock.fastForward = speed;
    if (!hpIncrease.empty()) harness.gm().hpIncrease = hpIncrease;
    if (lastStage > 0) harness.gm().lastStage = lastStage;
    autoplay::AutoPlayer player(harness);

    const auto wallStart = std::chrono::steady_clock::now();
    for (double h : hours) {
        const double until = h * 3600.0;
        player.PlayWhile([&](const autoplay::Stats& s) { return s.gameSeconds < until; });
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const auto& s = player.stats;
        char firstRebirth[32] = "none yet";
        if (player.shopStats.firstRebirthSeconds >= 0)
            std::snprintf(firstRebirth, sizeof firstRebirth, "%.2f h", player.shopStats.firstRebirthSeconds / 3600.0);
        std::printf(
            "%.2f h of game time: stage %d (best %d), chapter %d, clears %d, failures %d, boss fights %d, "
            "summons %d, merges %d, purchases %d, rebirths %d (first: %s), boxes %d, card levels %d, "
            "kind changes %d, summon grade %d, line-up %s, %.0f s wall, %.0fx real time\n",
            h, harness.record().stage, s.maxStage, harness.record().chapter, s.clears, s.failures,
            s.bossFights, s.summons, s.merges, player.shopStats.purchases, player.shopStats.rebirths,
            firstRebirth, player.collectionStats.boxes,
            player.collectionStats.levels, player.collectionStats.kindChanges, harness.record().makeGrade,
            LineUp(harness.record()).c_str(), wall, s.gameSeconds / wall);
        std::fflush(stdout);
    }
    return 0;
}
