// purr_autoplay: plays the real game headless from a first run and prints the stage reached at each
// checkpoint of game time; with --seeds, several seeds side by side, one process each.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "AutoPlayer.h"

namespace {

// Reads a comma list of whole numbers from 1 to 1000000. One bad item refuses the whole list,
// though `out` keeps the items read before it: "3,x" returns false with 3 in `out`. An empty text
// gives an empty list and true, so main checks the size itself.
bool ParseInts(const std::string& text, std::vector<int>& out) {
    std::stringstream ss(text);
    std::string item;
    out.clear();
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        // The number must fill its item, so "12a" fails on the letter; the empty item in "1,,2"
        // reads as 0 and fails the lower bound.
        if (!end || *end != '\0' || v <= 0 || v > 1000000) return false;
        out.push_back(static_cast<int>(v));
    }
    return true;
}

// Like ParseInts but for fractions, so "0.5,2" gives two checkpoints; here an empty list is
// refused too.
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

constexpr const char* kUsage =
    "usage: purr_autoplay [--hours H[,H...]] [--seed N | --seeds A-B] [--jobs J] [--csv FILE]\n"
    "                     [--speed S] [--hp-increase a,b,c,d] [--last-stage N]\n"
    "  --hours H,...       checkpoints in hours of game time (default 1,10)\n"
    "  --seed N            random seed of the run (default 20240310)\n"
    "  --seeds A-B         runs seeds A to B, side by side (one process each); lines come out in seed order\n"
    "  --jobs J            at most J runs at once with --seeds (default: the machine's cores)\n"
    "  --csv FILE          also writes one row per seed and checkpoint: seed,hours,stage,rebirths,clears,\n"
    "                      failures,stars,diamonds\n"
    "  --speed S           fast-forward while playing (default 1): each headless frame stands for S frames\n"
    "                      of time, real time included; the rules run in the same fixed steps and the\n"
    "                      player acts after each, so every speed plays the same game\n"
    "  --hp-increase a,b,c,d  other growth fractions than the scene settings' (for tuning them)\n"
    "  --last-stage N      the stage whose arrival offers the rebirth (the scene settings' otherwise)\n"
    "  --help              this text\n";

// Zero or empty stands for "not given": `jobs` 0 takes the core count, while an empty `hpIncrease`
// or a `lastStage` of 0 leaves the scene's own value in place.
struct Options {
    std::vector<double> hours{1, 10};
    uint32_t firstSeed = 20240310, lastSeed = 20240310;
    int jobs = 0;
    std::string csv;
    float speed = 1;
    std::vector<int> hpIncrease;
    int lastStage = 0;
};

