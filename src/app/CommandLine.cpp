// Parsing of the program's command line.
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "game/devtools/Scenarios.h"

namespace {

// Accepts only a plain run of decimal digits that fits 32 bits, and leaves `out` untouched on
// refusal. The length cap comes before the conversion: ten digits reach at most 9999999999, which
// an unsigned long long holds, so strtoull cannot overflow.
bool ParseSeed(const std::string& text, uint32_t& out) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // The digit check above matters here, because strtoull would also take leading spaces and a
    // sign, and would wrap "-1" round to a huge number.
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    // Ten digits can still be too large for a seed: "4294967295" passes, "4294967296" is refused
    // here instead of being cut down to 0 by the cast.
    if (v > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod sets errno on a range error but never clears it, so an old value left there would
    // make a good number look bad.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Three different failures: a number out of range such as "1e999", text with no number at its
    // start (`end` has not moved), and text left over after the number, as in "5s".
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    // A day of game time is far more than any check needs; beyond it a typo is more likely.
    if (!std::isfinite(v) || v <= 0 || v > 86400) return false;
    out = v;
    return true;
}

}  // namespace

// Splits at the first x of either case, so "1280x720" gives "1280" and "720". A second x stays in
// the height part and fails its digit check, and a missing side arrives as empty text and is
// refused.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto number = [](const std::string& t, int& out) {
        // Five digits at most: no window is 100 000 pixels wide, and strtol cannot overflow.
        if (t.empty() || t.size() > 5) return false;
        for (char c : t)
            if (c < '0' || c > '9') return false;
        long v = std::strtol(t.c_str(), nullptr, 10);
        if (v < 1 || v > 16384) return false;
        out = static_cast<int>(v);
        return true;
    };
    // Both sides are read into locals first, so the caller's width and height never hold half of a
    // refused size.
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

// The text is written by hand and the parser does not read it. The limits, the one-second default
// of --screenshot and the scenario names have to be kept in step with the code that enforces them.
std::string UsageText() {
    return "usage: purrimeter [--data-dir DIR] [--seed N] [--lang NAME] [--headless] [--seconds S]\n"
           "                  [--screenshot FILE.png] [--dump-save] [--frame-stats] [--report-startup]\n"
           "                  [--window WIDTHxHEIGHT] [--scenario NAME] [--fixed-step] [--away-minutes M]\n"
           "  --data-dir DIR        where myinfo.txt and the preferences live\n"
           "  --seed N              seed of the random numbers (0..4294967295)\n"
           "  --lang NAME           start in this language (English, Korean, Japanese, ...)\n"
           "  --headless            run without a window (needs --seconds)\n"
           "  --seconds S           run S seconds of game time, then quit (saving)\n"
           "  --screenshot FILE.png after --seconds S (default 1) write the frame as PNG and quit\n"
           "  --dump-save           print the decoded save of the data folder and exit\n"
           "  --window WxH          open the window at W by H pixels (default 1280x720)\n"
           "  --frame-stats         print frame-time percentiles when the window closes\n"
           "  --report-startup      print the times to the first frame and to the title's ready frame and\n"
           "                        the peak memory, then quit (window only; bench/startup.sh runs it)\n"
           "  --scenario NAME       developer scenario: fresh, busy, boss, quit, chapter, merge, clear, settings, languages, saves,\n"
           "                        housead, welcome, ufo, gift, boosts, boostpanel\n"
           "  --fixed-step          game time advances 1/60 s per frame, whatever the frame took\n"
           "  --away-minutes M      start as if the game was closed M minutes ago (1..5256000)\n";
}

