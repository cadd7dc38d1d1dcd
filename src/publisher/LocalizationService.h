#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CallbackList.h"
#include "platform/storage/RegularFile.h"
#include "publisher/CSVReader.h"
#include "publisher/MonoSingleton.h"

namespace Oru::Localization {

// The texts of the current language, by key. Reach it through LocalizationService::Instance().
//
// When it is created it picks the language (the one saved under the preference "localization",
// else the device language) and loads the file "Localization/<language>" of the assets. A
// language whose file does not load falls back to the first language that does: the default one
// ("Chinese" on a device set to any Chinese, else "English"), then English, then every other
// language the game can name. A file that should be there (the default's, English's) but is
// missing, and any file that exists but cannot be read or holds no texts, is logged as an error.
// Every lookup comes back trimmed and upper case. docs/localization.md describes the files.
class LocalizationService : public MonoSingleton<LocalizationService> {
public:
    using Table = std::unordered_map<std::string, std::string>;
    // Reads the text resource at `path` (e.g. "Localization/English", without an extension) into
    // `text`, and says whether it was read or why not.
    using TextLoader = std::function<Engine::RegularFile::Status(const std::string& path, std::string& text)>;

    static constexpr std::string_view DefaultLocalizationName = "English";
    static constexpr std::string_view DefaultChineseLocalization = "Chinese";
    static inline const std::string LocalizationPath = "Localization/";

    // Runs Initialize.
    void Awake() override;

    // The current language, one for the whole process; "English" until a service sets it.
    const std::string& Localization() const { return _localization; }
    // Switches to `value`: loads its file (or the default language's when it has none), saves
    // `value` under "localization" even then, and notifies every subscriber.
    void Localization(std::string value);
    // LocalizationPath + the current language.
    static std::string LocalizationFilePath();

    // The text of `key` in the current language: trimmed of white space, then of commas, then of
    // double quotes at both ends, and upper-cased by the case rules of the language shown. "[ERROR KEY <key>]"
    // for a key the table lacks, "[EMPTY]" for the empty key.
    std::string GetTextByKey(std::string_view key) const;
    // The text of `key` trimmed as GetTextByKey trims it but not upper-cased: for unit symbols,
    // whose case is their meaning ("m", "/min", "мин", "Std.").
    std::string GetTextByKeyAsWritten(std::string_view key) const;
    // The form of `key` that `count` takes by the plural rules of the language shown: the text of
    // "<key>_one", "<key>_few", "<key>_many", ... (the CLDR category), else of "<key>_other", else of
    // `key` itself. A language without plural forms (Chinese) needs only `key`.
    std::string GetPluralTextByKey(std::string_view key, int64_t count) const;
    // As GetTextByKey, cased by the rules of the language named `localize`; "[EMPTY]" also when it
    // is empty.
    std::string GetTextByKeyWithLocalize(std::string_view key, std::string_view localize) const;

    // The parsed file of the current language; none when it does not load or its name could reach
    // outside the Localization folder, after switching to the first language that loads (unless
    // this load is that switch's own).
    std::optional<Table> LoadLocalizeFileHelper();
    // Some language loaded: the table in force holds texts. The game does not start without one.
    bool HasTexts() const { return !localizationLibrary.empty(); }
    // Every key of the table in force, in no particular order.
    std::vector<std::string> GetLocalizations() const;
    // Every key of the current language's file, read afresh; none without a file (no fallback).
    static std::optional<std::vector<std::string>> GetLocalizationKeys();

    // Called after every change of language, the fallback's own change included.
    Core::CallbackList<> OnChangeLocalization;

    // Where every language file is read from. The default reads the assets folder (adding
    // ".csv"); an empty loader restores it. Tests hand in file texts here.
    static void SetTextLoader(TextLoader loader);

private:
    static inline std::string _localization = "English";

    void Initialize();
    static std::string GetLocalization();
    static void SetLocalization(const std::string& localize);
    void LoadDefault();
    static Table ParseLocalizeFile(const CSVReader::Grid& grid);
    static std::optional<std::string> LoadCurrentFile();
    // The table of the current language's file, logging why when it does not load; a missing
    // file is logged only when `expected`.
    static std::optional<Table> LoadCurrentTable(bool expected);
    // The languages to fall back to, in order: the default, English, every other known name.
    static std::vector<std::string> FallbackOrder();

    Table localizationLibrary;
    // Counts language changes, so that a change can tell that a fallback ran inside it.
    uint64_t changes_ = 0;
    bool loadingDefault_ = false;
    // The table the fallback found, handed to its own write of Localization so that the file is
    // not read and parsed twice.
    std::optional<Table> fallbackTable_;
};

}  // namespace Oru::Localization
