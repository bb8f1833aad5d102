// The headless backend: fixed 1/60 s frames, no window; records sounds, music, links and log lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace eng {

struct PlayedSound {
  std::string name;
  float volume = 1;
  uint64_t frame = 0;   // the frame it was played in (1 = the first frame)
};

struct LoggedLine {
  LogLevel level = LogLevel::Info;
  std::string text;
  uint64_t frame = 0;
};

// Runs as fast as the machine allows: every frame lasts exactly 1/60 s of real time. Input and app
// events given to it are handed over at the next PollEvents. Render draws nothing; with
// SetKeepDrawList(true) it keeps the draw list of the last frame for tests (off by default, since
// building it costs more than the rest of a headless frame). There are no pixels, so SaveScreenshot
// fails.
class HeadlessPlatform : public Platform, public AudioOut {
 public:
  // `dataDir` is created if missing.
  explicit HeadlessPlatform(std::filesystem::path dataDir);
  ~HeadlessPlatform() override;

  // ---- Platform
  void PollEvents(Input& input, AppEvents& events) override;
  double FrameDelta() override { return frameDelta_; }
  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  void Render(const Scene& scene) override;
  bool SaveScreenshot(const std::filesystem::path& file) override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  SafeArea GetSafeArea() const override { return safeArea_; }
  std::filesystem::path DataDir() const override { return dataDir_; }
  std::vector<std::string> PreferredLocales() const override { return locales_; }
  bool OpenURL(const std::string& url) override;
  AudioOut& Audio() override { return *this; }

  // ---- AudioOut
  // Every clip name counts as present unless SetClipNames limited them.
  bool HasClip(const std::string& name) const override;
  void PlayClip(const std::string& name, float volume) override;
  void PlayMusic(const std::string& name, bool loop) override;
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  void StopMusic() override { music_.reset(); }

  // ---- set-up for tests
  void SetScreenSize(int width, int height) { width_ = width; height_ = height; }
  void SetSafeArea(SafeArea area) { safeArea_ = area; }
  void SetLocales(std::vector<std::string> locales) { locales_ = std::move(locales); }
  void SetClipNames(std::set<std::string> names) { clipNames_ = std::move(names); limitClips_ = true; }
  void SetKeepDrawList(bool keep) { keepDrawList_ = keep; if (!keep) lastDraw_.clear(); }
  // Off, no sounds or log lines are recorded (a long run without a test reading them, such as the
  // shipped program's headless mode or a benchmark, would otherwise grow them without end).
  void SetKeepRecords(bool keep);
  // Real seconds per frame (1/60 by default).
  void SetFrameDelta(double seconds) { frameDelta_ = seconds; }
  int TargetFrameRate() const { return targetFrameRate_; }

  // ---- injected input and app events (delivered at the next poll)
  void Press(int id, Vec2 screenPos);
  void Move(int id, Vec2 screenPos);
  void Release(int id, Vec2 screenPos);
  void Cancel(int id);
  void BackKey();
  void RequestQuit() { quit_ = true; }
  void SetPaused(bool paused);
  void SetFocus(bool focused);

  // ---- records
  const std::vector<PlayedSound>& Sounds() const { return sounds_; }
  // Sounds named `name` played so far.
  int CountSound(const std::string& name) const;
  void ClearSounds() { sounds_.clear(); }
  const std::vector<LoggedLine>& LogLines() const { return logLines_; }
  bool HasLogLine(const std::string& text) const;
  void ClearLog() { logLines_.clear(); }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  struct Music { std::string name; bool loop = false; };
  const std::optional<Music>& CurrentMusic() const { return music_; }
  float MusicVolume() const { return musicVolume_; }
  // The draw list of the last Render (empty unless SetKeepDrawList(true)).
  const std::vector<DrawItem>& LastDrawList() const { return lastDraw_; }
  uint64_t Frame() const { return frame_; }

 private:
  struct PendingEvent {
    enum Kind { Press, Move, Release, Cancel, Back } kind;
    int id;
    Vec2 pos;
  };
  std::filesystem::path dataDir_;
  int width_ = 1280, height_ = 720;
  SafeArea safeArea_{};
  std::vector<std::string> locales_{"en_US", "en"};
  double frameDelta_ = 1.0 / 60.0;
  int targetFrameRate_ = 60;
  std::set<std::string> clipNames_;
  bool limitClips_ = false;
  std::vector<PendingEvent> pending_;
  std::vector<AppEvents::Kind> pendingChanges_;
  bool quit_ = false;
  uint64_t frame_ = 0;
  std::vector<PlayedSound> sounds_;
  std::vector<LoggedLine> logLines_;
  std::vector<std::string> openedUrls_;
  std::optional<Music> music_;
  float musicVolume_ = 1;
  std::vector<DrawItem> lastDraw_;
  bool keepDrawList_ = false;
  int logSink_ = -1;
  bool keepRecords_ = true;
};

}  // namespace eng
