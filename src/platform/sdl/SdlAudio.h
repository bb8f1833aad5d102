// Sound effects and music through SDL_mixer, running silent when the machine has no sound device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Platform.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

class SdlAudio : public eng::AudioOut {
  public:
    using ErrorSink = std::function<void(const std::string&)>;

    // Finds `<root>/sound/<Key>.wav` effects and `<Name>.ogg|.wav` music under the roots (an earlier
    // root wins for a key) and opens the sound device; no effect is decoded yet (see LoadNextClip).
    // A device that cannot be opened costs one line on `onError` and leaves the game silent; it
    // never fails the start.
    SdlAudio(const std::vector<std::filesystem::path>& roots, ErrorSink onError);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether an effect file exists for the key, also when running silent.
    bool HasClip(const std::string& name) const override;
    // Plays the effect once on a free channel (the oldest one when all are busy) at volume 0..1,
    // decoding it first if LoadNextClip has not come to it yet. An unknown key, volume 0 or a
    // silent device plays nothing; a file that cannot be decoded costs one line on `onError` and
    // stays silent.
    void PlayClip(const std::string& name, float volume) override;
    // Starts the named music (already playing: left alone), looping forever when `loop` is set.
    void PlayMusic(const std::string& name, bool loop) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    // Decodes one more effect of at most kPreloadBytes (smallest first), so that a first play finds
    // it ready; called once a frame is shown. False once none is left (or the device is silent).
    bool LoadNextClip();

    bool DeviceOpen() const { return open_; }
    float MusicVolume() const { return musicVolume_; }
    const std::string& CurrentMusic() const { return currentMusic_; }

    static constexpr int kChannels = 32;
    // Effects last up to 4 s; a larger file is a song and is decoded only if played as an effect.
    // The limit is on the uncompressed size: an Ogg Vorbis file counts kOggRatio times its bytes.
    static constexpr std::uintmax_t kPreloadBytes = 1u << 20;
    static constexpr std::uintmax_t kOggRatio = 8;

  private:
    void Scan(const std::vector<std::filesystem::path>& roots);
    bool OpenDevice();
    // The decoded effect (decoding it now if need be); nullptr for an unknown or unreadable file.
    Mix_Chunk* Chunk(const std::string& key);

    ErrorSink onError_;
    bool subsystem_ = false;
    bool open_ = false;
    std::unordered_map<std::string, std::filesystem::path> clipFiles_;
    std::unordered_map<std::string, std::filesystem::path> musicFiles_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be decoded
    std::vector<std::string> toLoad_;                     // effects still to decode, next at the back
    std::unordered_map<std::string, Mix_Music*> music_;
    std::string currentMusic_;
    float musicVolume_ = 1.0f;
};

// Whether there is any sound output to try: SDL_AUDIODRIVER set, a sound card under /dev/snd, or
// a PulseAudio / PipeWire server. Probing without any of them only makes ALSA print a page of noise.
bool SoundOutputLikely();

}  // namespace sdl
