// Reading sound definitions (JSON) into clips: one-shot effects and looping music.
#pragma once

#include <map>
#include <string>

#include "Synth.h"

namespace synth {

struct Sound {
  std::string key;  // also the file name, <key>.wav
  Clip clip;
  bool loop = false;
};

// Parses the definitions text and renders every effect and music track it names. On any error
// returns false with a message naming the sound and the field; nothing is rendered half.
bool RenderDefinitions(const std::string& jsonText, std::map<std::string, Sound>* out,
                       std::string* error);

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; false if it is not one.
bool NoteFrequency(const std::string& name, double* hz);

}  // namespace synth
