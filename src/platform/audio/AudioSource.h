#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace Engine {

class AudioClip;

// Plays a clip for its object: ambience, the reel's ratchet, anything that may need stopping.
// Deactivating or disabling the object, or destroying it, stops it. Fire-and-forget sounds go
// through SoundPlayer instead.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;          // read when it starts playing
    float volume = 1.0f;        // 0..1, followed while it plays
    bool playOnAwake = false;   // plays each time the component becomes enabled on an active object

    // Starts the clip from its beginning, stopping what this source was playing. Only an enabled
    // source on an active object plays; anything else logs a warning and does nothing.
    void Play();
    // As Play, but the clip starts after `seconds` of unscaled time.
    void PlayDelayed(float seconds);
    void Stop();
    // True from Play until the clip ends or is stopped, including while PlayDelayed waits, so a
    // caller that plays "if not playing" does not push the start back every frame.
    bool isPlaying() const;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    AudioDevice::VoiceId voice_ = 0;
};

}  // namespace Engine
