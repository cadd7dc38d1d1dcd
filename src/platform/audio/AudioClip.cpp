#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <unordered_map>

#include "platform/storage/Assets.h"
#include "platform/base/Log.h"

namespace Engine {
namespace {

std::filesystem::path Locate(const std::string& relativePath) {
    const std::filesystem::path relative(relativePath);
    if (const std::filesystem::path made = Assets::GeneratedRoot(); relative.is_relative() && !made.empty()) {
        std::error_code error;
        const std::filesystem::path generated = made / relative;
        if (std::filesystem::is_regular_file(generated, error)) return generated.lexically_normal();
    }
    return Assets::Path(relativePath).lexically_normal();
}

// SDL's WAV reader needs no audio device, and it is the decoder the mixer uses later, so a file
// it accepts here plays there. Negative when the file cannot be read.
float ReadLength(const std::filesystem::path& file, std::string& why) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        why = "no such file";
        return -1.0f;
    }
    SDL_AudioSpec layout{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &layout, &samples, &bytes)) {
        why = SDL_GetError();
        return -1.0f;
    }
    SDL_FreeWAV(samples);
    const unsigned frameBytes = SDL_AUDIO_BITSIZE(layout.format) / 8u * layout.channels;
    if (frameBytes == 0 || layout.freq <= 0) {
        why = "no sample format";
        return -1.0f;
    }
    return static_cast<float>(static_cast<double>(bytes / frameBytes) / layout.freq);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& relativePath) {
    // Failed loads stay cached too: that is what keeps their warning to one line.
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    const std::filesystem::path file = Locate(relativePath);
    auto& clip = cache[file.string()];
    if (clip) return clip;
    std::string why;
    const float length = ReadLength(file, why);
    if (length < 0.0f) {
        Log::Warning("cannot read the sound " + relativePath + " (" + file.string() + "): " + why +
                     "; it plays as silence");
        clip.reset(new AudioClip(relativePath, {}, 0.0f));
    } else {
        clip.reset(new AudioClip(relativePath, file, length));
    }
    return clip;
}

}  // namespace Engine
