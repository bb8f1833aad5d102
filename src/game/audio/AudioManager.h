// AudioManager: every sound effect by its key on one shared player, and the background music.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace eng {
class AudioOut;
}

class AudioManager : public eng::Object {
  public:
    static AudioManager* Instance;

    // The sound keys the game plays (a clip's key is its asset name).
    static const std::vector<std::string>& SoundKeys();
    // The music track's name.
    static constexpr const char* kMusicName = "BGM";

    float masterVolumeSFX = 1;            // effect volume factor
    float masterVolumeBGM = 1;            // music volume
    std::vector<std::string> audioClip;   // the effect clips of the scene, by name
    std::set<std::string> audioClipsDic;  // the clips that can be played, by name
    eng::AudioOut* sfxPlayer = nullptr;   // all effects
    eng::AudioOut* bgmPlayer = nullptr;   // the music

    // Plays clip `a_name` once at masterVolumeSFX × a_volume; overlapping calls overlap. A name without
    // a clip plays nothing and reports nothing.
    void PlaySound(const std::string& a_name, float a_volume = 1);
    void SetVolumeBGM(float a_volume);

    void Awake() override;  // becomes Instance (a second manager removes itself) and gathers the clips
    void Start() override;  // the record's volumes, then the music starts
    void OnDestroy() override;
};
