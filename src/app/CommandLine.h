// The program's command line: its options, their parsing and the one-line errors for bad input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::optional<std::string> dataDir;     // --data-dir DIR
    std::optional<uint32_t> seed;           // --seed N
    std::optional<std::string> lang;        // --lang NAME (checked against the languages by the caller)
    bool headless = false;                  // --headless
    std::optional<double> seconds;          // --seconds S (game time)
    std::optional<std::string> screenshot;  // --screenshot FILE.png
    bool dumpSave = false;                  // --dump-save
    bool frameStats = false;                // --frame-stats: print frame-time percentiles at the end
    bool reportStartup = false;             // --report-startup: print start-up times and memory, then quit
    std::optional<std::string> scenario;    // --scenario NAME: a developer scenario (game/devtools)
    bool fixedStep = false;                 // --fixed-step: game time advances 1/60 s per frame
    std::optional<int> windowWidth, windowHeight;  // --window WIDTHxHEIGHT: the window's size in pixels
    std::optional<int> awayMinutes;         // --away-minutes M: start as if closed M minutes ago
    bool help = false;                      // --help / -h
};

// Parses argv[1..]. On a bad option or value, returns nullopt and puts a one-line message naming it
// in `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// Reads "WIDTHxHEIGHT" (each 1..16384) into width and height; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// The usage text printed by --help.
std::string UsageText();
