#include "platform/storage/Settings.h"

#include <optional>

#include "platform/storage/Assets.h"
#include "platform/base/Log.h"
#include "platform/storage/RegularFile.h"

namespace Engine {

namespace {
std::filesystem::path& ChosenFile() {
    static std::filesystem::path file;
    return file;
}
std::optional<nlohmann::json>& Cache() {
    static std::optional<nlohmann::json> cache;
    return cache;
}

// The values of the file that are secrets: no log line may show them, whoever writes it.
void HideSecrets(const nlohmann::json& root) {
    for (const char* pointer : {"/ads/sdkKey"}) {
        const nlohmann::json::json_pointer at(pointer);
        if (root.contains(at) && root[at].is_string()) Log::AddSecret(root[at].get<std::string>());
    }
}
}  // namespace

void Settings::SetFile(std::filesystem::path file) {
    ChosenFile() = std::move(file);
    Cache().reset();
}

std::filesystem::path Settings::File() {
    return ChosenFile().empty() ? Assets::Path("settings.json") : ChosenFile();
}

const nlohmann::json& Settings::Root() {
    if (Cache()) return *Cache();
    const std::filesystem::path file = File();
    std::string text;
    const RegularFile::Status status = RegularFile::Read(file, kMaxBytes, text);
    nlohmann::json root = nlohmann::json::object();
    if (status != RegularFile::Status::Read) {
        Log::Warning("Settings: cannot read " + file.string() + " (" + RegularFile::Describe(status, kMaxBytes) +
                     "); using defaults");
    } else {
        // Parse errors quote the text they stopped at, which may be a secret: only the file is named.
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_object()) {
            HideSecrets(parsed);
            root = std::move(parsed);
        } else {
            Log::Warning("Settings: " + file.string() + " is not a JSON object; using defaults");
        }
    }
    Cache() = std::move(root);
    return *Cache();
}

}  // namespace Engine
