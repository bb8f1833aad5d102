// Content tests of the synthesised sounds: every key has a sound, clean, audible and distinct,
// and the music loops without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "AssetPaths.h"

namespace {

struct Wav {
  bool ok = false;
  std::string problem;
  int rate = 0, channels = 0, bits = 0;
  std::vector<float> samples;
  double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
};

std::uint32_t Le32(const std::string& d, std::size_t at) {
  return static_cast<std::uint8_t>(d[at]) | static_cast<std::uint8_t>(d[at + 1]) << 8 |
         static_cast<std::uint8_t>(d[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& d, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(d[at]) |
                                    static_cast<std::uint8_t>(d[at + 1]) << 8);
}

// A small RIFF reader that walks the chunks rather than trusting fixed offsets.
Wav ReadWav(const std::filesystem::path& path) {
  Wav w;
  const std::string d = assets_test::ReadFile(path);
  if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) {
    w.problem = "not a RIFF/WAVE file";
    return w;
  }
  bool fmt = false;
  for (std::size_t at = 12; at + 8 <= d.size();) {
    const std::string id = d.substr(at, 4);
    const std::uint32_t size = Le32(d, at + 4);
    if (at + 8 + size > d.size()) {
      w.problem = "chunk " + id + " runs past the end";
      return w;
    }
    if (id == "fmt ") {
      if (Le16(d, at + 8) != 1) {
        w.problem = "not PCM";
        return w;
      }
      w.channels = Le16(d, at + 10);
      w.rate = static_cast<int>(Le32(d, at + 12));
      w.bits = Le16(d, at + 22);
      fmt = true;
    } else if (id == "data" && fmt && w.bits == 16) {
      for (std::size_t i = 0; i + 1 < size; i += 2)
        w.samples.push_back(static_cast<std::int16_t>(Le16(d, at + 8 + i)) / 32768.0f);
    }
    at += 8 + size + (size & 1);
  }
  w.ok = fmt && !w.samples.empty();
  if (!w.ok && w.problem.empty()) w.problem = "no 16-bit sample data";
  return w;
}

double Peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}
double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

const std::vector<std::string>& EffectKeys() {
  static const std::vector<std::string> keys = {
      "Button", "MakeCat", "SetSlot", "CatReturn", "Union", "ReCycle", "Attack",
      "Fire", "Poison", "Ice", "Wind", "Electric", "Dark",
      "Fire2", "Poison2", "Ice2", "Wind2", "Electric2", "Dark2",
      "StageClear", "StageFail", "BoxOpen", "GetLegend", "ItemResult", "CardLevelUp",
      "ShopValue", "UFO"};
  return keys;
}

Wav Load(const std::string& key) { return ReadWav(assets_test::BuiltAssets() / "sound" / (key + ".wav")); }

void ExpectCleanFormat(const std::string& key, const Wav& w) {
  ASSERT_TRUE(w.ok) << key << ": " << w.problem;
  EXPECT_EQ(w.channels, 1) << key;
  EXPECT_EQ(w.bits, 16) << key;
  EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << key << " at " << w.rate << " Hz";
}

TEST(SoundContent, EveryEffectIsAudibleShortAndUnclipped) {
  for (const auto& key : EffectKeys()) {
    SCOPED_TRACE(key);
    const Wav w = Load(key);
    ExpectCleanFormat(key, w);
    if (!w.ok) continue;
    EXPECT_GT(Peak(w.samples), 0.5) << "too quiet";
    EXPECT_GT(Rms(w.samples), 0.05) << "nearly silent";
    EXPECT_LT(Peak(w.samples), 0.99) << "clips";
    EXPECT_GT(w.Seconds(), 0.03);
    EXPECT_LT(w.Seconds(), 1.5) << "an effect should be short";
    // No click where the clip starts or stops.
    EXPECT_LT(std::abs(w.samples.front()), 0.02f);
    EXPECT_LT(std::abs(w.samples.back()), 0.02f);
  }
}

TEST(SoundContent, EffectsAreDistinct) {
  // Pairs that sound alike would mean a copied definition. Compare loudness contours: the RMS of
  // each 20 ms window, scaled to the clip's own peak window.
  std::map<std::string, std::vector<double>> contours;
  for (const auto& key : EffectKeys()) {
    const Wav w = Load(key);
    ASSERT_TRUE(w.ok) << key;
    std::vector<double> c;
    const std::size_t win = static_cast<std::size_t>(w.rate / 50);
    for (std::size_t at = 0; at < w.samples.size(); at += win) {
      std::vector<float> part(w.samples.begin() + at,
                              w.samples.begin() + std::min(w.samples.size(), at + win));
      c.push_back(Rms(part));
    }
    contours[key] = c;
  }
  for (auto a = contours.begin(); a != contours.end(); ++a)
    for (auto b = std::next(a); b != contours.end(); ++b) {
      double diff = 0;
      const std::size_t n = std::max(a->second.size(), b->second.size());
      for (std::size_t i = 0; i < n; ++i) {
        const double x = i < a->second.size() ? a->second[i] : 0;
        const double y = i < b->second.size() ? b->second[i] : 0;
        diff += std::abs(x - y);
      }
      EXPECT_GT(diff / n, 0.004) << a->first << " and " << b->first << " are (nearly) the same sound";
    }
}

TEST(SoundContent, MusicLoopsSeamlessly) {
  const Wav w = Load("BGM");
  ExpectCleanFormat("BGM", w);
  ASSERT_TRUE(w.ok);
  EXPECT_GE(w.Seconds(), 30.0);
  EXPECT_LE(w.Seconds(), 60.0);
  EXPECT_GT(Rms(w.samples), 0.05);
  EXPECT_LT(Peak(w.samples), 0.99);
  // The step from the last sample back to the first must be no bigger than the steps the music
  // takes inside itself; a cut-off note or a gap shows as a jump here.
  std::vector<float> steps;
  for (std::size_t i = 1; i < w.samples.size(); ++i) steps.push_back(std::abs(w.samples[i] - w.samples[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
  const float typicalBig = steps[steps.size() * 999 / 1000];
  EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), typicalBig);
  // And the loop does not fade to silence at its ends.
  const std::size_t edge = static_cast<std::size_t>(w.rate / 4);
  EXPECT_GT(Rms({w.samples.begin(), w.samples.begin() + edge}), 0.02);
  EXPECT_GT(Rms({w.samples.end() - edge, w.samples.end()}), 0.02);
}

}  // namespace
