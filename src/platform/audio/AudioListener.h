#pragma once

#include <memory>

namespace Engine {

class AudioClip;

// The one ear of the game: its volume scales every sound, playing or yet to play. Pausing mutes
// through it, since a paused game still runs the unscaled clock that sounds follow.
class AudioListener {
public:
    AudioListener() = delete;

    // Clamped to 0..1; takes effect at once on everything playing.
    static void SetMasterVolume(float volume);
    static float masterVolume();
};

// Fire-and-forget sounds (a coin, a tap) that need no object and may overlap each other.
class SoundPlayer {
public:
    SoundPlayer() = delete;

    // Plays `clip` once, now, at `volume` (0..1) times the master volume. A null clip is ignored.
    static void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume = 1.0f);
};

}  // namespace Engine
