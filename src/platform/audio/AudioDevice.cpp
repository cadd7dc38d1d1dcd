#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/device/Device.h"
#include "platform/base/Log.h"
#include "platform/scene/Time.h"

namespace Engine {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kBufferFrames = 1024;
// As the routines' waits: a 0.5 s delay at 60 frames per second is due on exactly the 30th frame.
constexpr double kTolerance = 1e-7;
constexpr size_t kHistoryLimit = 4096;
constexpr double kForever = std::numeric_limits<double>::infinity();

float Clamp01(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0

struct Voice {
    AudioDevice::VoiceId id;
    std::shared_ptr<AudioClip> clip;
    double start;
    double end;
    float volume;
    bool loop;
    bool oneShot;
    bool sounding = false;
    int channel = -1;
};

// SDL_mixer's side: decoded clips and which voice each channel is playing for.
class Mixer {
public:
    // Opens SDL's audio and SDL_mixer; empty on success, else what failed. It runs on a thread of its
    // own (looking for sound cards can take a tenth of a second), so it logs nothing itself.
    static std::string OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("cannot start SDL audio (") + SDL_GetError() + ")";
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
            std::string error = std::string("cannot open the sound card (") + SDL_GetError() + ")";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return error;
        }
        Mix_AllocateChannels(kChannels);
        return {};
    }
    // The mixer over a device OpenDevice opened.
    static std::unique_ptr<Mixer> Adopt() { return std::unique_ptr<Mixer>(new Mixer); }

    ~Mixer() {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Start(Voice& voice, float level, bool paused) {
        Mix_Chunk* chunk = ChunkOf(*voice.clip);
        if (!chunk) return;
        // A channel is taken only here, on the main thread; the mixer thread only ever frees one.
        int channel = 0;
        while (channel < kChannels && Mix_Playing(channel)) ++channel;
        if (channel == kChannels) {
            if (!warnedBusy_) Log::Warning("every sound channel is busy; some sounds are dropped");
            warnedBusy_ = true;
            return;
        }
        Mix_Volume(channel, ToMixer(level));
        if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) return;
        if (paused) Mix_Pause(channel);
        owners_[channel] = voice.id;
        voice.channel = channel;
    }

    // Halting is for stops; a sound that ended by itself is already done (or in its last buffer).
    void Release(Voice& voice, bool halt) {
        if (!Owns(voice)) return;
        if (halt) Mix_HaltChannel(voice.channel);
        owners_[voice.channel] = 0;
        voice.channel = -1;
    }

    static void Pause(bool paused) {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }

    void SetLevel(const Voice& voice, float level) {
        if (Owns(voice)) Mix_Volume(voice.channel, ToMixer(level));
    }

private:
    Mixer() = default;

    static int ToMixer(float level) { return static_cast<int>(std::lround(level * MIX_MAX_VOLUME)); }

    bool Owns(const Voice& voice) const { return voice.channel >= 0 && owners_[voice.channel] == voice.id; }

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        if (clip.file().empty()) return nullptr;
        const std::string key = clip.file().string();
        auto found = chunks_.find(key);
        if (found != chunks_.end()) return found->second;
        Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
        if (!chunk) Log::Warning("cannot decode the sound " + clip.path() + ": " + Mix_GetError());
        chunks_.emplace(key, chunk);
        return chunk;
    }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    AudioDevice::VoiceId owners_[kChannels] = {};
    bool warnedBusy_ = false;
};

struct State {
    bool open = false;
    bool openedHeadless = true;
    std::unique_ptr<Mixer> mixer;
    std::future<std::string> opening;  // the device being opened; its error, empty when it opened
    float master = 1.0f;
    bool paused = false;
    AudioDevice::VoiceId nextId = 1;
    std::vector<Voice> voices;
    std::vector<AudioEvent> history;
};

// Never destroyed: a source that outlives static destruction can still stop its voice safely.
State& S() {
    static State* state = new State;
    return *state;
}

void Record(State& s, AudioEvent::Kind kind, const std::string& clip, double time, float volume) {
    if (s.history.size() >= kHistoryLimit)
        s.history.erase(s.history.begin(), s.history.begin() + static_cast<std::ptrdiff_t>(kHistoryLimit / 4));
    s.history.push_back({kind, clip, time, volume});
}

