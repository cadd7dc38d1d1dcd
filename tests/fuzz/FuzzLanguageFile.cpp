// A language file: split, parsed into a table and every text looked up (trimmed and upper-cased
// by ICU with the case rules of a few languages).
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/base/Log.h"
#include "platform/storage/RegularFile.h"
#include "platform/scene/Scene.h"
#include "publisher/LocalizationService.h"

namespace {

using Oru::Localization::LocalizationService;

// Holds the current input, shared between the fuzz target, which fills it, and the text loader,
// which hands it out as the English file.
std::string& Served() {
    static std::string text;
    return text;
}

Engine::Scene& TheScene() {
    static Engine::Scene scene;
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetMuted(true);
    Engine::Scene::SetCurrent(&TheScene());
    // Any path but the English one is reported missing, so the input is the only language text
    // there is.
    LocalizationService::SetTextLoader([](const std::string& path, std::string& text) {
        if (path != "Localization/English") return Engine::RegularFile::Status::Missing;
        text = Served();
        return Engine::RegularFile::Status::Read;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Served().assign(reinterpret_cast<const char*>(data), size);
    static const char* const kDevices[] = {"English", "Turkish", "Greek", "German"};
    // The input's length picks the device language, so the same input always runs under the same
    // one.
    Engine::DeviceLanguage::SetOverride(kDevices[size % 4]);
    LocalizationService* service = LocalizationService::Instance();
    service->Localization("English");
    for (const std::string& key : service->GetLocalizations()) service->GetTextByKey(key);
    // Tries the text before the first comma as a key even if the table did not accept it; without
    // a comma the whole input is the key.
    service->GetTextByKey(std::string(Served(), 0, Served().find(',')));
    LocalizationService::GetLocalizationKeys();
    return 0;
}
