/*
 * Runs the audio platform under a headless game and checks it through what it records: the voices
 * now playing and the history of Play, Stop, End, OneShot and MasterVolume events. The fixture
 * writes small WAV files into a folder of its own, loads them as clips, hangs sources on scene
 * objects and moves time forward by whole frames, so start and end times can be worked out
 * exactly. The device, its history and the master volume are shared by the whole process, which is
 * why they are reset before and after each fixture test. The last test needs no game: it measures
 * the samples of the generated sound files.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "support/HeadlessGame.h"
#include "platform/storage/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

using namespace Engine;
using Kind = AudioEvent::Kind;

namespace {

// Writes the low `bytes` bytes of the value, lowest first, as WAV files need on any host. Higher
// bytes are dropped, so a negative 16-bit sample widened to 32 bits still comes out as its own two
// bytes.
void PutLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A PCM WAV of a quiet sine, with exactly `frames` frames.
void WriteWav(const std::filesystem::path& file, int rate, int channels, int bits, int frames) {
    std::ofstream out(file, std::ios::binary);
    // One frame holds a sample for each channel: 16-bit stereo takes 2 * 16 / 8 = 4 bytes.
    const int frameBytes = channels * bits / 8;
    const auto dataBytes = static_cast<uint32_t>(frames * frameBytes);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start, so of the 44 header bytes 36 are counted. A
    // mono 16-bit file of 11025 frames has 22050 bytes of data and writes 22086 here.
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long, and format 1 is plain PCM. The fields after it must keep
    // this order and these widths, because a reader finds them by position.
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * frameBytes), 4);
    PutLe(out, static_cast<uint32_t>(frameBytes), 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double v = 0.25 * std::sin(i * 0.05);
            // 8-bit WAV samples are unsigned with silence at 128, while 16-bit ones are signed
            // around 0. With a peak of 0.25 the 8-bit values stay between 96 and 160.
            if (bits == 8) PutLe(out, static_cast<uint32_t>(128 + std::lround(v * 127)), 1);
            else PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
        }
}

// Keeps just the kinds, in order, so that a test can compare a whole history with one list and
// notice an extra event as well as a missing one.
std::vector<Kind> KindsOf(const std::vector<AudioEvent>& events) {
    std::vector<Kind> kinds;
    for (const AudioEvent& e : events) kinds.push_back(e.kind);
    return kinds;
}

// Each test starts on a closed device with nothing playing, an empty history and full volume.
void ResetAudio() {
    // The history is cleared last because setting the volume can itself add a MasterVolume event,
    // which would otherwise turn up in the next test's history.
    AudioDevice::Shutdown();
    AudioListener::SetMasterVolume(1.0f);
    AudioDevice::ClearHistory();
}

// The game is a member, so it exists before the constructor body resets the audio and is still
// alive when the destructor body resets it again. The scene reference is declared after the game
// because members are initialised in that order.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's files. Whatever an earlier run left under the same name is removed first.
        folder_ = std::filesystem::temp_directory_path() /
                  ("reeldeep-audio-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ResetAudio();
    }
    ~AudioTest() override {
        ResetAudio();
        std::filesystem::remove_all(folder_);
    }

    // A half-second clip: 30 frames of the headless game.
    std::shared_ptr<AudioClip> HalfSecondClip(const std::string& name = "half.wav") {
        // 11025 frames at 22050 per second last 0.5 s. A second call with the same name writes the
        // same file and asks for the same path, so sources made from both calls can share one
        // cached clip.
        WriteWav(folder_ / name, 22050, 1, 16, 11025);
        return AudioClip::Load((folder_ / name).string());
    }

    // Without an object, the source gets a new one of its own. The clip and loop flag are set
    // after the component is added, so a test that wants the source to start by itself has to hold
    // back its waking with a batch.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false, GameObject* object = nullptr) {
        if (!object) object = scene.CreateObject("Speaker");
        auto* source = object->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->loop = loop;
        return source;
    }

    std::filesystem::path folder_;
    HeadlessGame game;
    Scene& scene = game.scene();
};

TEST_F(AudioTest, ClipLengthIsReadFromTheFileForAnySampleFormat) {
    struct Case {
        const char* name;
        int rate, channels, bits, frames;
        float seconds;
    };
    // The length is frames over rate, whatever the channels and bits: 11025 / 22050 = 0.5, 44100 /
    // 44100 = 1 and 2000 / 8000 = 0.25. Counting the two stereo channels as separate frames would
    // give 2 s for the second case.
    const Case cases[] = {
        {"mono16.wav", 22050, 1, 16, 11025, 0.5f},
        {"stereo16.wav", 44100, 2, 16, 44100, 1.0f},
        {"mono8.wav", 8000, 1, 8, 2000, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWav(folder_ / c.name, c.rate, c.channels, c.bits, c.frames);
        EXPECT_NEAR(AudioClip::Load((folder_ / c.name).string())->length(), c.seconds, 1e-6);
    }

}

TEST_F(AudioTest, TheBuildsOwnSoundsComeBeforeTheAssetsFolder) {
    std::filesystem::create_directories(folder_ / "sounds");
    // This river lasts 0.5 s while the generated one lasts about 4 s, so the length checked below
    // also tells which of the two files was read.
    WriteWav(folder_ / "sounds/river.wav", 22050, 1, 16, 11025);
    WriteWav(folder_ / "sounds/only-in-assets.wav", 22050, 1, 16, 11025);
    Assets::SetRoot(folder_);

    auto river = AudioClip::Load("sounds/river.wav");
    EXPECT_EQ(river->path(), "sounds/river.wav");
    const auto generated = std::filesystem::path(REELDEEP_GENERATED_ASSETS_DIR) / "sounds/river.wav";
    EXPECT_EQ(river->file(), generated.lexically_normal());
    EXPECT_NEAR(river->length(), 4.0f, 0.01f);
    // Loading the same path again gives the same clip object, not an equal copy.
    EXPECT_EQ(AudioClip::Load("sounds/river.wav"), river);
    EXPECT_EQ(AudioClip::Load("sounds/only-in-assets.wav")->file(), folder_ / "sounds/only-in-assets.wav");

    // The root is shared by the process and would otherwise still point at a folder that is
    // deleted when this test ends.
    Assets::SetRoot({});
}

TEST_F(AudioTest, MissingOrUnreadableFileWarnsOnceAndPlaysSilence) {
    // Clips are cached for the whole run, so a repeated test needs names no earlier run has loaded.
    static int run = 0;
    const std::string tag = std::to_string(run++);
    std::ofstream(folder_ / ("notes" + tag + ".wav")) << "these are not samples";
    const std::string paths[] = {"sounds/no-such-sound" + tag + ".wav", (folder_ / ("notes" + tag + ".wav")).string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto clip = AudioClip::Load(path);
        // The failed clip is cached like a good one. That is why the second load gives the same
        // object and the warning count for this path stays at 1.
        EXPECT_EQ(AudioClip::Load(path), clip);
        EXPECT_EQ(log.Count(LogLevel::Warning, path), 1);
        EXPECT_EQ(clip->length(), 0.0f);
        EXPECT_TRUE(clip->file().empty());

        AudioSource* source = MakeSource(clip);
        source->Play();
        // A clip of length 0 is over by the next frame, so the source must not be left playing.
        game.Frames(1);
        EXPECT_FALSE(source->isPlaying());
        SoundPlayer::PlayOneShot(clip);
        // Counts warnings of any text this time: neither the source nor the one-shot may add one
        // to that of the load.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}

TEST_F(AudioTest, HeadlessPlaysOnTheSilentDeviceWithoutTouchingSdlAudio) {
    MakeSource(HalfSecondClip(), true)->Play();
    SoundPlayer::PlayOneShot(HalfSecondClip());
    EXPECT_TRUE(AudioDevice::IsSilent());
    // SDL_WasInit returns the bits of the subsystems asked about that are running, so 0 means that
    // playing did not start SDL's audio.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(AudioTest, PlayStopAndPlayAgainRestarts) {
    AudioSource* source = MakeSource(HalfSecondClip(), true);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    game.Frames(6);
    // Playing a source that already plays replaces its voice: there is still one, and its start
    // has moved to the present time, 6 frames after the first.
    source->Play();
    ASSERT_EQ(AudioDevice::Voices().size(), 1u);
    EXPECT_NEAR(AudioDevice::Voices()[0].start, Time::unscaledTime(), 1e-9);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(AudioDevice::Voices().empty());
    source->Stop();

    // The second Play logs a Stop for the voice it replaces before its own Play. The last Stop
    // finds nothing playing and logs nothing, so five calls leave four events.
    EXPECT_EQ(KindsOf(AudioDevice::History()), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play, Kind::Stop}));
    EXPECT_EQ(AudioDevice::History()[0].clip, (folder_ / "half.wav").string());
}

TEST_F(AudioTest, ClipEndsAfterItsLengthUnlessItLoops) {
    AudioSource* once = MakeSource(HalfSecondClip());
    AudioSource* looping = MakeSource(HalfSecondClip(), true);
    once->Play();
    looping->Play();
    // At 60 frames per second 29 frames are 0.483 s, just short of the clip's 0.5 s, and the 30th
    // reaches it. Three more seconds take the looping source through six further rounds without an
    // End event.
    game.Frames(29);
    EXPECT_TRUE(once->isPlaying());
    game.Frames(1);
    EXPECT_FALSE(once->isPlaying());
    game.Seconds(3.0);
    EXPECT_TRUE(looping->isPlaying());

    const auto& history = AudioDevice::History();
    EXPECT_EQ(KindsOf(history), (std::vector<Kind>{Kind::Play, Kind::Play, Kind::End}));
    EXPECT_NEAR(history.back().time, 0.5, 1e-6);
}

TEST_F(AudioTest, PlayDelayedStartsAfterTheDelayEvenWhileTheGameIsPaused) {
    AudioSource* source = MakeSource(HalfSecondClip());
    // With the time scale at 0 scaled time stands still, so the delay and the clip can only run
    // out on unscaled time.
    Time::SetTimeScale(0.0f);
    source->PlayDelayed(0.25f);
    // A source waiting for its delay already counts as playing, but its Play event is logged only
    // when the sound starts: 0.25 s is 15 frames, so after 14 the history is still empty. The end
    // then comes at 0.25 + 0.5 = 0.75 s.
    EXPECT_TRUE(source->isPlaying());
    game.Frames(14);
    EXPECT_TRUE(AudioDevice::History().empty());
    game.Frames(1);
    ASSERT_EQ(KindsOf(AudioDevice::History()), (std::vector<Kind>{Kind::Play}));
    EXPECT_NEAR(AudioDevice::History()[0].time, 0.25, 1e-6);
    game.Seconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(AudioDevice::History().back().time, 0.75, 1e-6);

    // Stopped while it waits, it never starts.
    source->PlayDelayed(0.1f);
    source->Stop();
    AudioDevice::ClearHistory();
    game.Seconds(0.5);
    EXPECT_TRUE(AudioDevice::History().empty());
}

TEST_F(AudioTest, DeactivatingDisablingOrDestroyingStopsTheSource) {
    struct Case {
        const char* what;
        void (*act)(Scene&, GameObject& parent, AudioSource&);
    };
    // Each way is a plain function taking all three objects, so one loop can run them all. The
    // clips loop, so a source that falls silent was stopped and did not just reach its end, and
    // the history must say Stop and not End.
    const Case cases[] = {
        {"object deactivated", [](Scene&, GameObject&, AudioSource& s) { s.gameObject().SetActive(false); }},
        {"parent deactivated", [](Scene&, GameObject& parent, AudioSource&) { parent.SetActive(false); }},
        {"component disabled", [](Scene&, GameObject&, AudioSource& s) { s.SetEnabled(false); }},
        {"object destroyed", [](Scene& scene, GameObject&, AudioSource& s) { scene.Destroy(&s.gameObject()); }},
        {"component destroyed", [](Scene& scene, GameObject&, AudioSource& s) { scene.Destroy(&s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioDevice::ClearHistory();
        GameObject* parent = scene.CreateObject("Shore");
        AudioSource* source = MakeSource(HalfSecondClip(), true, scene.CreateObject("River", &parent->transform()));
        source->Play();
        c.act(scene, *parent, *source);
        // The frame lets a destruction that waits for the end of the frame take effect before the
        // voices are checked.
        game.Frames(1);
        EXPECT_TRUE(AudioDevice::Voices().empty());
        EXPECT_EQ(KindsOf(AudioDevice::History()), (std::vector<Kind>{Kind::Play, Kind::Stop}));
        // Removes what the case left in the scene, so that the next one starts without this shore
        // and river.
        scene.Destroy(parent);
        game.Frames(1);
    }
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject* river;
    {
        // Inside the batch the new source does not wake yet, so setting `playOnAwake` after adding
        // it is still in time. Closing the batch gives the first Play, switching the object off
        // the Stop, and switching it on again the second Play.
        Scene::Batch batch(scene);
        river = scene.CreateObject("River");
        AudioSource* source = MakeSource(HalfSecondClip(), true, river);
        source->playOnAwake = true;
        EXPECT_TRUE(AudioDevice::History().empty());
    }
    river->SetActive(false);
    river->SetActive(true);
    EXPECT_EQ(KindsOf(AudioDevice::History()), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play}));
}

TEST_F(AudioTest, PlayingWithoutAClipOrWhileInactiveWarnsAndPlaysNothing) {
    LogCapture log;
    AudioSource* noClip = MakeSource(nullptr);
    noClip->Play();
    AudioSource* inactive = MakeSource(HalfSecondClip());
    inactive->SetEnabled(false);
    inactive->Play();
    // The two refusals are told apart by their text, and each must warn once. Disabling a source
    // that plays nothing leaves no Stop behind either, as the empty history shows.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no clip"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled or inactive"), 1);
    EXPECT_FALSE(noClip->isPlaying());
    EXPECT_FALSE(inactive->isPlaying());
    EXPECT_TRUE(AudioDevice::History().empty());
}

TEST_F(AudioTest, MasterVolumeScalesEverythingPlayingAndSourcesFollowTheirVolume) {
    AudioSource* source = MakeSource(HalfSecondClip(), true);
    source->volume = 0.5f;
    source->Play();
    SoundPlayer::PlayOneShot(HalfSecondClip(), 0.8f);
    AudioListener::SetMasterVolume(0.5f);
    auto voices = AudioDevice::Voices();
    ASSERT_EQ(voices.size(), 2u);
    // A voice's level is its own volume times the master: 0.5 * 0.5 = 0.25 for the source and 0.8
    // * 0.5 = 0.4 for the one-shot. The master reaches playing voices at once, without a frame in
    // between.
    EXPECT_FLOAT_EQ(voices[0].level, 0.25f);
    EXPECT_FLOAT_EQ(voices[1].level, 0.4f);

    source->volume = 0.2f;
    // A source's changed volume is passed to its voice during a frame, giving 0.2 * 0.5 = 0.1.
    game.Frames(1);
    EXPECT_FLOAT_EQ(AudioDevice::Voices()[0].level, 0.1f);

    // The master volume is held between 0 and 1, and the events carry the limited value: 3 is
    // recorded as 1 and -1 as 0.
    AudioListener::SetMasterVolume(3.0f);
    EXPECT_EQ(AudioListener::masterVolume(), 1.0f);
    AudioListener::SetMasterVolume(-1.0f);
    EXPECT_EQ(AudioListener::masterVolume(), 0.0f);

    std::vector<float> masters;
    for (const AudioEvent& e : AudioDevice::History())
        if (e.kind == Kind::MasterVolume) masters.push_back(e.volume);
    EXPECT_EQ(masters, (std::vector<float>{0.5f, 1.0f, 0.0f}));
}

TEST_F(AudioTest, OneShotsOverlapAndEachEndsAfterItsLength) {
    auto coin = HalfSecondClip("coin.wav");
    // The same number of frames at twice the rate lasts half as long: 11025 / 44100 = 0.25 s.
    WriteWav(folder_ / "tap.wav", 44100, 1, 16, 11025);
    auto tap = AudioClip::Load((folder_ / "tap.wav").string());
    SoundPlayer::PlayOneShot(coin);
    game.Frames(6);
    SoundPlayer::PlayOneShot(coin);
    SoundPlayer::PlayOneShot(tap);
    // A null clip is accepted and adds no voice, so three remain.
    SoundPlayer::PlayOneShot(nullptr);
    EXPECT_EQ(AudioDevice::Voices().size(), 3u);
    game.Seconds(1.0);
    EXPECT_TRUE(AudioDevice::Voices().empty());

    // Told only now, the device still lists the ends in the order they happened.
    const auto& history = AudioDevice::History();
    ASSERT_EQ(KindsOf(history),
              (std::vector<Kind>{Kind::OneShot, Kind::OneShot, Kind::OneShot, Kind::End, Kind::End, Kind::End}));
    std::vector<std::string> ends;
    // Skips the three starts. The first coin runs from 0 to 0.5 s, the second from 0.1 to 0.6 and
    // the tap from 0.1 to 0.35, so the tap ends first although it was started last.
    for (size_t i = 3; i < history.size(); ++i) ends.push_back(std::filesystem::path(history[i].clip).filename());
    EXPECT_EQ(ends, (std::vector<std::string>{"tap.wav", "coin.wav", "coin.wav"}));
    EXPECT_NEAR(history[1].time, 0.1, 1e-6);
    EXPECT_NEAR(history[3].time, 0.35, 1e-6);
    EXPECT_NEAR(history[5].time, 0.6, 1e-6);
}

// The synthesised sounds, as SDL's decoder (the one the mixer uses) reads them.
TEST(AudioSoundsTest, GeneratedSoundsAreCleanAudibleAndLoopsJoinWithoutAClick) {
    struct Case {
        const char* file;
        double shortest, longest;
        bool loop;
    };
    const Case cases[] = {
        {"river.wav", 3.5, 4.5, true},    {"underwater.wav", 3.5, 4.5, true}, {"reel_line.wav", 1.2, 1.8, true},
        {"splash.wav", 0.6, 1.0, false},  {"catch.wav", 0.1, 0.6, false},     {"coin.wav", 0.2, 0.8, false},
        {"tap.wav", 0.02, 0.15, false},   {"upgrade.wav", 0.4, 1.2, false},   {"reward.wav", 0.5, 1.5, false},
        {"miss.wav", 0.15, 0.6, false},   {"refused.wav", 0.1, 0.5, false},
        {"boing.wav", 0.4, 1.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = std::filesystem::path(REELDEEP_GENERATED_ASSETS_DIR) / "sounds" / c.file;
        SDL_AudioSpec layout{};
        Uint8* bytes = nullptr;
        Uint32 size = 0;
        ASSERT_NE(SDL_LoadWAV(file.c_str(), &layout, &bytes, &size), nullptr) << SDL_GetError();
        // Reads the data as 16-bit samples scaled to -1 up to just below 1. The format is only
        // checked afterwards, once the buffer is freed, so a failed check leaves no memory behind
        // and still ends the test before the numbers are used.
        std::vector<double> x(size / 2);
        for (size_t i = 0; i < x.size(); ++i) x[i] = reinterpret_cast<const int16_t*>(bytes)[i] / 32768.0;
        SDL_FreeWAV(bytes);
        ASSERT_EQ(layout.format, AUDIO_S16LSB);
        ASSERT_EQ(layout.channels, 1);
        ASSERT_TRUE(layout.freq == 22050 || layout.freq == 44100) << layout.freq;
        // At least two samples are needed: the seam check divides by n - 1, and the ends are read
        // with front and back.
        ASSERT_GT(x.size(), 1u);

        const double seconds = static_cast<double>(x.size()) / layout.freq;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        double sum = 0, squares = 0, peak = 0, steps = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            sum += x[i];
            squares += x[i] * x[i];
            peak = std::max(peak, std::abs(x[i]));
            // Sums the squared steps between neighbours. There is one step fewer than there are
            // samples, and the root of their mean is the usual step that a loop's seam is measured
            // against, with four times that allowed.
            if (i > 0) steps += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        }
        const double n = static_cast<double>(x.size());
        EXPECT_GT(std::sqrt(squares / n), 0.01) << "too quiet";
        EXPECT_LT(peak, 0.99) << "clipped";
        EXPECT_LT(std::abs(sum / n), 0.005) << "DC offset";
        if (c.loop) {
            // Across the seam the wave moves no more than it usually does from one sample to the next.
            EXPECT_LE(std::abs(x.back() - x.front()), 4.0 * std::sqrt(steps / (n - 1)));
        } else {
            EXPECT_LT(std::abs(x.front()), 0.01) << "clicks as it starts";
            EXPECT_LT(std::abs(x.back()), 0.01) << "clicks as it ends";
        }
    }
}

}  // namespace
