// A platform that hands every call to another one but reports each frame as 1/60 s long, so game
// time advances by the same step whatever the frame took: runs repeat frame for frame (screenshots
// that can be compared, timings of the same work).
#pragma once

#include "engine/Platform.h"

class FixedStepPlatform : public eng::Platform {
  public:
    explicit FixedStepPlatform(eng::Platform& inner, double step = 1.0 / 60.0) : inner_(inner), step_(step) {}

    void PollEvents(eng::Input& input, eng::AppEvents& events) override { inner_.PollEvents(input, events); }
    // The inner platform still paces the frame (and records how long it really took).
    double FrameDelta() override {
        inner_.FrameDelta();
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
    double step_;
};
