#include "publisher/LocalizationService.h"

#include <algorithm>

#include "platform/Assets.h"
#include "platform/DeviceLanguage.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextCase.h"

namespace Oru::Localization {
namespace {

constexpr const char* kPreferenceKey = "localization";
constexpr size_t kMaxLanguageNameLength = 64;

bool ReadAsset(const std::string& path, std::string& text) { return Engine::Assets::ReadText(path + ".csv", text); }

LocalizationService::TextLoader& Loader() {
    static LocalizationService::TextLoader loader = ReadAsset;
    return loader;
}

// The name comes from the saved preferences and the environment, so it is a file name only when
// it cannot climb out of the Localization folder: letters, digits, '_' and '-', as every language
// name the game knows is spelled.
bool IsSafeLanguageName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLanguageNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string_view Trim(std::string_view text, char c) {
    const size_t begin = text.find_first_not_of(c);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(c) - begin + 1);
}

bool IsChinese(std::string_view language) {
    return language == "Chinese" || language == "ChineseSimplified" || language == "ChineseTraditional";
}

}  // namespace

void LocalizationService::Awake() { Initialize(); }

void LocalizationService::Initialize() {
    // The write below leaves in force the table of the language it ends on, the default one after
    // a fallback included, so there is nothing to load a second time.
    Localization(GetLocalization());
}

void LocalizationService::Localization(std::string value) {
    _localization = value;
    const uint64_t change = ++changes_;
    if (std::optional<Table> table = LoadLocalizeFileHelper())
        localizationLibrary = std::move(*table);
    else if (changes_ == change)
        localizationLibrary.clear();
    SetLocalization(value);
    OnChangeLocalization.Invoke();
}

std::string LocalizationService::LocalizationFilePath() { return LocalizationPath + _localization; }

std::string LocalizationService::GetTextByKey(std::string_view key) const {
    return GetTextByKeyWithLocalize(key, _localization);
}

std::string LocalizationService::GetTextByKeyWithLocalize(std::string_view key, std::string_view localize) const {
    if (key.empty() || localize.empty()) return "[EMPTY]";
    const auto entry = localizationLibrary.find(std::string(key));
    if (entry == localizationLibrary.end()) return "[ERROR KEY " + std::string(key) + "]";
    std::string_view text = Engine::TextCase::TrimWhiteSpace(entry->second);
    text = Trim(Trim(text, ','), '"');
    return Engine::TextCase::ToUpper(text, Engine::DeviceLanguage::LocaleId());
}

std::optional<LocalizationService::Table> LocalizationService::LoadLocalizeFileHelper() {
    std::optional<std::string> text = LoadCurrentFile();
    if (!text) {
        // One fallback per change: when the default language has no file either, its own write
        // comes back here and must not start another one.
        if (_localization != DefaultLocalizationName && !loadingDefault_) LoadDefault();
        return std::nullopt;
    }
    return ParseLocalizeFile(CSVReader::SplitCsvGrid(*text));
}

std::vector<std::string> LocalizationService::GetLocalizations() const {
    std::vector<std::string> keys;
    keys.reserve(localizationLibrary.size());
    for (const auto& entry : localizationLibrary) keys.push_back(entry.first);
    return keys;
}

std::optional<std::vector<std::string>> LocalizationService::GetLocalizationKeys() {
    std::optional<std::string> text = LoadCurrentFile();
    if (!text) return std::nullopt;
    std::vector<std::string> keys;
    for (const auto& entry : ParseLocalizeFile(CSVReader::SplitCsvGrid(*text))) keys.push_back(entry.first);
    return keys;
}

void LocalizationService::SetTextLoader(TextLoader loader) { Loader() = loader ? std::move(loader) : ReadAsset; }

std::string LocalizationService::GetLocalization() {
    return Engine::Preferences::GetString(kPreferenceKey, Engine::DeviceLanguage::Name());
}

void LocalizationService::SetLocalization(const std::string& localize) {
    Engine::Preferences::SetString(kPreferenceKey, localize);
}

void LocalizationService::LoadDefault() {
    const bool chinese = IsChinese(Engine::DeviceLanguage::Name());
    loadingDefault_ = true;
    Localization(std::string(chinese ? DefaultChineseLocalization : DefaultLocalizationName));
    loadingDefault_ = false;
}

LocalizationService::Table LocalizationService::ParseLocalizeFile(const CSVReader::Grid& grid) {
    Table table;
    if (grid.empty()) return table;
    const size_t rows = grid[0].size();
    for (size_t row = 1; row < rows; ++row) {
        const std::string& key = grid[0][row];
        if (key.empty()) continue;
        for (size_t column = 1; column < grid.size(); ++column) {
            const std::string& cell = grid[column][row];
            if (cell.empty()) continue;
            if (!table.try_emplace(key, cell).second) Engine::Log::Error("Key " + key + " already exist");
        }
    }
    return table;
}

std::optional<std::string> LocalizationService::LoadCurrentFile() {
    std::string text;
    if (!IsSafeLanguageName(_localization) || !Loader()(LocalizationFilePath(), text)) return std::nullopt;
    return text;
}

}  // namespace Oru::Localization
