// Effects and music through SDL_mixer, checked on what the disk sound driver wrote, and the
// silent start of a machine without a sound device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/SdlAudio.h"
#include "EnvVar.h"

namespace sdl {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit square wave of `seconds` at the given amplitude.
void WriteWav(const fs::path& file, double seconds, int amplitude) {
    const int rate = 44100;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>((i / 50) % 2 ? amplitude : -amplitude);
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    const std::uint32_t bytes = frames * 2;
    o.write("RIFF", 4);
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, 1);  // mono
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    o.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("purr_sdl_audio_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "sound");
        WriteWav(dir / "assets" / "sound" / "Beep.wav", 0.3, kAmplitude);
        WriteWav(dir / "assets" / "sound" / "BGM.wav", 0.3, kAmplitude);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `play` on a device that writes its mix to a file for about half a second, then returns
    // the left-channel samples written (the mixer's default 16-bit stereo).
    // Error lines go to `errorsOut` when given, else there must be none.
    std::vector<std::int16_t> Record(const std::function<void(SdlAudio&)>& play,
                                     std::vector<fs::path> roots = {},
                                     std::vector<std::string>* errorsOut = nullptr) {
        if (roots.empty()) roots = {dir / "assets"};
        const auto out = dir / "out.raw";
        EnvVar driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", out.string().c_str());
        {
            std::vector<std::string> errors;
            SdlAudio audio(roots, [&](const std::string& e) { errors.push_back(e); });
            EXPECT_TRUE(audio.DeviceOpen());
            play(audio);
            SDL_Delay(600);
            if (errorsOut)
                *errorsOut = errors;
            else
                EXPECT_TRUE(errors.empty()) << errors.front();
        }
        std::ifstream in(out, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            std::int16_t s;
            std::memcpy(&s, &bytes[i], 2);
            left.push_back(s);
        }
        return left;
    }
    static int Peak(const std::vector<std::int16_t>& s) {
        int peak = 0;
        for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }

    static constexpr int kAmplitude = 16000;
    fs::path dir;
};

TEST_F(Audio, AnEffectPlaysAtItsVolume) {
    struct Case {
        float volume;
        double share;  // of the clip's own amplitude
    };
    const Case cases[] = {{1.0f, 1.0}, {0.5f, 0.5}, {0.0f, 0.0}, {3.0f, 1.0}};
    for (const auto& c : cases) {
        auto samples = Record([&](SdlAudio& a) { a.PlayClip("Beep", c.volume); });
        ASSERT_FALSE(samples.empty());
        EXPECT_NEAR(Peak(samples), c.share * kAmplitude, kAmplitude * 0.02) << "volume " << c.volume;
    }
}

TEST_F(Audio, UnknownEffectsPlayNothingAndOverlappingOnesMix) {
    auto none = Record([](SdlAudio& a) {
        EXPECT_FALSE(a.HasClip("Nope"));
        a.PlayClip("Nope", 1);
    });
    EXPECT_EQ(Peak(none), 0);
    // Two shots at once add up (each on its own channel) instead of cutting each other off.
    auto two = Record([](SdlAudio& a) {
        a.PlayClip("Beep", 0.5f);
        a.PlayClip("Beep", 0.5f);
    });
    EXPECT_NEAR(Peak(two), kAmplitude, kAmplitude * 0.05);
}

TEST_F(Audio, TheBuildsSoundsComeBeforeTheSourceFolders) {
    // The same key in two roots: the first root's file (here the louder one) is the one played.
    fs::create_directories(dir / "later" / "sound");
    WriteWav(dir / "later" / "sound" / "Beep.wav", 0.3, kAmplitude / 4);
    WriteWav(dir / "later" / "sound" / "Only.wav", 0.3, kAmplitude / 4);
    auto first = Record([](SdlAudio& a) { a.PlayClip("Beep", 1); }, {dir / "assets", dir / "later"});
    EXPECT_NEAR(Peak(first), kAmplitude, kAmplitude * 0.02);
    // A key only the later root has is still found there.
    auto only = Record([](SdlAudio& a) { a.PlayClip("Only", 1); }, {dir / "assets", dir / "later"});
    EXPECT_NEAR(Peak(only), kAmplitude / 4, kAmplitude * 0.02);
}

TEST_F(Audio, OggVorbisSoundsPlayAndComeBeforeAWavOfTheSameName) {
    // The browser build ships its sounds as Ogg Vorbis: Tone.ogg is a 0.3 s sine at kAmplitude.
    const fs::path tone = fs::path(PURR_SDL_TEST_DATA) / "Tone.ogg";
    fs::copy_file(tone, dir / "assets" / "sound" / "Beep.ogg");
    WriteWav(dir / "assets" / "sound" / "Beep.wav", 0.3, kAmplitude / 4);
    fs::copy_file(tone, dir / "assets" / "sound" / "OnlyOgg.ogg");
    fs::copy_file(tone, dir / "assets" / "sound" / "BGM.ogg");
    struct Case {
        const char* what;
        std::function<void(SdlAudio&)> play;
    };
    const Case cases[] = {
        {"effect beside a wav", [](SdlAudio& a) { a.PlayClip("Beep", 1); }},
        {"effect decoded ahead", [](SdlAudio& a) {
             while (a.LoadNextClip()) {
             }
             EXPECT_TRUE(a.HasClip("OnlyOgg"));
             a.PlayClip("OnlyOgg", 1);
         }},
        {"music", [](SdlAudio& a) {
             a.SetMusicVolume(1);
             a.PlayMusic("BGM", false);
         }},
    };
    for (const auto& c : cases) {
        auto samples = Record(c.play);
        EXPECT_NEAR(Peak(samples), kAmplitude, kAmplitude * 0.1) << c.what;
    }
}

TEST_F(Audio, EffectsAreDecodedBehindTheFramesOrWhenFirstPlayed) {
    // A song-length file is not decoded ahead: only the two short clips are.
    WriteWav(dir / "assets" / "sound" / "Long.wav", 13, kAmplitude / 2);
    struct Case {
        int preloadSteps;  // LoadNextClip calls before the plays (none: played before its turn)
        const char* what;
    };
    const Case cases[] = {{0, "played before any was decoded"}, {1, "one decoded"}, {5, "all decoded"}};
    for (const auto& c : cases) {
        int decoded = 0;
        auto samples = Record([&](SdlAudio& a) {
            for (int i = 0; i < c.preloadSteps; ++i) decoded += a.LoadNextClip() ? 1 : 0;
            a.PlayClip("Beep", 1);
            a.PlayClip("Long", 0.25f);  // never decoded ahead: decoded for this play
        });
        EXPECT_EQ(decoded, std::min(c.preloadSteps, 2)) << c.what;
        // Both sound from the start: the long one at half amplitude × 0.25 adds to Beep's.
        EXPECT_NEAR(Peak(samples), kAmplitude * 1.125, kAmplitude * 0.03) << c.what;
    }
}

TEST_F(Audio, AnEffectFileThatCannotBeDecodedStaysSilentWithOneErrorLine) {
    {
        std::ofstream bad(dir / "assets" / "sound" / "Broken.wav", std::ios::binary);
        bad << "RIFF not really a wave file";
    }
    for (bool ahead : {false, true}) {
        std::vector<std::string> errors;
        auto samples = Record(
            [&](SdlAudio& a) {
                while (ahead && a.LoadNextClip()) {
                }
                EXPECT_TRUE(a.HasClip("Broken"));
                a.PlayClip("Broken", 1);
                a.PlayClip("Broken", 1);  // no second attempt, no second line
                a.PlayClip("Beep", 0.5f);
            },
            {}, &errors);
        ASSERT_EQ(errors.size(), 1u) << "decoded ahead: " << ahead;
        EXPECT_NE(errors[0].find("Broken.wav"), std::string::npos) << errors[0];
        EXPECT_NEAR(Peak(samples), kAmplitude / 2, kAmplitude * 0.02) << "decoded ahead: " << ahead;
    }
}

TEST_F(Audio, MusicLoopsAtTheMusicVolume) {
    auto samples = Record([](SdlAudio& a) {
        a.SetMusicVolume(0.5f);
        a.PlayMusic("BGM", true);
        EXPECT_EQ(a.CurrentMusic(), "BGM");
    });
    EXPECT_NEAR(Peak(samples), 0.5 * kAmplitude, kAmplitude * 0.03);
    // The clip lasts 0.3 s; sound still present well after its first end shows the loop.
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    const std::size_t later = first + static_cast<std::size_t>(0.4 * 44100);
    ASSERT_LT(later + 2000, samples.size());
    EXPECT_GT(Peak({samples.begin() + static_cast<std::ptrdiff_t>(later),
                    samples.begin() + static_cast<std::ptrdiff_t>(later + 2000)}),
              0);

    auto muted = Record([](SdlAudio& a) {
        a.PlayMusic("BGM", true);
        a.SetMusicVolume(0);
        a.PlayClip("Beep", 1);  // effects are not touched by the music volume
    });
    EXPECT_NEAR(Peak(muted), kAmplitude, kAmplitude * 0.02);
}

TEST_F(Audio, WithoutASoundDeviceTheGameRunsSilentWithOneErrorLine) {
    struct Case {
        const char* driver;  // nullptr: unset
        const char* why;
    };
    std::vector<Case> cases{{"no-such-driver", "a driver that cannot start"}};
    {
        EnvVar unset("SDL_AUDIODRIVER", nullptr);
        if (!SoundOutputLikely()) cases.push_back({nullptr, "no driver set and no sound device"});
    }
    for (const auto& c : cases) {
        EnvVar driver("SDL_AUDIODRIVER", c.driver);
        std::vector<std::string> errors;
        SdlAudio audio({dir / "assets"}, [&](const std::string& e) { errors.push_back(e); });
        EXPECT_FALSE(audio.DeviceOpen()) << c.why;
        EXPECT_EQ(errors.size(), 1u) << c.why;
        // The clips are still known from their files, and playing is harmless.
        EXPECT_TRUE(audio.HasClip("Beep")) << c.why;
        EXPECT_FALSE(audio.HasClip("Nope")) << c.why;
        audio.PlayClip("Beep", 1);
        audio.PlayMusic("BGM", true);
        audio.SetMusicVolume(0.3f);
        audio.StopMusic();
        EXPECT_EQ(errors.size(), 1u) << c.why;
    }
}

}  // namespace
}  // namespace sdl
