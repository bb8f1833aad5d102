// The app-events service: the activation is logged once the library is initialised, and the game
// stands still while the library's own screen hides it.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "game/ads/FbManager.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// A library that finishes initialising only when the test says so.
struct SlowAppEvents : ads::AppEventsClient {
    bool initialized = false;
    int activations = 0;
    std::function<void()> onInit;
    std::function<void(bool)> onHide;
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> init, std::function<void(bool)> hide) override {
        onInit = std::move(init);
        onHide = std::move(hide);
    }
    void ActivateApp() override { ++activations; }
};

TEST(AppEvents, TheActivationIsLoggedOnceTheLibraryIsReady) {
    auto events = std::make_shared<SlowAppEvents>();
    HarnessOptions o;
    o.services.appEvents = events;
    Harness h(o);
    h.RunFrames(2);
    EXPECT_EQ(events->activations, 0);
    ASSERT_TRUE(events->onInit);
    events->onInit();  // finished, but not initialised: nothing
    EXPECT_EQ(events->activations, 0);
    events->initialized = true;
    events->onInit();
    EXPECT_EQ(events->activations, 1);
    events->onHide(false);
    EXPECT_FLOAT_EQ(h.scene().clock().timeScale, 0);
    events->onHide(true);
    EXPECT_FLOAT_EQ(h.scene().clock().timeScale, 1);
}

TEST(AppEvents, WithoutTheLibraryTheLocalStandInCountsTheActivation) {
    Harness h;
    h.RunFrames(1);
    auto* fb = dynamic_cast<FbManager*>(h.scene().FindObject("FbManager"));
    ASSERT_TRUE(fb);
    auto* local = dynamic_cast<LocalAppEvents*>(fb->client());
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->IsInitialized());
    EXPECT_EQ(local->activations, 1);
}

}  // namespace
}  // namespace purr
