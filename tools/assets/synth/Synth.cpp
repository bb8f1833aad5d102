// Voice rendering, normalising and WAV writing for the sound synthesiser.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace synth {

namespace {

// Turns voices into samples and clips into WAV files. Render builds one voice sample by sample
// from an oscillator or noise, optional filters and Envelope::Level, and adds it to a buffer
// already sized by the caller, so repeated calls mix. Once the voices are in, Normalise sets the
// level from Peak, and FadeEnds can smooth the ends of a clip that does not loop. WriteWav stores
// the result as 16-bit mono.
constexpr double kTwoPi = 6.283185307179586;

// xorshift32: a tiny deterministic noise source.
struct Noise {
  std::uint32_t s;
  // A zero state would stay zero for ever under xorshift, so a zero seed is replaced.
  explicit Noise(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
  double Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s / 4294967295.0) * 2.0 - 1.0;
  }
};

double Oscillator(Wave w, double phase, double duty) {
  // Uses floor and not a cast, because FM can push the phase below zero: -0.25 must become 0.75.
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Square: return p < duty ? 0.8 : -0.8;
    case Wave::Triangle: return 4.0 * std::abs(p - 0.5) - 1.0;
    case Wave::Saw: return 2.0 * p - 1.0;
    case Wave::Noise: return 0.0;
  }
  return 0.0;
}

}  // namespace

double Envelope::Level(double t, double length) const {
  if (t < 0.0 || t >= length) return 0.0;
  double a = std::max(attack, 1e-4);
  double level;
  if (t < a) {
    level = t / a;
  } else if (t < a + decay) {
    level = 1.0 - (1.0 - sustain) * ((t - a) / std::max(decay, 1e-6));
  } else {
    level = sustain;
  }
  // The release starts from wherever the voice has got to, in its last `release` seconds; a voice
  // with no sustain simply ends when its decay does.
  double r = std::min(release, length);
  // Scales the level instead of setting it, so a release that cuts into the decay causes no jump.
  if (r > 0.0 && t > length - r) level *= (length - t) / r;
  return std::max(level, 0.0);
}

void Render(const Voice& v, int rate, std::vector<float>& buffer, bool wrap) {
  if (buffer.empty() || v.length <= 0.0) return;
  const long n = static_cast<long>(buffer.size());
  const long first = static_cast<long>(std::lround(v.start * rate));
  const long count = static_cast<long>(std::lround(v.length * rate));
  Noise noise(v.seed);
  double phase = 0.0, modPhase = 0.0;
  double lp = 0.0, hpIn = 0.0, hpOut = 0.0;
  const double lpA = v.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * v.lowpass / rate) : 1.0;
  const double hpA = v.highpass > 0.0 ? 1.0 / (1.0 + kTwoPi * v.highpass / rate) : 1.0;
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    const double t = static_cast<double>(i) / rate;
    const double k = v.length > 0.0 ? t / v.length : 0.0;
    // Halfway from 440 to 880 Hz the pitch is about 622 Hz by ratio and 660 Hz linearly. The ratio
    // form needs both ends above zero.
    double f = v.expSweep && v.freqStart > 0.0 && v.freqEnd > 0.0
                   ? v.freqStart * std::pow(v.freqEnd / v.freqStart, k)
                   : v.freqStart + (v.freqEnd - v.freqStart) * k;
    if (v.vibratoDepth != 0.0)
      f *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTwoPi * v.vibratoRate * t));
    double s;
    if (v.wave == Wave::Noise) {
      s = noise.Next();
    } else {
      double pm = 0.0;
      if (v.fmRatio > 0.0) {
        pm = v.fmIndex * std::exp(-v.fmDecay * t) * std::sin(kTwoPi * modPhase);
        modPhase += f * v.fmRatio / rate;
      }
      // pm is in radians but the phase is in cycles, hence the division.
      s = Oscillator(v.wave, phase + pm / kTwoPi, v.duty);
      phase += f / rate;
      // Dropping whole cycles leaves the waveform unchanged and keeps the fraction precise in long
      // voices.
      if (phase > 1e6) phase -= std::floor(phase);
    }
    if (v.lowpass > 0.0) {
      lp += lpA * (s - lp);
      s = lp;
    }
    if (v.highpass > 0.0) {
      hpOut = hpA * (hpOut + s - hpIn);
      hpIn = s;
      s = hpOut;
    }
    buffer[static_cast<std::size_t>(at)] += static_cast<float>(s * v.amp * v.env.Level(t, v.length));
  }
}

float Peak(const std::vector<float>& samples) {
  float p = 0.0f;
  for (float s : samples) p = std::max(p, std::abs(s));
  return p;
}

bool Normalise(std::vector<float>& samples, float peak) {
  const float p = Peak(samples);
  // Refuses near-silence, where the gain would grow without limit, and an infinite peak.
  if (!(p > 1e-6f) || !std::isfinite(p)) return false;
  const float k = peak / p;
  for (float& s : samples) s *= k;
  return true;
}

void FadeEnds(std::vector<float>& samples, int rate, double seconds) {
  // At most half the clip, so the two fades cannot overlap; 0.002 s at 44100 Hz is 88 samples.
  const std::size_t n = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(n);
    samples[i] *= k;
    samples[samples.size() - 1 - i] *= k;
  }
}

namespace {
// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::ofstream& o, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  o.write(b, 2);
}
void Put32(std::ofstream& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((v >> (8 * i)) & 0xff);
    o.write(&c, 1);
  }
}
}  // namespace

bool WriteWav(const std::string& path, const Clip& clip, std::string* error) {
  // Written under a temporary name and renamed at the end, so a failure while writing leaves an
  // earlier file at path untouched. The inner block closes the stream before the rename.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    if (!o) {
      if (error) *error = "cannot open " + tmp + " for writing";
      return false;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36.
    Put32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    Put32(o, 16);
    Put16(o, 1);  // PCM
    Put16(o, 1);  // mono
    Put32(o, static_cast<std::uint32_t>(clip.rate));
    Put32(o, static_cast<std::uint32_t>(clip.rate * 2));
    Put16(o, 2);
    Put16(o, 16);
    o.write("data", 4);
    Put32(o, dataBytes);
    for (float s : clip.samples) {
      const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
      Put16(o, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    if (!o.good()) {
      if (error) *error = "writing " + tmp + " failed";
      o.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    if (error) *error = "cannot move " + tmp + " to " + path + ": " + ec.message();
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace synth