// Walks the arguments once, stopping at the first bad one, then checks the combinations after the
// loop, so the order in which options are given does not matter there. An option with a value
// given twice keeps the last one.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    // Takes the next argument as the value. `i` is a reference so that the loop steps over the
    // value instead of reading it as an option: with "--seed 7", `i` moves from the 0 of "--seed"
    // to the 1 of "7".
    auto value = [&](size_t& i, const std::string& name, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = "option " + name + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, since it may be cut at the equals sign below while `args[i]` keeps the text as
        // typed.
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Accept --name=value as well as --name value.
        if (arg.rfind("--", 0) == 0) {
            auto eq = arg.find('=');
            if (eq != std::string::npos) {
                // Only the first equals sign splits, so "--data-dir=a=b" yields the value "a=b".
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // One way to fetch a value for both spellings. An inline value leaves `i` alone, because
        // the next argument is then an option of its own. Either way an empty value is an error,
        // so the branches below never see one.
        auto take = [&](std::string& out) {
            if (inlineValue) {
                if (inlineValue->empty()) {
                    error = "option " + arg + " needs a value";
                    return false;
                }
                out = *inlineValue;
                return true;
            }
            return value(i, arg, out);
        };
        // Refuses "--headless=no", which would otherwise switch the flag on.
        auto noValue = [&]() {
            if (inlineValue) {
                error = "option " + arg + " takes no value";
                return false;
            }
            return true;
        };
        std::string v;
        if (arg == "--data-dir") {
            if (!take(v)) return std::nullopt;
            cl.dataDir = v;
        } else if (arg == "--seed") {
            if (!take(v)) return std::nullopt;
            uint32_t seed = 0;
            if (!ParseSeed(v, seed)) {
                error = "bad value for --seed: '" + v + "' (a whole number 0..4294967295)";
                return std::nullopt;
            }
            cl.seed = seed;
        } else if (arg == "--lang") {
            if (!take(v)) return std::nullopt;
            cl.lang = v;
        } else if (arg == "--seconds") {
            if (!take(v)) return std::nullopt;
            double s = 0;
            if (!ParseSeconds(v, s)) {
                error = "bad value for --seconds: '" + v + "' (a number of seconds above 0, at most 86400)";
                return std::nullopt;
            }
            cl.seconds = s;
        } else if (arg == "--screenshot") {
            if (!take(v)) return std::nullopt;
            cl.screenshot = v;
        } else if (arg == "--window") {
            if (!take(v)) return std::nullopt;
            int w = 0, h = 0;
            if (!ParseWindowSize(v, w, h)) {
                error = "bad value for --window: '" + v + "' (WIDTHxHEIGHT in pixels, each 1..16384)";
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (arg == "--headless") {
            if (!noValue()) return std::nullopt;
            cl.headless = true;
        } else if (arg == "--dump-save") {
            if (!noValue()) return std::nullopt;
            cl.dumpSave = true;
        } else if (arg == "--frame-stats") {
            if (!noValue()) return std::nullopt;
            cl.frameStats = true;
        } else if (arg == "--report-startup") {
            if (!noValue()) return std::nullopt;
            cl.reportStartup = true;
        } else if (arg == "--scenario") {
            if (!take(v)) return std::nullopt;
            if (!devtools::IsScenario(v)) {
                std::string names;
                // The list comes from the scenario table itself, so a newly added scenario appears
                // in the message without a change here.
                for (const auto& n : devtools::ScenarioNames()) names += (names.empty() ? "" : ", ") + n;
                error = "bad value for --scenario: '" + v + "' (one of " + names + ")";
                return std::nullopt;
            }
            cl.scenario = v;
        } else if (arg == "--fixed-step") {
            if (!noValue()) return std::nullopt;
            cl.fixedStep = true;
        } else if (arg == "--away-minutes") {
            if (!take(v)) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            // `v` is never empty here, so for "abc" `end` stays on the "a" and the test for
            // leftover text also catches input with no number.
            const long m = std::strtol(v.c_str(), &end, 10);
            // Up to ten years: the bonus is capped at a day anyway.
            if (errno != 0 || !end || *end != '\0' || m < 1 || m > 5256000) {
                error = "bad value for --away-minutes: '" + v + "' (a whole number of minutes 1..5256000)";
                return std::nullopt;
            }
            cl.awayMinutes = static_cast<int>(m);
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else {
            // Quotes the argument as typed, including any "=value" part that was cut from `arg`.
            error = "unknown option: " + args[i];
            return std::nullopt;
        }
    }
    // Printing the save or the help needs no running time, so those two are exempt.
    if (cl.headless && !cl.seconds && !cl.dumpSave && !cl.help) {
        error = "option --headless needs --seconds S (there is no window to close)";
        return std::nullopt;
    }
    // The scenario name "title" is let through, as it is the screen being measured.
    if (cl.reportStartup && (cl.headless || (cl.scenario && *cl.scenario != "title"))) {
        error = "option --report-startup measures the window's start on the title; it cannot be used with "
                "--headless or a scenario";
        return std::nullopt;
    }
    if (cl.headless && cl.screenshot) {
        error = "option --screenshot needs the window; it cannot be used with --headless";
        return std::nullopt;
    }
    // Testing the width is enough, because width and height are always set together.
    if (cl.headless && cl.windowWidth) {
        error = "option --window needs the window; it cannot be used with --headless";
        return std::nullopt;
    }
    // A screenshot without a time is taken after the first second of play.
    if (cl.screenshot && !cl.seconds) cl.seconds = 1.0;
    return cl;
}
