#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// A sound file of the game, by path relative to the assets folder ("sounds/river.wav"). Only its
// length is read here; the audio device decodes the samples when it first plays the clip, so a
// headless run never holds sample data.
class AudioClip {
public:
    // The clip at `relativePath`, looked for among the sounds the build synthesises first, then in
    // the assets folder. Every call with the same file returns the same clip. A missing or
    // unreadable file logs one warning naming it and yields a clip that plays silence, length 0.
    static std::shared_ptr<AudioClip> Load(const std::string& relativePath);

    // Seconds of sound, known without an audio device.
    float length() const { return length_; }
    // The path it was loaded by.
    const std::string& path() const { return path_; }
    // The file it was read from; empty for a clip that plays silence.
    const std::filesystem::path& file() const { return file_; }

private:
    AudioClip(std::string path, std::filesystem::path file, float length)
        : path_(std::move(path)), file_(std::move(file)), length_(length) {}

    std::string path_;
    std::filesystem::path file_;
    float length_;
};

}  // namespace Engine
