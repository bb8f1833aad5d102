// A platform that hands every call to another one but reports each frame as 1/60 s long, so game
// time advances by the same step whatever the frame took: runs repeat frame for frame (screenshots
// that can be compared, timings of the same work). With a stepped wall clock, the wall clock moves by
// the same step too, so what counts down in wall-clock seconds (boosts, cool-downs) shows the same
// figures however slowly the machine drew the frames.
#pragma once

#include <cmath>

#include "engine/Platform.h"
#include "engine/WallClock.h"

// A wall clock that starts at a given moment and moves only when told: by the frames of a fixed-step run.
class SteppedWallClock : public eng::WallClock {
  public:
    explicit SteppedWallClock(eng::DateTime start) : start_(start), clock_(start) {}
    eng::DateTime Now() const override { return clock_.Now(); }
    // Moves the clock by `seconds`, kept as a sum so that 1/60 s steps never drift.
    void Advance(double seconds) {
        elapsed_ += seconds;
        clock_.Set(start_);
        clock_.AdvanceMilliseconds(static_cast<int64_t>(std::llround(elapsed_ * 1000.0)));
    }

  private:
    eng::DateTime start_;
    eng::FakeWallClock clock_;
    double elapsed_ = 0;
};

class FixedStepPlatform : public eng::Platform {
  public:
    explicit FixedStepPlatform(eng::Platform& inner, SteppedWallClock* clock = nullptr, double step = 1.0 / 60.0)
        : inner_(inner), clock_(clock), step_(step) {}

    void PollEvents(eng::Input& input, eng::AppEvents& events) override { inner_.PollEvents(input, events); }
    // The inner platform still paces the frame (and records how long it really took).
    double FrameDelta() override {
        inner_.FrameDelta();
        if (clock_) clock_->Advance(step_);
        return step_;
    }
    void SetTargetFrameRate(int fps) override { inner_.SetTargetFrameRate(fps); }
    void Render(const eng::Scene& scene) override { inner_.Render(scene); }
    bool SaveScreenshot(const std::filesystem::path& file) override { return inner_.SaveScreenshot(file); }
    int ScreenWidth() const override { return inner_.ScreenWidth(); }
    int ScreenHeight() const override { return inner_.ScreenHeight(); }
    eng::SafeArea GetSafeArea() const override { return inner_.GetSafeArea(); }
    std::filesystem::path DataDir() const override { return inner_.DataDir(); }
    std::vector<std::string> PreferredLocales() const override { return inner_.PreferredLocales(); }
    bool OpenURL(const std::string& url) override { return inner_.OpenURL(url); }
    eng::AudioOut& Audio() override { return inner_.Audio(); }

  private:
    eng::Platform& inner_;
    SteppedWallClock* clock_;
    double step_;
};
