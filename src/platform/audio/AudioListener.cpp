/*
 * Hands the master volume and one-shot sounds straight to AudioDevice, keeping no state and
 * leaving range and null checks to it.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioDevice.h"

namespace Engine {

void AudioListener::SetMasterVolume(float volume) { AudioDevice::SetMasterVolume(volume); }

float AudioListener::masterVolume() { return AudioDevice::MasterVolume(); }

void SoundPlayer::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    AudioDevice::PlayOneShot(clip, volume);
}

}  // namespace Engine
