// purr_synth: renders the sound definitions to one WAV file per sound key.
#include <fstream>
#include <iostream>
#include <sstream>

#include "Definitions.h"

// Reads the definitions file, has RenderDefinitions render every sound in memory, then writes each
// clip to the output folder under its key. A bad definition therefore stops the run before any
// file is written, while a failed write leaves the earlier files in place. Wrong usage returns 2,
// other reported failures 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: purr_synth <definitions.json> <output folder>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "purr_synth: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, synth::Sound> sounds;
  std::string error;
  if (!synth::RenderDefinitions(text.str(), &sounds, &error)) {
    std::cerr << "purr_synth: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  for (const auto& [key, sound] : sounds) {
    const std::string path = std::string(argv[2]) + "/" + key + ".wav";
    if (!synth::WriteWav(path, sound.clip, &error)) {
      std::cerr << "purr_synth: " << error << "\n";
      return 1;
    }
  }
  std::cout << "purr_synth: " << sounds.size() << " sounds written to " << argv[2] << "\n";
  return 0;
}
