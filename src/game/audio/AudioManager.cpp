// The audio manager: effects by key and the music.
#include "game/audio/AudioManager.h"

#include "engine/Context.h"
#include "engine/Math.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "game/core/GameManager.h"

// Plays sound effects by key and one music track through the engine's audio output. Awake claims
// Instance and collects the names that have a clip, Start applies the saved volumes and starts the
// music, and PlaySound then checks each request against the collected set. A missing audio output
// is tolerated throughout.
AudioManager* AudioManager::Instance = nullptr;

const std::vector<std::string>& AudioManager::SoundKeys() {
    static const std::vector<std::string> kKeys = {
        "Button",  "MakeCat",   "SetSlot",    "CatReturn",   "Union",     "ReCycle",    "Attack",
        "Fire",    "Poison",    "Ice",        "Wind",        "Electric",  "Dark",       "Fire2",
        "Poison2", "Ice2",      "Wind2",      "Electric2",   "Dark2",     "StageClear", "StageFail",
        "BoxOpen", "GetLegend", "ItemResult", "CardLevelUp", "ShopValue", "UFO",
    };
    return kKeys;
}

void AudioManager::Awake() {
    if (Instance && Instance != this) {
        GetScene().Destroy(this);  // the first manager stays
        return;
    }
    Instance = this;
    sfxPlayer = GetScene().ctx().audio;
    bgmPlayer = sfxPlayer;
    // A list already filled in is kept; the built-in keys are only the fallback.
    if (audioClip.empty()) audioClip = SoundKeys();
    audioClipsDic.clear();
    for (auto& name : audioClip)
        if (sfxPlayer && sfxPlayer->HasClip(name)) audioClipsDic.insert(name);
}

void AudioManager::Start() {
    // A duplicate rejected in Awake must not set the volumes or start the music again.
    if (Instance != this) return;
    if (auto* gm = GameManager::Instance) {
        SetVolumeBGM(gm->myInfo.bgmVolume);
        masterVolumeSFX = gm->myInfo.sfxVolume;
    }
    if (bgmPlayer) bgmPlayer->PlayMusic(kMusicName, true);
}

void AudioManager::OnDestroy() {
    // Destroying a duplicate must leave the first manager's music and Instance alone.
    if (Instance == this) {
        if (bgmPlayer) bgmPlayer->StopMusic();
        Instance = nullptr;
    }
}

void AudioManager::PlaySound(const std::string& a_name, float a_volume) {
    if (!sfxPlayer || !audioClipsDic.count(a_name)) return;
    // The product is capped, not the factors: 0.5 * 1 plays at 0.5, while 1 * 1.5 plays at 1.
    sfxPlayer->PlayClip(a_name, eng::Clamp01(masterVolumeSFX * a_volume));
}

void AudioManager::SetVolumeBGM(float a_volume) {
    masterVolumeBGM = a_volume;
    if (bgmPlayer) bgmPlayer->SetMusicVolume(eng::Clamp01(a_volume));
}
