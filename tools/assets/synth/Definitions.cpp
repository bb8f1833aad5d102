// Sound definitions: effects as lists of voices, music as looping note patterns per track.
#include "Definitions.h"

#include <cmath>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace synth {

namespace {

using nlohmann::json;

// Turns the JSON text of sound definitions into rendered clips. RenderDefinitions parses the text
// and builds a Reader, which checks the shared settings, then calls Effect or Music for each key.
// Both get their voices from Base, expand them into single notes, pass each through Check and mix
// it with Render before Normalise sets the level. A broken rule throws DefError through Fail, and
// RenderDefinitions turns that into false and a message, so results reach the caller only when
// every sound succeeded.
struct DefError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw DefError(where + ": " + what);
}

// 32-bit FNV-1a. It seeds a sound's noise from its key, so it must give the same value on every
// build and platform, which std::hash does not promise.
std::uint32_t Hash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

double Number(const json& j, const std::string& where, const char* field) {
  if (!j.is_number()) Fail(where, std::string("'") + field + "' must be a number");
  return j.get<double>();
}

double Frequency(const json& j, const std::string& where, const char* field) {
  if (j.is_number()) {
    double f = j.get<double>();
    if (!(f > 0.0 && f < 20000.0)) Fail(where, std::string("'") + field + "' out of range");
    return f;
  }
  double hz = 0.0;
  if (!j.is_string() || !NoteFrequency(j.get<std::string>(), &hz))
    Fail(where, std::string("'") + field + "' must be Hz or a note name like A4");
  return hz;
}

Wave WaveNamed(const std::string& name, const std::string& where) {
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  Fail(where, "unknown wave '" + name + "'");
}

