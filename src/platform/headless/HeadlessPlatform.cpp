// The headless backend: injected input, fixed frames and records of what the game did.
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <system_error>

#include "engine/Input.h"
#include "engine/Scene.h"

namespace eng {

// Collects injected input and app events, hands them over in one batch at each poll, and records
// sounds, music, opened links and log lines for later questions. PollEvents advances the frame
// counter that stamps sounds and log lines, so anything recorded before the first poll carries
// frame 0. The log sink added at construction captures this object, which is why the destructor
// has to remove it.
HeadlessPlatform::HeadlessPlatform(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
  // A failure to create the folder ends up in ec and is ignored, so construction still succeeds.
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  logSink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
    if (keepRecords_) logLines_.push_back({level, line, frame_});
  });
}

HeadlessPlatform::~HeadlessPlatform() { Log::RemoveSink(logSink_); }

// Switching off also drops the sounds and log lines kept so far; music and opened links do not
// depend on this flag.
void HeadlessPlatform::SetKeepRecords(bool keep) {
  keepRecords_ = keep;
  if (keep) return;
  sounds_.clear();
  logLines_.clear();
}

void HeadlessPlatform::PollEvents(Input& input, AppEvents& events) {
  // Counted before the input is delivered, so a sound played in answer to it carries the new
  // frame's number.
  ++frame_;
  for (auto& e : pending_) {
    switch (e.kind) {
      case PendingEvent::Press: input.QueuePress(e.id, e.pos); break;
      case PendingEvent::Move: input.QueueMove(e.id, e.pos); break;
      case PendingEvent::Release: input.QueueRelease(e.id, e.pos); break;
      case PendingEvent::Cancel: input.QueueCancel(e.id); break;
      case PendingEvent::Back: input.QueueBackKey(); break;
    }
  }
  pending_.clear();
  events.changes = std::move(pendingChanges_);
  // A moved-from vector has unspecified contents, so it is emptied before the next batch.
  pendingChanges_.clear();
  events.quitRequested = quit_;
  // A quit request is delivered by one poll only.
  quit_ = false;
}

void HeadlessPlatform::Render(const Scene& scene) {
  if (keepDrawList_) lastDraw_ = BuildDrawList(scene);
}

bool HeadlessPlatform::SaveScreenshot(const std::filesystem::path&) {
  // Nothing is rasterised without a window; screenshots come from the SDL backend under Xvfb.
  return false;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
  if (!IsSafeExternalUrl(url)) {
    Log::Error("Refused to open a link that is not http(s): " + url);
    return false;
  }
  openedUrls_.push_back(url);
  return true;
}

bool HeadlessPlatform::HasClip(const std::string& name) const { return !limitClips_ || clipNames_.count(name) > 0; }

void HeadlessPlatform::PlayClip(const std::string& name, float volume) {
  if (!HasClip(name) || !keepRecords_) return;
  // The recorded volume is the clamped one: 1.5 is kept as 1.
  sounds_.push_back({name, std::clamp(volume, 0.0f, 1.0f), frame_});
}

void HeadlessPlatform::PlayMusic(const std::string& name, bool loop) {
  // An unknown name leaves the music that was set before in place.
  if (!HasClip(name)) return;
  music_ = Music{name, loop};
}

void HeadlessPlatform::Press(int id, Vec2 p) { pending_.push_back({PendingEvent::Press, id, p}); }
void HeadlessPlatform::Move(int id, Vec2 p) { pending_.push_back({PendingEvent::Move, id, p}); }
void HeadlessPlatform::Release(int id, Vec2 p) { pending_.push_back({PendingEvent::Release, id, p}); }
void HeadlessPlatform::Cancel(int id) { pending_.push_back({PendingEvent::Cancel, id, {}}); }
void HeadlessPlatform::BackKey() { pending_.push_back({PendingEvent::Back, 0, {}}); }
void HeadlessPlatform::SetPaused(bool paused) {
  pendingChanges_.push_back(paused ? AppEvents::Kind::Pause : AppEvents::Kind::Resume);
}
void HeadlessPlatform::SetFocus(bool focused) {
  pendingChanges_.push_back(focused ? AppEvents::Kind::FocusGained : AppEvents::Kind::FocusLost);
}

int HeadlessPlatform::CountSound(const std::string& name) const {
  return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(), [&](const PlayedSound& s) { return s.name == name; }));
}

bool HeadlessPlatform::HasLogLine(const std::string& text) const {
  // The whole line must match; a part of it does not count.
  return std::any_of(logLines_.begin(), logLines_.end(), [&](const LoggedLine& l) { return l.text == text; });
}

}  // namespace eng