// "A-B" with A <= B, or a single seed.
bool ParseSeeds(const std::string& text, uint32_t& a, uint32_t& b) {
    const auto dash = text.find('-');
    char* end = nullptr;
    const unsigned long first = std::strtoul(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    // Without a dash the range is this one seed, so both ends come out equal.
    unsigned long last = first;
    if (dash != std::string::npos) {
        const std::string rest = text.substr(dash + 1);
        last = std::strtoul(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '\0') return false;
    } else if (*end != '\0') {
        return false;
    }
    // The order matters: once `last` is known not to be below `first`, the unsigned subtraction
    // can't wrap. The limit on `last` then covers `first` as well, so neither cast below loses
    // digits. Both ends count, so a range holds at most 10001 seeds.
    if (last < first || last - first > 10000 || last > 0xFFFFFFFFul) return false;
    a = static_cast<uint32_t>(first);
    b = static_cast<uint32_t>(last);
    return true;
}

// The deployed kinds, "0 4 8 12".
std::string LineUp(const MyInfo& info) {
    std::string out;
    for (int k : info.selectCats) out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
}


// Plays one seed; the checkpoint lines go to `out`, the CSV rows (without a header) to `csv`.
void PlaySeed(const Options& o, uint32_t seed, std::FILE* out, std::FILE* csv) {
    purr::HarnessOptions options;
    options.seed = seed;
    purr::Harness harness(options);
    harness.RunFrames(1);
    harness.app().ctx().clock.fastForward = o.speed;
    // The scene's values are replaced only when the option was given, and before the player takes
    // its first step.
    if (!o.hpIncrease.empty()) harness.gm().hpIncrease = o.hpIncrease;
    if (o.lastStage > 0) harness.gm().lastStage = o.lastStage;
    autoplay::AutoPlayer player(harness);

    // Started after the harness is built and its first frame has run, so loading doesn't count in
    // the printed speed.
    const auto wallStart = std::chrono::steady_clock::now();
    for (double h : o.hours) {
        // Checkpoints are game time since the start, not lengths: with 1,10 the second call plays
        // on from 3600 s to 36000 s with the same player, and its counters keep adding up.
        const double until = h * 3600.0;
        // The condition is asked once before playing and again after each step of the rules, so a
        // checkpoint already passed plays nothing more and just prints the present state.
        player.PlayWhile([&](const autoplay::Stats& s) { return s.gameSeconds < until; });
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const auto& s = player.stats;
        const MyInfo& info = harness.record();
        char firstRebirth[32] = "none yet";
        // The time stays at -1 until a rebirth is seen; 5400 s prints as "1.50 h".
        if (player.shopStats.firstRebirthSeconds >= 0)
            std::snprintf(firstRebirth, sizeof firstRebirth, "%.2f h", player.shopStats.firstRebirthSeconds / 3600.0);
        // The last figure is game seconds over wall seconds: 3600 s played in 20 s gives 180x. The
        // tiny floor keeps a zero wall time out of the division.
        std::fprintf(out,
            "seed %u, %.2f h of game time: stage %d (best %d), chapter %d, clears %d, failures %d, boss fights %d, "
            "summons %d, merges %d, purchases %d, rebirths %d (first: %s), boxes %d, card levels %d, "
            "kind changes %d, summon grade %d, line-up %s, %.0f s wall, %.0fx real time\n",
            seed, h, info.stage, s.maxStage, info.chapter, s.clears, s.failures,
            s.bossFights, s.summons, s.merges, player.shopStats.purchases, info.rebirthCnt,
            firstRebirth, player.collectionStats.boxes,
            player.collectionStats.levels, player.collectionStats.kindChanges, info.makeGrade,
            LineUp(info).c_str(), wall, s.gameSeconds / std::max(wall, 1e-9));
        // Flushed at each checkpoint, so the lines already reached survive in the file if the run
        // dies later.
        std::fflush(out);
        if (csv) {
            // The column order has to match the header that main writes.
            std::fprintf(csv, "%u,%g,%d,%d,%d,%d,%d,%d\n", seed, h, info.stage, info.rebirthCnt, s.clears,
                         s.failures, info.star, info.diamond);
            std::fflush(csv);
        }
    }
}

// Copies a whole file to `to` and removes it.
void Drain(const std::string& file, std::FILE* to) {
    // A file that can't be opened adds nothing, as when a run ended before creating it.
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        char buf[1 << 14];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, to);
        std::fclose(in);
    }
    std::remove(file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool multi = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--hours" && hasValue && ParseHours(argv[i + 1], o.hours)) {
            ++i;
        } else if (arg == "--hp-increase" && hasValue && ParseInts(argv[i + 1], o.hpIncrease) &&
                   o.hpIncrease.size() == 4) {
            ++i;
        } else if (arg == "--last-stage" && hasValue) {
            o.lastStage = std::atoi(argv[++i]);
            // A value that isn't a number reads as 0 and is refused here too.
            if (o.lastStage < 6) {
                std::fprintf(stderr, "purr_autoplay: --last-stage wants a stage of 6 or more\n");
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            o.firstSeed = o.lastSeed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--seeds" && hasValue && ParseSeeds(argv[i + 1], o.firstSeed, o.lastSeed)) {
            ++i;
            multi = true;
        } else if (arg == "--jobs" && hasValue) {
            o.jobs = std::atoi(argv[++i]);
            if (o.jobs < 1 || o.jobs > 256) {
                std::fprintf(stderr, "purr_autoplay: --jobs wants 1 to 256\n");
                return 2;
            }
        } else if (arg == "--csv" && hasValue) {
            o.csv = argv[++i];
        } else if (arg == "--speed" && hasValue) {
            o.speed = std::strtof(argv[++i], nullptr);
            // Written as a negated range so that NaN, which fails both comparisons, is refused as
            // well.
            if (!(o.speed > 0 && o.speed <= 16)) {
                std::fprintf(stderr, "purr_autoplay: --speed wants a value in (0, 16]\n");
                return 2;
            }
        } else {
            // A list or range that its parser refused also lands here, because the parsing is part
            // of the branch conditions above.
            std::fprintf(stderr, "purr_autoplay: unknown option or missing value: %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    std::FILE* csv = nullptr;
    if (!o.csv.empty()) {
        csv = std::fopen(o.csv.c_str(), "w");
        if (!csv) {
            std::fprintf(stderr, "purr_autoplay: cannot write %s\n", o.csv.c_str());
            return 2;
        }
        std::fputs("seed,hours,stage,rebirths,clears,failures,stars,diamonds\n", csv);
        std::fflush(csv);
    }
    // A single seed plays in this process and writes straight to the outputs. `--seeds 5-5` still
    // takes the path below.
    if (!multi) {
        PlaySeed(o, o.firstSeed, stdout, csv);
        if (csv) std::fclose(csv);
        return 0;
    }

    // One process per seed (the game's scene objects are one per process), at most `jobs` at once;
    // each writes into its own files, gathered in seed order once it ends.
    const int jobs = o.jobs > 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    // The parent's process id keeps two invocations apart, and it is fixed before the forks so
    // parent and child build the same names, such as out.csv.part-4321-7.out for seed 7.
    const std::string tmp = (o.csv.empty() ? std::string("/tmp/purr_autoplay") : o.csv) + ".part-" +
                            std::to_string(getpid()) + "-";
    std::vector<uint32_t> seeds;
    // The counter is 64 bits wide: a 32-bit one would wrap to 0 after seed 4294967295 and the loop
    // wouldn't end.
    for (uint64_t s = o.firstSeed; s <= o.lastSeed; ++s) seeds.push_back(static_cast<uint32_t>(s));
    std::vector<pid_t> pids(seeds.size(), -1);
    std::vector<bool> done(seeds.size(), false);
    // `next` is the first seed not started and `printed` the first not yet gathered; both index
    // `seeds`, `pids` and `done` alike.
    size_t next = 0, printed = 0;
    int running = 0, failed = 0;
    // Stops at the first seed still running. With seeds 1 to 3, if 2 ends first nothing is
    // printed; when 1 ends, 1 and 2 come out together.
    auto flushInOrder = [&] {
        while (printed < seeds.size() && done[printed]) {
            const std::string base = tmp + std::to_string(seeds[printed]);
            Drain(base + ".out", stdout);
            if (csv) Drain(base + ".csv", csv);
            std::fflush(stdout);
            ++printed;
        }
    };
    while (printed < seeds.size()) {
        while (running < jobs && next < seeds.size()) {
            const std::string base = tmp + std::to_string(seeds[next]);
            // Emptied before the fork, or the child would start with a copy of the text still
            // waiting in the buffer.
            std::fflush(stdout);
            const pid_t pid = fork();
            if (pid == 0) {
                std::FILE* out = std::fopen((base + ".out").c_str(), "w");
                std::FILE* part = csv ? std::fopen((base + ".csv").c_str(), "w") : nullptr;
                // The parent sees this exit code as a failed run.
                if (!out || (csv && !part)) _exit(3);
                PlaySeed(o, seeds[next], out, part);
                // Closing writes out the buffered rest, which `_exit` would drop. `_exit` also
                // skips the exit handlers and static destructors inherited from the parent.
                std::fclose(out);
                if (part) std::fclose(part);
                _exit(0);
            }
            if (pid < 0) {
                std::fprintf(stderr, "purr_autoplay: cannot start a run for seed %u\n", seeds[next]);
                return 1;
            }
            pids[next++] = pid;
            ++running;
        }
        int status = 0;
        const pid_t ended = wait(&status);
        if (ended < 0) break;
        for (size_t k = 0; k < pids.size(); ++k) {
            if (pids[k] != ended) continue;
            // A failed run counts as done too, so whatever it wrote is still gathered and the
            // seeds after it aren't held up.
            done[k] = true;
            --running;
            // Covers both a run killed by a signal and one that returned a non-zero code.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failed;
                std::fprintf(stderr, "purr_autoplay: the run of seed %u failed\n", seeds[k]);
            }
        }
        flushInOrder();
    }
    if (csv) std::fclose(csv);
    return failed ? 1 : 0;
}
