/*
 * Plays one clip at a time through AudioDevice and holds its voice by id, where 0 means none. Play
 * goes through PlayDelayed; each LateUpdate then forgets a voice that has ended, or passes the
 * current volume on to one still playing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"

namespace Engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    // Comes before the checks, so a refused start also silences what was playing.
    Stop();
    if (!isActiveAndEnabled()) {
        Log::Warning("the audio source on " + gameObject().name() + " cannot play while it is disabled or inactive");
        return;
    }
    if (!clip) {
        Log::Warning("the audio source on " + gameObject().name() + " has no clip to play");
        return;
    }
    voice_ = AudioDevice::Play(clip, volume, loop, seconds);
}

void AudioSource::Stop() {
    if (voice_) AudioDevice::Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && AudioDevice::IsPlaying(voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::LateUpdate() {
    if (!voice_) return;
    AudioDevice::Update();
    if (!AudioDevice::IsPlaying(voice_)) {
        voice_ = 0;
        return;
    }
    AudioDevice::SetVolume(voice_, volume);
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
