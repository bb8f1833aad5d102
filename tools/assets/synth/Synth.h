// The sound synthesiser: voices (oscillator, envelope, pitch sweep, FM, filter) mixed into clips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay, sustain level and release; the voice holds the sustain level between decay and
// release, so a voice of length d plays attack + decay, holds, then releases in its last seconds.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.0;
  double release = 0.05;
  double Level(double t, double length) const;
};

// One sounding note. Frequencies in Hz, times in seconds from the start of the clip.
struct Voice {
  Wave wave = Wave::Sine;
  double start = 0.0;
  double length = 0.2;
  double freqStart = 440.0;
  double freqEnd = 440.0;
  bool expSweep = true;      // sweep in equal ratios per second (sounds even) or linearly
  double amp = 1.0;
  double duty = 0.5;         // square waves only
  Envelope env;
  double fmRatio = 0.0;      // modulator frequency = fmRatio × carrier; 0 = no FM
  double fmIndex = 0.0;      // modulation depth in radians
  double fmDecay = 0.0;      // per second: the FM depth fades so a bright attack mellows
  double vibratoRate = 0.0;  // Hz
  double vibratoDepth = 0.0; // semitones
  double lowpass = 0.0;      // one-pole cut-off in Hz; 0 = off
  double highpass = 0.0;     // one-pole cut-off in Hz; 0 = off
  double pan = 0.0;          // unused by the mono writer, kept so definitions can say it
  std::uint32_t seed = 1;    // noise generator seed, so every build gives the same file
};

struct Clip {
  int rate = 44100;
  std::vector<float> samples;
};

// Adds one voice into the buffer. With wrap set, samples past the end continue at the start, so a
// music loop's last notes ring into its first beat and the loop joins without a click.
void Render(const Voice& v, int rate, std::vector<float>& buffer, bool wrap);

// Largest absolute sample value.
float Peak(const std::vector<float>& samples);

// Scales the clip so its peak is `peak` (0 < peak < 1). Returns false for a silent clip.
bool Normalise(std::vector<float>& samples, float peak);

// Short fades at both ends of a one-shot clip so it never starts or stops with a click.
void FadeEnds(std::vector<float>& samples, int rate, double seconds);

// 16-bit mono PCM WAV. Returns false (and leaves no partial file) when writing fails.
bool WriteWav(const std::string& path, const Clip& clip, std::string* error);

}  // namespace synth