// Takes the device over once it has opened (or waits for it with `wait`). Voices that began while it
// was opening start now, from the beginning of their clips: the start-up does not wait for the sound
// card, and what it plays in its first moments comes a little late instead.
void Collect(State& s, bool wait) {
    if (!s.opening.valid()) return;
    if (!wait && s.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    const std::string error = s.opening.get();
    if (!error.empty()) {
        Log::Warning(error + "; the game plays without sound");
        return;
    }
    s.mixer = Mixer::Adopt();
    const double now = Time::unscaledTime() + kTolerance;
    for (Voice& v : s.voices)
        if (v.sounding && v.end > now) s.mixer->Start(v, v.volume * s.master, s.paused);
}

// On a thread of SDL's own rather than std::async's: SDL keeps per-thread data (its error text) that
// it frees only when one of its own threads ends.
std::future<std::string> OpenInBackground() {
#ifdef __EMSCRIPTEN__
    // A page has no thread for it, and the browser's audio opens at once (it starts sounding after
    // the player's first tap).
    std::promise<std::string> opened;
    opened.set_value(Mixer::OpenDevice());
    return opened.get_future();
#else
    auto* promise = new std::promise<std::string>;
    std::future<std::string> opened = promise->get_future();
    const auto run = [](void* data) -> int {
        std::unique_ptr<std::promise<std::string>> mine(static_cast<std::promise<std::string>*>(data));
        mine->set_value(Mixer::OpenDevice());
        return 0;
    };
    if (SDL_Thread* thread = SDL_CreateThread(run, "sound card", promise)) {
        SDL_DetachThread(thread);
    } else {
        promise->set_value(std::string("cannot start the sound card's thread (") + SDL_GetError() + ")");
        delete promise;
    }
    return opened;
#endif
}

void Open(State& s) {
    // A run that switched between window and headless must not keep the other run's output.
    if (s.open && s.openedHeadless == Device::isHeadless()) return;
    Collect(s, true);
    s.mixer.reset();
    for (Voice& v : s.voices) v.channel = -1;
    s.open = true;
    s.openedHeadless = Device::isHeadless();
    if (!s.openedHeadless) s.opening = OpenInBackground();
}

// Applies every start and end that is due by now, in the order they fell due, each stamped with
// its own time, so the history reads the same whatever the frame rate.
void Settle(State& s) {
    Collect(s, false);
    const double now = Time::unscaledTime() + kTolerance;
    struct Due {
        double time;
        AudioDevice::VoiceId id;
        bool ends;
    };
    std::vector<Due> due;
    for (const Voice& v : s.voices) {
        if (!v.sounding && v.start <= now) due.push_back({v.start, v.id, false});
        if (v.end <= now) due.push_back({v.end, v.id, true});
    }
    if (due.empty()) return;
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
    for (const Due& d : due) {
        auto it = std::find_if(s.voices.begin(), s.voices.end(), [&](const Voice& v) { return v.id == d.id; });
        Voice& v = *it;
        if (!d.ends) {
            v.sounding = true;
            const auto kind = v.oneShot ? AudioEvent::Kind::OneShot : AudioEvent::Kind::Play;
            Record(s, kind, v.clip->path(), v.start, v.volume);
            // One that is already over by now (a long frame) is not worth a channel.
            if (s.mixer && v.end > now) s.mixer->Start(v, v.volume * s.master, s.paused);
        } else {
            Record(s, AudioEvent::Kind::End, v.clip->path(), v.end, v.volume);
            if (s.mixer) s.mixer->Release(v, false);
            s.voices.erase(it);
        }
    }
}

Voice* Find(State& s, AudioDevice::VoiceId id) {
    for (Voice& v : s.voices)
        if (v.id == id) return &v;
    return nullptr;
}

AudioDevice::VoiceId Add(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, double delay, bool oneShot) {
    if (!clip) return 0;
    State& s = S();
    Open(s);
    Settle(s);
    const double start = Time::unscaledTime() + std::max(0.0, delay);
    const AudioDevice::VoiceId id = s.nextId++;
    s.voices.push_back({id, clip, start, loop ? kForever : start + clip->length(), Clamp01(volume), loop, oneShot});
    Settle(s);
    return id;
}

}  // namespace

AudioDevice::VoiceId AudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, double delay) {
    return Add(clip, volume, loop, delay, false);
}

void AudioDevice::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    Add(clip, volume, false, 0.0, true);
}

void AudioDevice::Stop(VoiceId voice) {
    State& s = S();
    Settle(s);
    auto it = std::find_if(s.voices.begin(), s.voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == s.voices.end()) return;
    Record(s, AudioEvent::Kind::Stop, it->clip->path(), Time::unscaledTime(), it->volume);
    if (s.mixer) s.mixer->Release(*it, true);
    s.voices.erase(it);
}

bool AudioDevice::IsPlaying(VoiceId voice) {
    State& s = S();
    Settle(s);
    return Find(s, voice) != nullptr;
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
    State& s = S();
    Voice* v = Find(s, voice);
    volume = Clamp01(volume);
    if (!v || v->volume == volume) return;
    v->volume = volume;
    if (s.mixer) s.mixer->SetLevel(*v, volume * s.master);
}

void AudioDevice::SetMasterVolume(float volume) {
    State& s = S();
    Settle(s);
    s.master = Clamp01(volume);
    Record(s, AudioEvent::Kind::MasterVolume, {}, Time::unscaledTime(), s.master);
    if (s.mixer)
        for (const Voice& v : s.voices) s.mixer->SetLevel(v, v.volume * s.master);
}

float AudioDevice::MasterVolume() { return S().master; }

void AudioDevice::SetPaused(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    Settle(s);
    s.paused = paused;
    Record(s, paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, {}, Time::unscaledTime(), s.master);
    if (s.mixer) Mixer::Pause(paused);
}

bool AudioDevice::paused() { return S().paused; }

void AudioDevice::Update() { Settle(S()); }

bool AudioDevice::IsSilent() {
    State& s = S();
    Open(s);
    Collect(s, true);
    return !s.mixer;
}

std::vector<AudioVoice> AudioDevice::Voices() {
    State& s = S();
    Settle(s);
    std::vector<AudioVoice> voices;
    voices.reserve(s.voices.size());
    for (const Voice& v : s.voices)
        voices.push_back({v.id, v.clip->path(), v.start, v.end, v.volume, v.volume * s.master, v.loop, v.oneShot,
                          v.sounding});
    return voices;
}

const std::vector<AudioEvent>& AudioDevice::History() {
    State& s = S();
    Settle(s);
    return s.history;
}

void AudioDevice::ClearHistory() { S().history.clear(); }

void AudioDevice::Shutdown() {
    State& s = S();
    s.voices.clear();
    Collect(s, true);
    s.mixer.reset();
    s.open = false;
    s.paused = false;
}

}  // namespace Engine
