#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;

// One thing the audio device did, as tests and the development overlay read it.
struct AudioEvent {
    enum class Kind {
        Play,          // a source's clip began to sound (after its delay, if it had one)
        OneShot,       // a fire-and-forget clip began to sound
        Stop,          // a sound was stopped before its end (or before its delay ran out)
        End,           // a non-looping sound reached the end of its clip
        MasterVolume,  // the master volume was set
        Pause,         // every sound fell silent where it was (the window was minimised)
        Resume,        // they went on from there
    };
    Kind kind;
    std::string clip;  // the clip's path; empty for MasterVolume
    double time;       // unscaled seconds; a start or an end is stamped with when it was due
    float volume;      // the sound's own volume; for MasterVolume the new master volume
};

// A sound that is waiting for its delay or sounding now.
struct AudioVoice {
    uint64_t id;
    std::string clip;
    double start;  // unscaled seconds
    double end;    // unscaled seconds; infinity for a loop
    float volume;  // its own volume
    float level;   // what it is heard at: its volume times the master volume
    bool loop;
    bool oneShot;
    bool sounding;  // false while it waits for its delay
};

// The sound output behind AudioSource, SoundPlayer and the master volume. It opens on the first
// sound: with a window, SDL_mixer at 44.1 kHz 16-bit stereo with 32 channels, opened on a thread of
// its own so that the start does not wait for the sound card (sounds begun meanwhile start when it is
// ready); headless, or when no sound card can be opened (one warning), a silent device. Both keep the same account of what is
// playing until when, on the unscaled clock, so a pause (time scale 0) does not stretch sounds; the
// game mutes a pause through the master volume instead. Main thread only.
class AudioDevice {
public:
    using VoiceId = uint64_t;

    // Starts `clip` after `delay` seconds (0: now). A non-looping clip stops by itself after its
    // length. Returns the id to stop it by; never 0. A null clip plays nothing and returns 0.
    static VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, double delay);
    // Starts `clip` now; it cannot be stopped and may overlap any other sound.
    static void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume);
    // Ends the voice, or cancels it if its delay has not run out. Unknown or finished ids are ignored.
    static void Stop(VoiceId voice);
    // True from Play until the voice ends or is stopped, including while it waits for its delay.
    static bool IsPlaying(VoiceId voice);
    // Volumes are clamped to 0..1.
    static void SetVolume(VoiceId voice, float volume);
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Holds every sound where it is, and lets them go on. Meant for a frame loop that stops while
    // the window is away: no frame, so the unscaled clock the account follows stands still too, and
    // a resumed sound ends as late as it would have without the pause.
    static void SetPaused(bool paused);
    static bool paused();

    // Starts what has waited long enough and lets go of what has ended. Every call above does it
    // too; sources call it each frame so that a delayed sound starts on time with nothing else asked.
    static void Update();

    // Whether sounds go nowhere (headless, or no sound card). Opens the device if it is not open.
    static bool IsSilent();

    static std::vector<AudioVoice> Voices();
    // Oldest first; only the latest few thousand events are kept.
    static const std::vector<AudioEvent>& History();
    static void ClearHistory();

    // Stops every sound, frees the decoded clips and closes SDL_mixer and SDL's audio subsystem.
    // The master volume and the history are kept; the next sound opens the device again. Call it
    // when the game quits, after the scene is gone.
    static void Shutdown();
};

}  // namespace Engine
