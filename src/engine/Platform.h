// The interfaces a backend implements: audio output and the platform (events, drawing, system).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Camera.h"

namespace eng {

class Input;
class Scene;

// Sound effects by name, overlapping, each with its own volume; one music track.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual bool HasClip(const std::string& name) const = 0;
  virtual void PlayClip(const std::string& name, float volume) = 0;  // volume 0..1
  virtual void PlayMusic(const std::string& name, bool loop) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void StopMusic() = 0;
};

// What happened to the app since the last poll, in order.
struct AppEvents {
  bool quitRequested = false;
  enum class Kind { Pause, Resume, FocusLost, FocusGained };
  std::vector<Kind> changes;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Gathers input (queued into `input`) and app events since the last call. Called once per frame.
  virtual void PollEvents(Input& input, AppEvents& events) = 0;
  // Real seconds this frame lasted (a fixed 1/60 on the headless backend); may wait to keep the
  // target frame rate.
  virtual double FrameDelta() = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  virtual void Render(const Scene& scene) = 0;
  // Writes the last rendered frame as a PNG; false when it could not.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual SafeArea GetSafeArea() const = 0;
  // The app's persistent data folder (exists).
  virtual std::filesystem::path DataDir() const = 0;
  // System languages, most preferred first, like "ko_KR", "ko", "en".
  virtual std::vector<std::string> PreferredLocales() const = 0;
  // Opens an external link; refuses anything but https links (see IsSafeExternalUrl).
  virtual bool OpenURL(const std::string& url) = 0;
  virtual AudioOut& Audio() = 0;
};

// Whether `url` is a plain https:// link without control characters or spaces, the only
// kind a backend hands to the system's opener.
bool IsSafeExternalUrl(const std::string& url);

}  // namespace eng