// Applies the fields of one voice object over `v`; instruments and voices share the fields.
void ApplyFields(const json& j, Voice& v, const std::string& where) {
  // Unknown keys are refused, so a misspelt field is an error. Nothing here reads use, notes, step
  // or echo: Base and Effect do. A new field must be added to this list as well as below.
  static const std::set<std::string> known = {"use", "wave", "at", "len", "freq", "bend", "lin",
                                              "amp", "duty", "env", "fm", "vibrato", "lowpass",
                                              "highpass", "notes", "step", "echo", "pan"};
  if (!j.is_object()) Fail(where, "a voice must be an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) Fail(where, "unknown field '" + it.key() + "'");
  if (j.contains("wave")) {
    if (!j["wave"].is_string()) Fail(where, "'wave' must be a name");
    v.wave = WaveNamed(j["wave"].get<std::string>(), where);
  }
  if (j.contains("at")) v.start = Number(j["at"], where, "at");
  if (j.contains("len")) v.length = Number(j["len"], where, "len");
  // Sets both ends of the sweep, so a voice with its own freq drops any bend its instrument had.
  // It must come before bend, which works from freqStart: freq 440 with bend 12 ends at 880.
  if (j.contains("freq")) v.freqStart = v.freqEnd = Frequency(j["freq"], where, "freq");
  if (j.contains("bend"))
    v.freqEnd = v.freqStart * std::pow(2.0, Number(j["bend"], where, "bend") / 12.0);
  if (j.contains("lin")) v.expSweep = !j["lin"].get<bool>();
  if (j.contains("amp")) v.amp = Number(j["amp"], where, "amp");
  if (j.contains("duty")) v.duty = Number(j["duty"], where, "duty");
  if (j.contains("env")) {
    const json& e = j["env"];
    if (!e.is_array() || e.size() != 4) Fail(where, "'env' must be [attack, decay, sustain, release]");
    v.env = {Number(e[0], where, "env"), Number(e[1], where, "env"), Number(e[2], where, "env"),
             Number(e[3], where, "env")};
  }
  if (j.contains("fm")) {
    const json& f = j["fm"];
    if (!f.is_array() || f.size() < 2 || f.size() > 3) Fail(where, "'fm' must be [ratio, index, decay?]");
    v.fmRatio = Number(f[0], where, "fm");
    v.fmIndex = Number(f[1], where, "fm");
    v.fmDecay = f.size() > 2 ? Number(f[2], where, "fm") : 0.0;
  }
  if (j.contains("vibrato")) {
    const json& f = j["vibrato"];
    if (!f.is_array() || f.size() != 2) Fail(where, "'vibrato' must be [rate, depth]");
    v.vibratoRate = Number(f[0], where, "vibrato");
    v.vibratoDepth = Number(f[1], where, "vibrato");
  }
  if (j.contains("lowpass")) v.lowpass = Number(j["lowpass"], where, "lowpass");
  if (j.contains("highpass")) v.highpass = Number(j["highpass"], where, "highpass");
  if (j.contains("pan")) v.pan = Number(j["pan"], where, "pan");
}

// Runs on finished voices, after instruments, notes and echoes are applied, because values can be
// overridden or scaled on the way. The negated range tests also refuse NaN, which a plain
// out-of-range comparison would let through.
void Check(const Voice& v, const std::string& where) {
  if (!(v.length > 0.0 && v.length <= 120.0)) Fail(where, "'len' must be above 0 s");
  if (v.start < 0.0) Fail(where, "'at' must not be negative");
  if (!(v.amp >= 0.0 && v.amp <= 4.0)) Fail(where, "'amp' must be 0..4");
  if (!(v.duty > 0.0 && v.duty < 1.0)) Fail(where, "'duty' must be between 0 and 1");
  if (v.env.attack < 0 || v.env.decay < 0 || v.env.release < 0 || v.env.sustain < 0 ||
      v.env.sustain > 1)
    Fail(where, "'env' times must not be negative and sustain must be 0..1");
  if (v.lowpass < 0 || v.highpass < 0) Fail(where, "filter cut-offs must not be negative");
}

class Reader {
 public:
  // Keeps only a reference to root, so the parsed JSON must outlive the Reader. A missing rate or
  // peak takes the default given here.
  explicit Reader(const json& root) : root_(root) {
    if (!root.is_object()) Fail("definitions", "the top level must be an object");
    rate_ = root.value("rate", 44100);
    if (rate_ != 22050 && rate_ != 44100) Fail("rate", "must be 22050 or 44100");
    peak_ = root.value("peak", 0.89);
    if (!(peak_ > 0.1 && peak_ < 1.0)) Fail("peak", "must be between 0.1 and 1");
    if (root.contains("instruments") && !root["instruments"].is_object())
      Fail("instruments", "must be an object of named voices");
  }

  int Rate() const { return rate_; }

  // A voice starting from its instrument (if any), then its own fields.
  Voice Base(const json& j, const std::string& where, std::uint32_t seed) const {
    Voice v;
    v.seed = seed;
    if (j.is_object() && j.contains("use")) {
      if (!j["use"].is_string()) Fail(where, "'use' must be an instrument name");
      const std::string name = j["use"].get<std::string>();
      if (!root_.contains("instruments") || !root_["instruments"].contains(name))
        Fail(where, "unknown instrument '" + name + "'");
      // The instrument goes first so that the voice's own fields win. Its errors are reported
      // under the instrument's name, not the sound that uses it.
      ApplyFields(root_["instruments"][name], v, "instrument " + name);
    }
    ApplyFields(j, v, where);
    return v;
  }

  // An effect: every voice, with its note runs and echoes spelled out.
  Sound Effect(const std::string& key, const json& def) const {
    const std::string where = "effect " + key;
    if (!def.is_object() || !def.contains("voices") || !def["voices"].is_array() ||
        def["voices"].empty())
      Fail(where, "needs a non-empty 'voices' list");
    Sound s;
    s.key = key;
    s.clip.rate = rate_;
    std::vector<Voice> voices;
    // Each voice takes the next seed, so noise voices in one effect differ, while the notes and
    // echoes of one voice are copies and share its seed.
    std::uint32_t seed = Hash(key);
    int index = 0;
    for (const json& vj : def["voices"]) {
      const std::string w = where + " voice " + std::to_string(index++);
      Voice v = Base(vj, w, seed++);
      // Kept as a ratio so that every note of a run bends by the same interval: 440 to 880 Hz
      // gives 2, and a note at 220 Hz then ends at 440.
      const double bend = v.freqStart > 0 ? v.freqEnd / v.freqStart : 1.0;
      std::vector<Voice> run;
      if (vj.contains("notes")) {
        if (!vj["notes"].is_array() || vj["notes"].empty()) Fail(w, "'notes' must be a list");
        // Without step the notes follow end to end: with a length of 0.2 s they start 0, 0.2 and
        // 0.4 s after the voice's own start.
        const double step = vj.contains("step") ? Number(vj["step"], w, "step") : v.length;
        if (!(step > 0.0)) Fail(w, "'step' must be above 0");
        double at = v.start;
        for (const json& n : vj["notes"]) {
          Voice x = v;
          x.freqStart = Frequency(n, w, "notes");
          x.freqEnd = x.freqStart * bend;
          x.start = at;
          at += step;
          run.push_back(x);
        }
      } else {
        run.push_back(v);
      }
      if (vj.contains("echo")) {
        const json& e = vj["echo"];
        if (!e.is_array() || e.size() != 3) Fail(w, "'echo' must be [delay, count, decay]");
        const double delay = Number(e[0], w, "echo"), fall = Number(e[2], w, "echo");
        const int count = static_cast<int>(Number(e[1], w, "echo"));
        if (!(delay > 0) || count < 1 || count > 8 || !(fall > 0 && fall < 1))
          Fail(w, "'echo' needs delay > 0, 1..8 repeats and a decay between 0 and 1");
        // Taken before any echo is added, so only the dry notes are repeated, not the echoes. With
        // [0.1, 2, 0.5] a note at 0 s comes again at 0.1 s with half its amp and at 0.2 s with a
        // quarter.
        const std::size_t dry = run.size();
        for (int r = 1; r <= count; ++r)
          for (std::size_t i = 0; i < dry; ++i) {
            Voice x = run[i];
            x.start += delay * r;
            x.amp *= std::pow(fall, r);
            run.push_back(x);
          }
      }
      for (Voice& x : run) {
        Check(x, w);
        voices.push_back(x);
      }
    }
    double end = 0.0;
    for (const Voice& v : voices) end = std::max(end, v.start + v.length);
    if (end > 4.0) Fail(where, "an effect must end within 4 s");
    // Render rounds start and length to whole samples separately, each by up to half a sample, so
    // a voice can end a sample later than the exact time; the extra sample leaves room for that.
    s.clip.samples.assign(static_cast<std::size_t>(std::ceil(end * rate_)) + 1, 0.0f);
    for (const Voice& v : voices) Render(v, rate_, s.clip.samples, false);
    // The fade comes before Normalise so that the peak is measured on the samples as they will be
    // heard.
    FadeEnds(s.clip.samples, rate_, 0.002);
    if (!Normalise(s.clip.samples, static_cast<float>(peak_))) Fail(where, "renders silent");
    return s;
  }

  // A music loop: each track repeats its pattern to the song's length; notes that ring past the
  // end continue at the start, so the file loops seamlessly.
  Sound Music(const std::string& key, const json& def) const {
    const std::string where = "music " + key;
    if (!def.is_object()) Fail(where, "must be an object");
    const double bpm = def.contains("bpm") ? Number(def["bpm"], where, "bpm") : 0.0;
    const int bars = def.value("bars", 0), perBar = def.value("beats_per_bar", 4);
    if (!(bpm >= 40 && bpm <= 240) || bars < 1 || perBar < 1) Fail(where, "needs bpm 40..240 and bars");
    const double beat = 60.0 / bpm;
    const double songBeats = static_cast<double>(bars) * perBar;
    // At 120 bpm, 16 bars of 4 beats are 64 beats of 0.5 s, so 32 s. The buffer below gets exactly
    // this length, because wrapped notes take its end as the loop point.
    const double seconds = songBeats * beat;
    if (seconds < 30.0 || seconds > 60.0) Fail(where, "must last 30 to 60 s, not " + std::to_string(seconds));
    const double peak = def.contains("peak") ? Number(def["peak"], where, "peak") : peak_;
    if (!def.contains("tracks") || !def["tracks"].is_array() || def["tracks"].empty())
      Fail(where, "needs a 'tracks' list");
    Sound s;
    s.key = key;
    s.loop = true;
    s.clip.rate = rate_;
    s.clip.samples.assign(static_cast<std::size_t>(std::lround(seconds * rate_)), 0.0f);
    std::uint32_t seed = Hash(key);
    int ti = 0;
    for (const json& tj : def["tracks"]) {
      const std::string w = where + " track " + std::to_string(ti++);
      if (!tj.is_object() || !tj.contains("pattern") || !tj["pattern"].is_string())
        Fail(w, "needs a 'pattern' string");
      const double gate = tj.contains("gate") ? Number(tj["gate"], w, "gate") : 0.9;
      // ApplyFields refuses fields it does not know, so the track-only ones are removed from a
      // copy first.
      json voiceFields = tj;
      voiceFields.erase("pattern");
      voiceFields.erase("gate");
      voiceFields.erase("name");
      const Voice base = Base(voiceFields, w, seed++);
      const double bendRatio = base.freqStart > 0 ? base.freqEnd / base.freqStart : 1.0;
      // pattern: "C3:2 -:1 C4+E4+G4:1 x:0.5" — notes (or chords, or x for the voice's own pitch)
      // with their length in beats; "-" rests.
      struct Step { std::vector<double> freqs; double beats; };
      std::vector<Step> steps;
      double patternBeats = 0.0;
      std::istringstream in(tj["pattern"].get<std::string>());
      std::string tok;
      while (in >> tok) {
        const auto colon = tok.find(':');
        if (colon == std::string::npos) Fail(w, "pattern step '" + tok + "' needs :beats");
        Step st;
        try {
          st.beats = std::stod(tok.substr(colon + 1));
        } catch (const std::exception&) {
          Fail(w, "bad length in '" + tok + "'");
        }
        if (!(st.beats > 0)) Fail(w, "bad length in '" + tok + "'");
        const std::string notes = tok.substr(0, colon);
        // A rest keeps an empty freqs list, so it sounds nothing but still moves the time on by
        // its beats.
        if (notes != "-") {
          std::istringstream ns(notes);
          std::string one;
          while (std::getline(ns, one, '+')) {
            double hz = base.freqStart;
            if (one != "x" && !NoteFrequency(one, &hz)) Fail(w, "bad note '" + one + "'");
            st.freqs.push_back(hz);
          }
        }
        patternBeats += st.beats;
        steps.push_back(st);
      }
      if (steps.empty()) Fail(w, "empty pattern");
      // The pattern must fit a whole number of times, or the loop would cut it short: 16 beats go
      // into 64, 6 beats do not. The tolerance absorbs rounding in summed lengths such as 0.1.
      const double repeats = songBeats / patternBeats;
      if (std::abs(repeats - std::round(repeats)) > 1e-6)
        Fail(w, "pattern of " + std::to_string(patternBeats) + " beats does not divide the song");
      // Only a len written on the track itself fixes the note length; with one from the instrument
      // alone, the length still follows the pattern.
      const double len = tj.contains("len") ? base.length : -1.0;
      double at = 0.0;
      for (long r = 0; r < std::lround(repeats); ++r)
        for (const Step& st : steps) {
          for (double hz : st.freqs) {
            Voice v = base;
            v.start = at * beat;
            // The release is added after the gated time, because Envelope::Level takes it from the
            // end of the voice. One beat at 120 bpm with gate 0.9 and release 0.05 gives 0.5 × 0.9
            // + 0.05 = 0.5 s.
            v.length = len > 0 ? len : st.beats * beat * gate + base.env.release;
            v.freqStart = hz;
            v.freqEnd = hz * bendRatio;
            Check(v, w);
            Render(v, rate_, s.clip.samples, true);
          }
          at += st.beats;
        }
    }
    // FadeEnds is not used here: faded ends would leave a dip each time the loop comes round.
    if (!Normalise(s.clip.samples, static_cast<float>(peak))) Fail(where, "renders silent");
    return s;
  }

 private:
  const json& root_;
  int rate_ = 44100;
  double peak_ = 0.89;
};

bool SafeKey(const std::string& key) {
  if (key.empty() || key.size() > 64) return false;
  for (unsigned char c : key)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

}  // namespace

// Works in MIDI numbers, where A4 is 69. Eb3 is E = 4 less 1 for the flat, so (3 + 1) × 12 + 3 =
// 51, or 18 semitones below A4, about 155.6 Hz. hz is written only on success.
bool NoteFrequency(const std::string& name, double* hz) {
  // letter A-G, an optional # or b, then an octave -1..9
  std::size_t i = 0;
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return false;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  int semis = base[name[i++] - 'A'];
  // An accidental may step outside 0..11, and the sum below carries it into the neighbouring
  // octave: Cb4 comes to 59, the same as B3.
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semis += name[i++] == '#' ? 1 : -1;
  bool negative = false;
  if (i < name.size() && name[i] == '-') {
    negative = true;
    ++i;
  }
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
  const int octave = negative ? -(name[i] - '0') : name[i] - '0';
  const int midi = (octave + 1) * 12 + semis;
  *hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

bool RenderDefinitions(const std::string& jsonText, std::map<std::string, Sound>* out,
                       std::string* error) {
  try {
    const json root = json::parse(jsonText);
    Reader reader(root);
    std::map<std::string, Sound> sounds;
    for (const char* group : {"effects", "music"}) {
      if (!root.contains(group)) continue;
      if (!root[group].is_object()) Fail(group, "must be an object of named sounds");
      for (auto it = root[group].begin(); it != root[group].end(); ++it) {
        // The key becomes a file name: only plain names, so a definition cannot write elsewhere.
        if (!SafeKey(it.key())) Fail(group, "sound key '" + it.key() + "' must be letters, digits or _");
        // A parsed object holds each key once, so this catches a key used in both effects and
        // music, where one sound would replace the other.
        if (sounds.count(it.key())) Fail(group, "sound key '" + it.key() + "' defined twice");
        sounds[it.key()] = std::string(group) == "effects" ? reader.Effect(it.key(), it.value())
                                                           : reader.Music(it.key(), it.value());
      }
    }
    if (sounds.empty()) Fail("definitions", "no sounds defined");
    *out = std::move(sounds);
    return true;
  } catch (const json::exception& e) {
    if (error) *error = std::string("bad JSON: ") + e.what();
  } catch (const DefError& e) {
    if (error) *error = e.what();
  }
  return false;
}

}  // namespace synth
