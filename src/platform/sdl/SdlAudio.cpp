// SDL_mixer effects (32 channels, volume per shot) and looping music; silent fallback without a device.
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace sdl {

namespace {

std::string LowerExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

int ToMixVolume(float v) {
    if (!(v > 0.0f)) return 0;  // also catches NaN
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

bool SoundOutputLikely() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's audio context, which the browser lets play from the first tap
#endif
    if (EnvSet("SDL_AUDIODRIVER") || EnvSet("PULSE_SERVER")) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return false;
}

SdlAudio::SdlAudio(const std::vector<std::filesystem::path>& roots, ErrorSink onError)
    : onError_(std::move(onError)) {
    Scan(roots);
    open_ = OpenDevice();
    if (!open_) return;
    // Effects are decoded behind the first frames, the smallest (the taps' clicks) first; a file
    // as long as a song is left to its first play.
    std::vector<std::pair<std::uintmax_t, std::string>> bySize;
    for (const auto& [key, file] : clipFiles_) {
        std::error_code ec;
        auto bytes = std::filesystem::file_size(file, ec);
        if (ec) continue;
        if (LowerExtension(file) == ".ogg") bytes = bytes > kPreloadBytes ? bytes : bytes * kOggRatio;
        if (bytes <= kPreloadBytes) bySize.emplace_back(bytes, key);
    }
    std::sort(bySize.begin(), bySize.end(), std::greater<>());
    for (auto& [bytes, key] : bySize) toLoad_.push_back(std::move(key));
}

Mix_Chunk* SdlAudio::Chunk(const std::string& key) {
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    auto file = clipFiles_.find(key);
    if (file == clipFiles_.end()) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(file->second.string().c_str());
    if (!c && onError_) onError_("Cannot load sound " + file->second.string() + ": " + Mix_GetError());
    chunks_.emplace(key, c);  // a file that cannot be read stays silent, reported once
    return c;
}

bool SdlAudio::LoadNextClip() {
    while (open_ && !toLoad_.empty()) {
        std::string key = std::move(toLoad_.back());
        toLoad_.pop_back();
        if (chunks_.count(key)) continue;  // played, and so loaded, already
        Chunk(key);
        return true;
    }
    return false;
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [k, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        for (auto& [k, m] : music_) Mix_FreeMusic(m);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Scan(const std::vector<std::filesystem::path>& roots) {
    for (const auto& root : roots) {
        std::error_code ec;
        auto dir = root / "sound";
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            const auto& p = entry.path();
            const std::string ext = LowerExtension(p);
            if (ext != ".ogg" && ext != ".wav") continue;
            // An earlier root keeps its file; within the first root that has the name, .ogg is
            // preferred over .wav (the browser build ships Ogg Vorbis only, the desktop WAV).
            for (auto* files : {&clipFiles_, &musicFiles_}) {
                auto [it, added] = files->emplace(p.stem().string(), p);
                if (!added && ext == ".ogg" && it->second.parent_path() == p.parent_path()) it->second = p;
            }
        }
    }
}

bool SdlAudio::OpenDevice() {
    if (!SoundOutputLikely()) {
        if (onError_) onError_("No sound device found: the game runs without sound.");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (onError_) onError_(std::string("No sound device: ") + SDL_GetError());
        return false;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (onError_) onError_(std::string("No sound device: ") + Mix_GetError());
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    return true;
}

bool SdlAudio::HasClip(const std::string& name) const {
    return clipFiles_.count(name) != 0;
}

void SdlAudio::PlayClip(const std::string& name, float volume) {
    if (!open_) return;
    int vol = ToMixVolume(volume);
    if (vol == 0) return;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // Effects overlap freely; with every channel busy the oldest one gives way.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    // The volume is set before the channel starts, so no buffer is mixed at the previous volume.
    Mix_Volume(channel, vol);
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::PlayMusic(const std::string& name, bool loop) {
    if (!open_) return;
    if (name == currentMusic_ && Mix_PlayingMusic()) return;
    auto file = musicFiles_.find(name);
    if (file == musicFiles_.end()) return;
    Mix_Music* m = nullptr;
    if (auto it = music_.find(name); it != music_.end()) {
        m = it->second;
    } else {
        m = Mix_LoadMUS(file->second.string().c_str());
        if (!m) {
            if (onError_) onError_("Cannot load music " + file->second.string() + ": " + Mix_GetError());
            return;
        }
        music_.emplace(name, m);
    }
    Mix_VolumeMusic(ToMixVolume(musicVolume_));
    if (Mix_PlayMusic(m, loop ? -1 : 1) == 0) currentMusic_ = name;
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(ToMixVolume(musicVolume_));
}

void SdlAudio::StopMusic() {
    if (open_) Mix_HaltMusic();
    currentMusic_.clear();
}

}  // namespace sdl
