// Tests of the sound synthesiser: note names, definition errors, loop wrap-around, determinism.
#include <gtest/gtest.h>

#include <cmath>

#include "Definitions.h"
#include "Synth.h"

namespace {

using synth::RenderDefinitions;
using synth::Sound;

// Each row is reckoned from A4 = 440 Hz in steps of 2^(1/12): C4 lies nine semitones below, so 440
// × 2^(-9/12) = 261.6256. In "B-1" the minus belongs to the octave number, which may be negative.
TEST(SynthNotes, NamesGiveEqualTemperedFrequencies) {
  struct Case { const char* name; double hz; };
  const Case cases[] = {{"A4", 440.0}, {"A5", 880.0}, {"C4", 261.6256}, {"C#5", 554.3653},
                        {"Eb3", 155.5635}, {"B-1", 15.4339}, {"G#6", 1661.2188}};
  for (const auto& c : cases) {
    double hz = 0;
    ASSERT_TRUE(synth::NoteFrequency(c.name, &hz)) << c.name;
    EXPECT_NEAR(hz, c.hz, 0.01) << c.name;
  }
  // In order: a letter past G, no octave, no letter, a lower-case letter, two accidentals, a
  // two-digit octave and an empty name.
  for (const char* bad : {"H4", "C", "#4", "c4", "C##4", "C44", ""}) {
    double hz = 0;
    EXPECT_FALSE(synth::NoteFrequency(bad, &hz)) << bad;
  }
}

// Both arguments are pasted in unescaped. That lets `voices` hold several comma-separated objects
// or none at all, which gives the empty list one of the cases below needs.
std::string Effect(const std::string& key, const std::string& voices) {
  return R"({"effects": {")" + key + R"(": {"voices": [)" + voices + "]}}}";
}
std::string Music(const std::string& body) { return R"({"music": {"BGM": )" + body + "}}"; }

TEST(SynthDefinitions, MistakesAreReportedNotRendered) {
  struct Case { std::string json; std::string mentions; };
  // The music rows depend on the loop length: at 120 bpm a bar of four beats lasts 2 s, so 4 bars
  // give 8 s, under the minimum, while 16 bars give 32 s and let the pattern itself be judged. A
  // pattern of 3 beats fails because 64 beats are no multiple of 3.
  const Case cases[] = {
      {"{not json", "bad JSON"},
      {Effect("Zap", R"({"wave": "buzz", "len": 0.1})"), "unknown wave"},
      {Effect("Zap", R"({"wave": "sine", "frq": 440, "len": 0.1})"), "unknown field 'frq'"},
      {Effect("Zap", R"({"use": "nothing", "len": 0.1})"), "unknown instrument"},
      {Effect("Zap", R"({"wave": "sine", "freq": "Q9", "len": 0.1})"), "note name"},
      {Effect("Zap", R"({"wave": "sine", "len": 0})"), "'len'"},
      {Effect("Zap", R"({"wave": "sine", "len": 0.1, "amp": 0})"), "silent"},
      {Effect("Zap", R"({"wave": "sine", "len": 5})"), "within 4 s"},
      {Effect("../escape", R"({"wave": "sine", "len": 0.1})"), "letters, digits"},
      {Effect("Zap", ""), "non-empty 'voices'"},
      {Music(R"({"bpm": 120, "bars": 4, "tracks": [{"wave": "sine", "pattern": "C4:1"}]})"), "30 to 60 s"},
      {Music(R"({"bpm": 120, "bars": 16, "tracks": [{"wave": "sine", "pattern": "C4:3"}]})"),
       "does not divide"},
      {Music(R"({"bpm": 120, "bars": 16, "tracks": [{"wave": "sine", "pattern": "C4"}]})"), "needs :beats"},
      {Music(R"({"bpm": 120, "bars": 16, "tracks": [{"wave": "sine", "pattern": "Z4:1"}]})"), "bad note"},
      {"{}", "no sounds"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so neither a sound nor a message left by an earlier row can decide this
    // one.
    std::map<std::string, Sound> out;
    std::string error;
    EXPECT_FALSE(RenderDefinitions(c.json, &out, &error)) << c.json;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " gave: " << error;
    EXPECT_TRUE(out.empty());
  }
}

// The noise voice makes the repeat check meaningful, since its samples must come out identical in
// both renders. The peak must reach 0.89 whatever `amp` the voices ask for.
TEST(SynthDefinitions, EffectIsNormalisedAndRepeatable) {
  const std::string def = Effect("Hit", R"({"wave": "noise", "lowpass": 2000, "len": 0.2, "amp": 0.1},
                                           {"wave": "sine", "notes": ["C5", "E5"], "step": 0.05, "len": 0.1, "echo": [0.1, 2, 0.5]})");
  std::map<std::string, Sound> a, b;
  std::string error;
  ASSERT_TRUE(RenderDefinitions(def, &a, &error)) << error;
  ASSERT_TRUE(RenderDefinitions(def, &b, &error)) << error;
  const auto& s = a.at("Hit").clip.samples;
  EXPECT_NEAR(synth::Peak(s), 0.89f, 1e-4);
  EXPECT_EQ(s, b.at("Hit").clip.samples) << "the same definition must give the same file";
  // The second echo of the second note starts at 0.05 + 2 × 0.1 s and lasts 0.1 s.
  EXPECT_NEAR(static_cast<double>(s.size()) / a.at("Hit").clip.rate, 0.35, 0.001);
}

// The rest of 63 beats at 0.5 s puts A4 at 31.5 s, half a second before the 32 s loop ends, so a
// `len` of 1.5 has to run over.
TEST(SynthDefinitions, MusicNotesRingPastTheEndIntoTheStart) {
  // A long note on the last beat: its tail must continue at the start of the file, so the loop
  // plays it through instead of cutting it off.
  const std::string def = Music(R"({"bpm": 120, "bars": 16, "tracks": [
      {"wave": "sine", "env": [0.01, 0.5, 0.8, 0.5], "len": 1.5, "pattern": "-:63 A4:1"}]})");
  std::map<std::string, Sound> out;
  std::string error;
  ASSERT_TRUE(RenderDefinitions(def, &out, &error)) << error;
  const Sound& bgm = out.at("BGM");
  EXPECT_TRUE(bgm.loop);
  const auto& s = bgm.clip.samples;
  // The overhang must not lengthen the clip: 16 bars × 4 beats × 0.5 s stays exactly 32 s.
  ASSERT_EQ(s.size(), static_cast<std::size_t>(32 * bgm.clip.rate));
  // `head` is the peak of the first half second, `middle` that of the half second from 16 s on.
  // The middle must be exactly zero, which shows that the sound at the start is the wrapped tail
  // and not something present throughout.
  float head = 0, middle = 0;
  for (int i = 0; i < bgm.clip.rate / 2; ++i) head = std::max(head, std::abs(s[i]));
  for (std::size_t i = s.size() / 2; i < s.size() / 2 + bgm.clip.rate / 2; ++i)
    middle = std::max(middle, std::abs(s[i]));
  EXPECT_GT(head, 0.3f) << "the last note's tail did not wrap to the start";
  EXPECT_EQ(middle, 0.0f);
}

// The release lies inside the note's length, not after it: with length 1.0 and release 0.2 it
// starts at 0.8, so at 0.9 the held level 0.5 has dropped by half to 0.25. Times before the start,
// and the end itself, give exactly zero.
TEST(SynthEnvelope, RisesHoldsAndReleases) {
  const synth::Envelope e{0.1, 0.1, 0.5, 0.2};
  EXPECT_NEAR(e.Level(0.05, 1.0), 0.5, 1e-9);
  EXPECT_NEAR(e.Level(0.1, 1.0), 1.0, 1e-9);
  EXPECT_NEAR(e.Level(0.5, 1.0), 0.5, 1e-9);
  EXPECT_NEAR(e.Level(0.9, 1.0), 0.25, 1e-9);
  EXPECT_EQ(e.Level(1.0, 1.0), 0.0);
  EXPECT_EQ(e.Level(-0.1, 1.0), 0.0);
}

}  // namespace
