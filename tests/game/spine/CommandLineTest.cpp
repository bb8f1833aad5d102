// The program's command line: accepted forms and the one-line errors (the exit codes follow them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The parser is part of the program, not of a library: it is compiled in here so its cases run with
// the game tests.
#include "app/CommandLine.cpp"

namespace {

struct BadCase {
    std::vector<std::string> args;
    // A fragment of the message, not all of it. Some rows name only the option, which leaves the
    // rest of the wording free.
    std::string errorContains;
};

TEST(CommandLineTest, BadOptionsAndValuesAreNamedInOneLine) {
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"-x"}, "unknown option: -x"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "2x"}, "--seconds"},
        {{"--seconds", "500000"}, "bad value for --seconds: '500000' (a number of seconds above 0, at most 86400)"},
        {{"--seconds=", "3"}, "--seconds needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--headless"}, "--headless needs --seconds"},
        {{"--headless", "--seconds", "1", "--screenshot", "a.png"}, "--screenshot"},
        {{"--dump-save=yes"}, "--dump-save takes no value"},
        {{"--scenario", "bossy"}, "bad value for --scenario: 'bossy'"},
        {{"--scenario"}, "--scenario needs a value"},
        {{"--fixed-step=1"}, "--fixed-step takes no value"},
        {{"--window"}, "--window needs a value"},
        {{"--window", "1280"}, "bad value for --window: '1280'"},
        {{"--window", "1280x"}, "--window"},
        {{"--window", "x720"}, "--window"},
        {{"--window", "0x720"}, "--window"},
        {{"--window", "1280x-720"}, "--window"},
        {{"--window", "99999x720"}, "--window"},
        {{"--window", "1280x720x2"}, "--window"},
        {{"--window", " 1280x720"}, "--window"},
        {{"--headless", "--seconds", "1", "--window", "800x600"}, "--window needs the window"},
        {{"--away-minutes", "0"}, "bad value for --away-minutes: '0'"},
        {{"--away-minutes", "-60"}, "--away-minutes"},
        {{"--away-minutes", "90m"}, "--away-minutes"},
        {{"--away-minutes", "5256001"}, "--away-minutes"},
        {{"--away-minutes"}, "--away-minutes needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto parsed = ParseCommandLine(c.args, error);
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_FALSE(parsed) << joined;
        EXPECT_NE(error.find(c.errorContains), std::string::npos) << joined << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << joined;
    }
}

TEST(CommandLineTest, WindowSizeInEitherCaseOfX) {
    struct Good {
        std::string text;
        int w, h;
    };
    // 16384x1 pairs a very large width with the smallest height, and both are accepted. The list
    // of bad values has 99999 as too large and 0 as too small.
    for (const Good& g : {Good{"800x600", 800, 600}, Good{"720X1280", 720, 1280}, Good{"16384x1", 16384, 1}}) {
        std::string error;
        auto cl = ParseCommandLine({"--window=" + g.text}, error);
        // The sizes are optional values, so the result has to be known good before they are
        // dereferenced.
        ASSERT_TRUE(cl) << g.text << ": " << error;
        EXPECT_EQ(*cl->windowWidth, g.w) << g.text;
        EXPECT_EQ(*cl->windowHeight, g.h) << g.text;
    }
    std::string error;
    auto none = ParseCommandLine({}, error);
    ASSERT_TRUE(none);
    // Without the option the size stays unset, which a caller can tell apart from any size given.
    EXPECT_FALSE(none->windowWidth);
}

TEST(CommandLineTest, DeveloperScenarioAndFixedStep) {
    std::string error;
    auto cl = ParseCommandLine({"--scenario=busy", "--fixed-step", "--seconds", "9", "--screenshot", "b.png"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(*cl->scenario, "busy");
    EXPECT_TRUE(cl->fixedStep);
    // The second command line leaves the developer options out: the flag has to be false and the
    // optional values empty, with nothing carried over from the first parse.
    auto plain = ParseCommandLine({"--seconds", "1"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->scenario);
    EXPECT_FALSE(plain->fixedStep);
    EXPECT_FALSE(plain->awayMinutes);
    auto away = ParseCommandLine({"--away-minutes=190"}, error);
    ASSERT_TRUE(away) << error;
    EXPECT_EQ(*away->awayMinutes, 190);
}

// Both ways of giving a value are mixed in one call: "--seed=42" in a single argument, "--lang
// Korean" in two. Flags such as --headless stand between them and must not swallow the argument
// that follows.
TEST(CommandLineTest, EveryOptionIsReadInBothForms) {
    std::string error;
    auto cl = ParseCommandLine({"--data-dir", "/tmp/d", "--seed=42", "--lang", "Korean", "--headless",
                                "--seconds", "2.5", "--dump-save"},
                               error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(*cl->dataDir, "/tmp/d");
    EXPECT_EQ(*cl->seed, 42u);
    EXPECT_EQ(*cl->lang, "Korean");
    EXPECT_TRUE(cl->headless);
    EXPECT_DOUBLE_EQ(*cl->seconds, 2.5);
    EXPECT_TRUE(cl->dumpSave);
    EXPECT_FALSE(cl->screenshot);

    // A screenshot needs the window, so asking for one must not switch to headless running.
    auto window = ParseCommandLine({"--screenshot", "/tmp/x.png", "--seconds", "2"}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(*window->screenshot, "/tmp/x.png");
    EXPECT_FALSE(window->headless);

    auto shotOnly = ParseCommandLine({"--screenshot", "/tmp/x.png"}, error);
    ASSERT_TRUE(shotOnly) << error;
    // A screenshot without a running time gets one second. The empty command line below leaves the
    // time unset, so this default belongs to the screenshot and not to every start.
    EXPECT_DOUBLE_EQ(*shotOnly->seconds, 1.0);

    auto none = ParseCommandLine({}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->seconds || none->dataDir || none->seed);
}

}  // namespace
