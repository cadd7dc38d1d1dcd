/*
 * Keeps a table of texts for the current language and answers lookups from it. A language change
 * sets the name, loads and parses that file through a replaceable loader, then saves the name and
 * notifies subscribers. When the file gives no table, the load walks a fallback list and re-enters
 * the same change with the first name that loads. The outer and inner change cooperate through the
 * change counter, the loading flag and the parked table. The language name is static while the
 * table belongs to the instance, so static functions can read files without one.
 */
#include "publisher/LocalizationService.h"

#include <algorithm>
#include <utility>

#include "platform/storage/Assets.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/device/LanguageRules.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/device/TextCase.h"

namespace Oru::Localization {
namespace {

constexpr const char* kPreferenceKey = "localization";
constexpr size_t kMaxLanguageNameLength = 64;

Engine::RegularFile::Status ReadAsset(const std::string& path, std::string& text) {
    return Engine::RegularFile::Read(Engine::Assets::Path(path + ".csv"), Engine::Assets::kMaxTextBytes, text);
}

// A function-local static is built on first use, so it is ready whatever the order of static
// initialization. The reference lets SetTextLoader replace the loader in place.
LocalizationService::TextLoader& Loader() {
    static LocalizationService::TextLoader loader = ReadAsset;
    return loader;
}

// The name comes from the saved preferences and the environment, so it is a file name only when
// it cannot climb out of the Localization folder: letters, digits, '_' and '-', as every language
// name the game knows is spelled.
bool IsSafeLanguageName(std::string_view name) {
    // An empty name would leave a path with no file name after the folder.
    if (name.empty() || name.size() > kMaxLanguageNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The result is a view into `text` and is valid only as long as the string behind it. A text made
// up of nothing but `c` gives an empty view.
std::string_view Trim(std::string_view text, char c) {
    const size_t begin = text.find_first_not_of(c);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(c) - begin + 1);
}

bool IsChinese(std::string_view language) {
    return language == "Chinese" || language == "ChineseSimplified" || language == "ChineseTraditional";
}

// The language a device falls back to first: Chinese on a device set to any Chinese.
std::string DefaultLanguage() {
    return std::string(IsChinese(Engine::DeviceLanguage::Name()) ? LocalizationService::DefaultChineseLocalization
                                                                 : LocalizationService::DefaultLocalizationName);
}

// A language whose file always ships, so that its absence is worth an error.
bool IsExpected(std::string_view language) {
    return language == LocalizationService::DefaultLocalizationName || language == DefaultLanguage();
}

}  // namespace

void LocalizationService::Awake() { Initialize(); }

void LocalizationService::Initialize() {
    // The write below leaves in force the table of the language it ends on, the default one after
    // a fallback included, so there is nothing to load a second time.
    Localization(GetLocalization());
}

// With a fallback this runs twice, one call inside the other. Say "Xx" has no file and English
// loads: the outer call takes change 1, the inner call takes change 2, installs the English table,
// saves "English" and notifies. Back outside, the counter is 2 and not 1, so the new table is kept
// rather than cleared. If no language loads, the counter still matches and the old table is
// emptied.
void LocalizationService::Localization(std::string value) {
    _localization = value;
    const uint64_t change = ++changes_;
    if (std::optional<Table> table = LoadLocalizeFileHelper())
        localizationLibrary = std::move(*table);
    else if (changes_ == change)
        localizationLibrary.clear();
    // Runs after any fallback has saved its own name, so the requested name is what stays in the
    // preferences and is tried again at the next start. The language in force remains the
    // fallback's.
    SetLocalization(value);
    OnChangeLocalization.Invoke();
}

std::string LocalizationService::LocalizationFilePath() { return LocalizationPath + _localization; }

std::string LocalizationService::GetTextByKey(std::string_view key) const {
    return GetTextByKeyWithLocalize(key, _localization);
}

std::string LocalizationService::GetTextByKeyAsWritten(std::string_view key) const {
    if (key.empty()) return "[EMPTY]";
    const auto entry = localizationLibrary.find(std::string(key));
    if (entry == localizationLibrary.end()) return "[ERROR KEY " + std::string(key) + "]";
    // The trims run from the outside in: `"Play",` loses its comma, then its quotes, and becomes
    // `Play`. White space is trimmed only once, so spaces inside the quotes survive.
    return std::string(Trim(Trim(Engine::TextCase::TrimWhiteSpace(entry->second), ','), '"'));
}

std::string LocalizationService::GetTextByKeyWithLocalize(std::string_view key, std::string_view localize) const {
    if (key.empty() || localize.empty()) return "[EMPTY]";
    const auto entry = localizationLibrary.find(std::string(key));
    if (entry == localizationLibrary.end()) return "[ERROR KEY " + std::string(key) + "]";
    std::string_view text = Engine::TextCase::TrimWhiteSpace(entry->second);
    text = Trim(Trim(text, ','), '"');
    // Cased by the rules of the language shown, not the device's: Turkish chosen on an English
    // device writes "DİL", English on a Turkish device "ISTANBUL".
    return Engine::TextCase::ToUpper(text, Engine::DeviceLanguage::LocaleIdOf(localize));
}

// For English and the key "coin", a count of 1 looks for "coin_one", then "coin_other", then
// "coin". If none exists, the error text names the plain key and not a plural form.
std::string LocalizationService::GetPluralTextByKey(std::string_view key, int64_t count) const {
    const std::string base(key);
    const std::string form = base + "_" + Engine::LanguageRules::PluralCategory(Engine::DeviceLanguage::LocaleIdOf(_localization), count);
    for (const std::string& candidate : {form, base + "_other"})
        if (localizationLibrary.count(candidate)) return GetTextByKey(candidate);
    return GetTextByKey(key);
}

std::optional<LocalizationService::Table> LocalizationService::LoadLocalizeFileHelper() {
    // The exchange leaves the member empty, so the parked table is handed out once. A plain move
    // would leave the optional engaged, and a later load could receive a moved-from table.
    if (loadingDefault_ && fallbackTable_) return std::exchange(fallbackTable_, std::nullopt);
    std::optional<Table> table = LoadCurrentTable(IsExpected(_localization));
    // One fallback per change: the fallback's own write comes back here and must not start another.
    if (!table && !loadingDefault_) LoadDefault();
    return table;
}

std::optional<LocalizationService::Table> LocalizationService::LoadCurrentTable(bool expected) {
    const std::string file = LocalizationFilePath() + ".csv";
    std::string text;
    // A name that fails the check never reaches the loader. It counts as a missing file, so the
    // caller goes on to the fallback as usual.
    const Engine::RegularFile::Status status =
        IsSafeLanguageName(_localization) ? Loader()(LocalizationFilePath(), text) : Engine::RegularFile::Status::Missing;
    if (status == Engine::RegularFile::Status::Missing) {
        if (expected) Engine::Log::Error("Localization: the language file " + file + " is missing");
        return std::nullopt;
    }
    if (status != Engine::RegularFile::Status::Read) {
        Engine::Log::Error("Localization: cannot read the language file " + file + " (" +
                           Engine::RegularFile::Describe(status, Engine::Assets::kMaxTextBytes) + ")");
        return std::nullopt;
    }
    Table table = ParseLocalizeFile(CSVReader::SplitCsvGrid(text));
    // A file with only a heading row parses to an empty table. Treating that as a failure lets the
    // fallback run; otherwise every lookup would return an error text.
    if (table.empty()) {
        Engine::Log::Error("Localization: the language file " + file + " holds no texts");
        return std::nullopt;
    }
    return table;
}

// The order decides the result, since the first language that loads wins. On a device set to
// Chinese the list begins with Chinese, English; names from the device list that are already
// present are not added again.
std::vector<std::string> LocalizationService::FallbackOrder() {
    std::vector<std::string> order{DefaultLanguage(), std::string(DefaultLocalizationName)};
    for (std::string& name : Engine::DeviceLanguage::Names())
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(std::move(name));
    return order;
}

std::vector<std::string> LocalizationService::GetLocalizations() const {
    std::vector<std::string> keys;
    keys.reserve(localizationLibrary.size());
    for (const auto& entry : localizationLibrary) keys.push_back(entry.first);
    return keys;
}

// A file that can be read but holds no texts gives an empty list, while an unreadable one gives
// none. A key whose cells are all empty is left out, because the parser skips it.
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
    // A copy, because the loop overwrites _localization, which LoadCurrentTable reads to find its
    // file. The copy also restores the name when nothing loads.
    const std::string requested = _localization;
    for (const std::string& name : FallbackOrder()) {
        if (name == requested) continue;
        _localization = name;
        if (std::optional<Table> table = LoadCurrentTable(IsExpected(name))) {
            fallbackTable_ = std::move(table);
            // Both the table and the flag must be set before the nested change: together they make
            // its load take the parked table instead of reading the file again. Clearing the flag
            // afterwards lets later changes fall back in their turn.
            loadingDefault_ = true;
            Localization(name);
            loadingDefault_ = false;
            return;
        }
    }
    // Nothing loads: every text shows its key, and the game refuses to start (the caller's check).
    _localization = requested;
}

// The grid is indexed by column, then row, and each column must be at least as long as the first.
// Row 0 is the heading and column 0 holds the keys: with grid[0] = {"key", "play"} and grid[1] =
// {"text", "Play"}, the table maps "play" to "Play".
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
            // The first text stays. A repeated key, or a second filled cell in the same row, is
            // logged and dropped.
            if (!table.try_emplace(key, cell).second) Engine::Log::Error("Key " + key + " already exist");
        }
    }
    return table;
}

// Logs nothing on failure and starts no fallback, unlike the load used for a language change.
std::optional<std::string> LocalizationService::LoadCurrentFile() {
    std::string text;
    if (!IsSafeLanguageName(_localization) || Loader()(LocalizationFilePath(), text) != Engine::RegularFile::Status::Read)
        return std::nullopt;
    return text;
}

}  // namespace Oru::Localization
