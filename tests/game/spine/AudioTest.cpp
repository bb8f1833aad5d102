// The audio manager on the real scene: effect volumes, unknown keys, the music and its volume.
#include <gtest/gtest.h>

#include "game/audio/AudioManager.h"
#include "game/spine/SpineTestUtil.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// The expected volume is the product of the other two: 0.5 * 0.5 gives 0.25.
struct VolumeCase {
    float sfxVolume;
    float callVolume;
    float played;
};

class EffectVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(EffectVolume, PlaysAtTheEffectFactorTimesTheCallVolume) {
    const VolumeCase c = GetParam();
    MyInfo info = SettledRecord();
    info.sfxVolume = c.sfxVolume;
    HarnessOptions o;
    // The lambda holds the record by reference, so the record is declared before the harness and
    // outlives it.
    o.prepare = [&](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    Harness h(o);
    h.RunFrames(1);
    // Sounds made during the start are dropped, so exactly one entry remains to be checked.
    h.ClearSounds();
    AudioManager::Instance->PlaySound("Button", c.callVolume);
    // This also holds for the case with effect volume 0: the sound is still handed on, at volume
    // 0, and not left out.
    ASSERT_EQ(h.Sounds().size(), 1u);
    EXPECT_EQ(h.Sounds()[0].name, "Button");
    EXPECT_FLOAT_EQ(h.Sounds()[0].volume, c.played);
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectVolume,
                         ::testing::Values(VolumeCase{1, 1, 1}, VolumeCase{0.5f, 1, 0.5f},
                                           VolumeCase{0.5f, 0.5f, 0.25f}, VolumeCase{0, 1, 0}));

TEST(Audio, EveryKeyOfTheTableIsPlayableAndAnUnknownOneIsSilent) {
    Harness h;
    h.RunFrames(1);
    h.ClearSounds();
    for (auto& key : AudioManager::SoundKeys()) AudioManager::Instance->PlaySound(key, 1);
    // Comparing the counts catches a key in the table that plays nothing.
    EXPECT_EQ(h.Sounds().size(), AudioManager::SoundKeys().size());
    h.ClearSounds();
    // The log is emptied as well, because an unknown key must leave neither a sound nor a log
    // line.
    h.platform().ClearLog();
    AudioManager::Instance->PlaySound("NoSuchSound", 1);
    EXPECT_TRUE(h.Sounds().empty());
    EXPECT_TRUE(h.LogLines().empty());
}

// The volume comes from the saved record, so 0.3 has to be in force after the first frame without
// a call to the setter. Setting the music to 0 must not touch the effect factor, which the "Union"
// sound then shows.
TEST(Audio, MusicStartsWithTheSceneAtTheRecordVolumeAndFollowsTheMusicVolumeOnly) {
    MyInfo info = SettledRecord();
    info.bgmVolume = 0.3f;
    HarnessOptions o;
    o.prepare = [&](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    Harness h(o);
    h.RunFrames(1);
    ASSERT_TRUE(h.platform().CurrentMusic().has_value());
    EXPECT_EQ(h.platform().CurrentMusic()->name, AudioManager::kMusicName);
    EXPECT_TRUE(h.platform().CurrentMusic()->loop);
    EXPECT_FLOAT_EQ(h.platform().MusicVolume(), 0.3f);
    // Music at 0 leaves the effects playing.
    AudioManager::Instance->SetVolumeBGM(0);
    EXPECT_FLOAT_EQ(h.platform().MusicVolume(), 0);
    h.ClearSounds();
    AudioManager::Instance->PlaySound("Union", 1);
    ASSERT_EQ(h.Sounds().size(), 1u);
    EXPECT_GT(h.Sounds()[0].volume, 0);
}

}  // namespace
}  // namespace purr
