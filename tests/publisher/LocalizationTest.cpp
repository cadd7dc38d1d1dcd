/*
 * Tests the text table of LocalizationService and the UILocalization labels that show its texts.
 * The fixture swaps the file loader for one that serves an in-memory map and records each request.
 * The first Instance() call in an empty scene creates the service, which then picks its language
 * and loads its table, so files, preferences and device language must be in place before it. Later
 * language changes reload the table and notify subscribers, labels among them. A second fixture
 * returns to the real assets to compare the shipped files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/Assets.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/RegularFile.h"
#include "platform/device/TextCase.h"
#include "platform/scene/Scene.h"
#include "publisher/ITextTarget.h"
#include "publisher/LocalizationService.h"
#include "publisher/UILocalization.h"

namespace {

using Engine::DeviceLanguage;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;
using Oru::Localization::ITextTarget;
using Oru::Localization::LocalizationService;
using Oru::Localization::UILocalization;

constexpr Engine::Color kRed{1, 0, 0, 1};

// Stands in for the engine's text components.
class FakeText : public Engine::Component, public ITextTarget {
public:
    // The surface decides which output of a label this becomes: Interface is found as UiText,
    // World as MeshText.
    explicit FakeText(Surface surface = Surface::Interface) : surface_(surface) {}
    void SetText(std::string value) override { text = std::move(value); }
    void SetColor(Engine::Color value) override { color = value; }
    Surface TextSurface() const override { return surface_; }

    std::string text;
    Engine::Color color = Engine::Color::White();

private:
    Surface surface_;
};

// A scene of its own, an English device, no saved choice, and language files served from `files`
// (by resource path) instead of the assets folder.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Instance() searches and creates in the current scene, so this has to be set before a
        // test asks for the service.
        Engine::Scene::SetCurrent(&scene);
        Preferences::DeleteAll();
        DeviceLanguage::SetOverride("English");
        // Paths arrive without the .csv extension. The lambda holds a pointer to this fixture, so
        // TearDown has to replace it before the fixture is gone.
        LocalizationService::SetTextLoader([this](const std::string& path, std::string& text) {
            // Recorded before the lookup, so requests that fail are listed as well.
            requested.push_back(path);
            // This map is consulted first, so a path listed in both maps fails with the given
            // status.
            if (const auto why = unreadable.find(path); why != unreadable.end()) return why->second;
            const auto file = files.find(path);
            if (file == files.end()) return Engine::RegularFile::Status::Missing;
            text = file->second;
            return Engine::RegularFile::Status::Read;
        });
    }

    void TearDown() override {
        // The service and the labels go while the scene is still the current one and the loader is
        // still in place.
        scene.Clear();
        // An empty function brings back reading from the assets folder.
        LocalizationService::SetTextLoader({});
        DeviceLanguage::ClearOverride();
        Preferences::DeleteAll();
        Engine::Scene::SetCurrent(nullptr);
    }

    // A file per language whose one entry GOOD names the language, so a lookup tells whose table
    // is in force.
    void AddNamingFile(const std::string& language) {
        // The first line is taken as a header and skipped, so the entry has to be on the second.
        // German's file holds "GOOD,German", which looks up as "GERMAN".
        files["Localization/" + language] = "KEY,TEXT\nGOOD," + language + "\n";
    }

    FakeText* AddText(Engine::GameObject& object, ITextTarget::Surface surface = ITextTarget::Surface::Interface) {
        return object.AddComponent<FakeText>(surface);
    }

    // The label shows nothing yet: its outputs are found when it starts, so callers follow this
    // with scene.RunStarts().
    UILocalization* AddLabel(Engine::GameObject& object, const std::string& key, bool allUpper = false) {
        auto* label = object.AddComponent<UILocalization>();
        label->isNeedAllUpper = allUpper;
        label->Key(key);
        return label;
    }

    Engine::Scene scene;
    std::map<std::string, std::string> files;
    // Files that are there but do not read, and why.
    std::map<std::string, Engine::RegularFile::Status> unreadable;
    std::vector<std::string> requested;
};

struct LookupCase {
    const char* name;
    std::string file;
    std::string key;
    std::string expected;
};

TEST_F(LocalizationTest, LooksTextsUpTrimmedAndUpperCased) {
    // The doubled quote before cheese becomes a single one, while the whole run of quotes at the
    // end is dropped. In the CR LF row the carriage return, the trailing comma and the closing
    // quote all go, which leaves "Max, ok".
    const LookupCase cases[] = {
        {"an entry on the header line is no entry", "GOOD,Good!", "GOOD", "[ERROR KEY GOOD]"},
        {"plain entry", "KEY,TEXT\nGOOD,Good catch!", "GOOD", "GOOD CATCH!"},
        {"enclosing quotes go, the comma inside stays", "KEY,TEXT\nGOOD,\"Nice, catch\"", "GOOD", "NICE, CATCH"},
        {"key ends at a single space", "KEY,TEXT\nGOOD Tap to cast now", "GOOD", "TAP TO CAST NOW"},
        {"run of commas and spaces after the key", "KEY,TEXT\nGOOD, ,Great", "GOOD", "GREAT"},
        {"empty trailing columns", "KEY,TEXT\nGOOD,Great,,,", "GOOD", "GREAT"},
        {"quoted last word loses its closing quote", "KEY,TEXT\nGOOD,\"Say \"\"cheese\"\"\"", "GOOD", "SAY \"CHEESE"},
        {"CR LF line ends", "KEY,TEXT\r\nGOOD,Great\r\nMAX,\"Max, ok\",\r\n", "MAX", "MAX, OK"},
        {"separators before the key", "KEY,TEXT\n , GOOD,Great", "GOOD", "GREAT"},
        {"a key without text is no entry", "KEY,TEXT\nGOOD\nGOOD , \n", "GOOD", "[ERROR KEY GOOD]"},
        {"keys are case-sensitive", "KEY,TEXT\nGood,Great", "GOOD", "[ERROR KEY GOOD]"},
        {"missing key shown as written", "KEY,TEXT\nGOOD,Great", "nope", "[ERROR KEY nope]"},
        {"empty key", "KEY,TEXT\nGOOD,Great", "", "[EMPTY]"},
        {"Cyrillic is upper-cased too", "KEY,TEXT\nGOOD,Лови рыбу", "GOOD", "ЛОВИ РЫБУ"},
        {"backslash-n stays two characters", "KEY,TEXT\nGOOD,One\\nTwo", "GOOD", "ONE\\NTWO"},
    };
    // No file exists yet, so the service starts with an empty table and each row below fills it.
    LocalizationService& service = *LocalizationService::Instance();
    for (const LookupCase& c : cases) {
        files["Localization/English"] = c.file;
        // English is set again for each row, so setting the language already in force must still
        // read the file anew.
        service.Localization("English");
        EXPECT_EQ(service.GetTextByKey(c.key), c.expected) << c.name;
    }
}

TEST_F(LocalizationTest, EmptyLanguageNameLooksUpNothing) {
    AddNamingFile("English");
    const LocalizationService& service = *LocalizationService::Instance();
    // The language argument just has to be non-empty; it does not choose a table. "anything" still
    // gives the text of the English table in force.
    EXPECT_EQ(service.GetTextByKeyWithLocalize("GOOD", ""), "[EMPTY]");
    EXPECT_EQ(service.GetTextByKeyWithLocalize("GOOD", "anything"), "ENGLISH");
}

TEST_F(LocalizationTest, DuplicateKeyKeepsTheFirstTextAndLogsOnce) {
    files["Localization/English"] = "KEY,TEXT\nGOOD,First\nMAX,Max\nGOOD,Second\n";
    // Set up before Instance(), because the table is loaded, and the duplicate logged, inside that
    // call.
    LogCapture log;

    const LocalizationService& service = *LocalizationService::Instance();

    EXPECT_EQ(service.GetTextByKey("GOOD"), "FIRST");
    EXPECT_EQ(service.GetTextByKey("MAX"), "MAX");
    // The total and the count of this message are both 1, so the duplicate is the sole error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Key GOOD already exist"), 1);
}

// The case rules are those of the language shown, whatever the device is set to: Turkish chosen
// on an English device writes "DİL", English on a Turkish device "ISTANBUL".
TEST_F(LocalizationTest, UpperCasesByTheLanguageShown) {
    struct Case {
        const char* device;
        const char* shown;
        std::string text;
        std::string expected;
    };
    // Turkish turns i into İ and ı into I, while English turns both into I. The Greek row loses
    // its accents, and ß grows into SS, so the result can be longer than the text.
    const Case cases[] = {
        {"English", "Turkish", "dil istanbul ılık", "DİL İSTANBUL ILIK"},
        {"Turkish", "English", "istanbul ılık", "ISTANBUL ILIK"},
        {"Turkish", "Turkish", "istanbul", "İSTANBUL"},
        {"English", "Russian", "Забросить ёрш", "ЗАБРОСИТЬ ЁРШ"},
        {"English", "Greek", "Καλημέρα ψαράς", "ΚΑΛΗΜΕΡΑ ΨΑΡΑΣ"},
        {"English", "German", "Straße", "STRASSE"},
    };
    LocalizationService& service = *LocalizationService::Instance();
    for (const Case& c : cases) {
        DeviceLanguage::SetOverride(c.device);
        files["Localization/" + std::string(c.shown)] = "KEY,TEXT\nGOOD," + c.text;
        service.Localization(c.shown);
        // If the service had fallen back to another language, the text would come from another
        // table and follow other case rules.
        ASSERT_EQ(service.Localization(), c.shown);
        EXPECT_EQ(service.GetTextByKey("GOOD"), c.expected) << c.shown << " on " << c.device;
        EXPECT_EQ(service.GetTextByKeyAsWritten("GOOD"), c.text) << "as written: not upper-cased";
    }
}

// A count picks its form by the plural rules of the language shown, falling back to the "other"
// form and then to the plain key.
TEST_F(LocalizationTest, ACountTakesThePluralFormOfTheLanguageShown) {
    // The plain FISH entries end in a question mark, so a needless fall back to the plain key
    // would show up as a wrong text. Chinese has the plain key alone and depends on that fallback.
    files["Localization/Russian"] =
        "KEY,TEXT\nFISH,рыб?\nFISH_one,рыба\nFISH_few,рыбы\nFISH_many,рыб\nFISH_other,рыбы\nM,м\n";
    files["Localization/English"] = "KEY,TEXT\nFISH,fishes?\nFISH_one,fish\nFISH_other,fishes\nM,m\n";
    files["Localization/Chinese"] = "KEY,TEXT\nFISH,条鱼\n";
    struct Case {
        const char* language;
        int64_t count;
        const char* expected;
    };
    // 112 ends in 12 and takes FISH_many, while 21 takes FISH_one. For Chinese any count is
    // "other"; FISH_other is not in its file, so FISH is used.
    const Case cases[] = {
        {"Russian", 1, "РЫБА"},   {"Russian", 21, "РЫБА"},  {"Russian", 2, "РЫБЫ"},  {"Russian", 4, "РЫБЫ"},
        {"Russian", 5, "РЫБ"},    {"Russian", 11, "РЫБ"},   {"Russian", 0, "РЫБ"},   {"Russian", 112, "РЫБ"},
        {"English", 1, "FISH"},   {"English", 0, "FISHES"}, {"English", 2, "FISHES"},
        {"Chinese", 1, "条鱼"},   {"Chinese", 7, "条鱼"},
    };
    LocalizationService& service = *LocalizationService::Instance();
    for (const Case& c : cases) {
        service.Localization(c.language);
        EXPECT_EQ(service.GetPluralTextByKey("FISH", c.count), c.expected) << c.language << " " << c.count;
    }
    service.Localization("English");
    // The placeholder names the plain key, not the NOPE_one that was tried before it.
    EXPECT_EQ(service.GetPluralTextByKey("NOPE", 1), "[ERROR KEY NOPE]") << "a missing key still shows";
}

struct StartCase {
    const char* name;
    // No value means nothing was saved, and the device language is used. An empty string is a
    // saved choice: on a Russian device it leads to English.
    std::optional<std::string> saved;
    std::string device;
    std::vector<std::string> languagesWithFiles;
    std::string expectedLanguage;
    // The name asked for stays saved even when another language had to take over, so this can
    // differ from expectedLanguage.
    std::string expectedSaved;
    std::string expectedGood;
};

TEST_F(LocalizationTest, StartPicksTheSavedOrDeviceLanguageAndFallsBack) {
    // The search goes from the wanted language to the default, which is Chinese on a Chinese
    // device and English otherwise, then to English, then to another language that loads. With
    // French saved on a Chinese device and just an English file, French and Chinese both fail and
    // English is used. With no files at all English stays in force with an empty table.
    const StartCase cases[] = {
        {"device language", std::nullopt, "Russian", {"English", "Russian"}, "Russian", "Russian", "RUSSIAN"},
        {"saved choice beats the device", "German", "Russian", {"English", "Russian", "German"}, "German", "German",
         "GERMAN"},
        {"ChineseTraditional without a file", std::nullopt, "ChineseTraditional", {"English", "Chinese"}, "Chinese",
         "ChineseTraditional", "CHINESE"},
        {"ChineseSimplified without a file", std::nullopt, "ChineseSimplified", {"English", "Chinese"}, "Chinese",
         "ChineseSimplified", "CHINESE"},
        {"other language without a file", std::nullopt, "Japanese", {"English", "Chinese"}, "English", "Japanese",
         "ENGLISH"},
        {"saved unknown name on a Chinese device", "Klingon", "Chinese", {"English", "Chinese"}, "Chinese", "Klingon",
         "CHINESE"},
        {"saved empty name", "", "Russian", {"English", "Russian"}, "English", "", "ENGLISH"},
        {"no file at all: every key shows", std::nullopt, "English", {}, "English", "English", "[ERROR KEY GOOD]"},
        {"default without a file: on to English", "French", "Chinese", {"English"}, "English", "French", "ENGLISH"},
        {"English without a file: on to the next that loads", std::nullopt, "English", {"German", "Russian"}, "German",
         "English", "GERMAN"},
    };
    for (const StartCase& c : cases) {
        // This removes the service of the previous row, so that Instance() makes a new one that
        // goes through the whole start again.
        scene.Clear();
        files.clear();
        Preferences::DeleteAll();
        if (c.saved) Preferences::SetString("localization", *c.saved);
        DeviceLanguage::SetOverride(c.device);
        for (const std::string& language : c.languagesWithFiles) AddNamingFile(language);

        const LocalizationService& service = *LocalizationService::Instance();

        EXPECT_EQ(service.Localization(), c.expectedLanguage) << c.name;
        EXPECT_EQ(LocalizationService::LocalizationFilePath(), "Localization/" + c.expectedLanguage) << c.name;
        EXPECT_EQ(Preferences::GetString("localization", "<none>"), c.expectedSaved) << c.name;
        EXPECT_EQ(service.GetTextByKey("GOOD"), c.expectedGood) << c.name;
    }
}

// A file that should be there and is not, or one that is there and does not load, is logged once
// by name, and the next language that loads takes over. A language no file was made for falls back
// without a word.
TEST_F(LocalizationTest, AFileThatDoesNotLoadIsLoggedAndTheNextLanguageThatLoadsTakesOver) {
    using Status = Engine::RegularFile::Status;
    struct Case {
        const char* name;
        std::string device;
        std::vector<std::string> languagesWithFiles;
        std::map<std::string, Status> unreadableFiles;
        std::map<std::string, std::string> texts;  // files with these texts instead of a naming one
        std::string expectedLanguage;
        const char* error;  // nullptr: nothing to log
    };
    // ChineseTraditional has no file of its own, which is not reported, but the missing Chinese
    // default is. The messages name the file with .csv although the loader is asked without it.
    const Case cases[] = {
        {"English missing", "English", {"German", "Russian"}, {}, {}, "German",
         "Localization: the language file Localization/English.csv is missing"},
        {"a folder in English's place", "English", {"Russian"}, {{"English", Status::NotRegular}}, {}, "Russian",
         "Localization: cannot read the language file Localization/English.csv (not a regular file)"},
        {"English too large", "English", {"Russian"}, {{"English", Status::TooLarge}}, {}, "Russian",
         "Localization/English.csv (larger than 16777216 bytes)"},
        {"English with no texts", "English", {"Russian"}, {}, {{"English", "KEY,TEXT\n\n"}}, "Russian",
         "Localization: the language file Localization/English.csv holds no texts"},
        {"a broken German", "German", {"English"}, {{"German", Status::Unreadable}}, {}, "English",
         "Localization: cannot read the language file Localization/German.csv (unreadable)"},
        {"the Chinese default missing", "ChineseTraditional", {"English"}, {}, {}, "English",
         "Localization: the language file Localization/Chinese.csv is missing"},
        {"an untranslated language", "Japanese", {"English"}, {}, {}, "English", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        files.clear();
        unreadable.clear();
        Preferences::DeleteAll();
        DeviceLanguage::SetOverride(c.device);
        for (const std::string& language : c.languagesWithFiles) AddNamingFile(language);
        for (const auto& [language, status] : c.unreadableFiles) unreadable["Localization/" + language] = status;
        // Written after the naming files, so these texts replace the entry of a language listed in
        // both.
        for (const auto& [language, text] : c.texts) files["Localization/" + language] = text;
        // One capture per row starts the counts at zero, and it has to exist before Instance()
        // does the loading.
        LogCapture log;

        const LocalizationService& service = *LocalizationService::Instance();

        EXPECT_EQ(service.Localization(), c.expectedLanguage);
        EXPECT_TRUE(service.HasTexts());
        EXPECT_EQ(service.GetTextByKey("GOOD"), Engine::TextCase::ToUpper(c.expectedLanguage, "en"));
        EXPECT_EQ(Preferences::GetString("localization"), c.device) << "the asked-for language stays saved";
        // The total is checked besides the message, so the languages tried on the way cannot add
        // errors of their own.
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
        }
    }
}

TEST_F(LocalizationTest, WhenNoLanguageLoadsTheTableIsEmptyAndSaysSo) {
    // English cannot be read and German holds a header without entries, so both candidates fail in
    // different ways and each is logged by name.
    unreadable["Localization/English"] = Engine::RegularFile::Status::NotRegular;
    files["Localization/German"] = "KEY,TEXT\n";
    LogCapture log;
    const LocalizationService& service = *LocalizationService::Instance();
    EXPECT_FALSE(service.HasTexts());
    EXPECT_EQ(service.GetTextByKey("GOOD"), "[ERROR KEY GOOD]");
    EXPECT_EQ(log.Count(LogLevel::Error, "Localization/English.csv"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Localization/German.csv holds no texts"), 1);
}

TEST_F(LocalizationTest, ChangingLanguageNotifiesAfterEachWrite) {
    for (const char* language : {"English", "Russian", "Chinese"}) AddNamingFile(language);
    LocalizationService& service = *LocalizationService::Instance();
    std::vector<std::string> seen;
    // The callback looks a text up while it is being notified, which shows whose table is in force
    // at that moment.
    const Core::CallbackToken subscription = service.OnChangeLocalization.Add([&] { seen.push_back(service.GetTextByKey("GOOD")); });

    service.Localization("Russian");
    EXPECT_EQ(seen, (std::vector<std::string>{"RUSSIAN"}));
    EXPECT_EQ(Preferences::GetString("localization"), "Russian");

    // The fallback is a write of its own: its notification comes first, with its table already in
    // force, then the outer one.
    DeviceLanguage::SetOverride("ChineseTraditional");
    seen.clear();
    // ChineseTraditional has no file, so the setter first sets Chinese, which notifies, and then
    // notifies for itself. Both callbacks read the Chinese table.
    service.Localization("ChineseTraditional");
    EXPECT_EQ(seen, (std::vector<std::string>{"CHINESE", "CHINESE"}));
    EXPECT_EQ(service.Localization(), "Chinese");
    // The inner write for Chinese does not last in the preferences: the name of the outer call is
    // what remains.
    EXPECT_EQ(Preferences::GetString("localization"), "ChineseTraditional");

    // The callback refers to local variables of this test, while the service lives on until
    // TearDown clears the scene.
    service.OnChangeLocalization.Remove(subscription);
    seen.clear();
    service.Localization("English");
    EXPECT_TRUE(seen.empty());
}

TEST_F(LocalizationTest, LanguageNamesCannotLeaveTheLocalizationFolder) {
    // The rejected names contain slashes, backslashes, dots or a null character. The last one is
    // given its length of 10, because otherwise the string would end at the null and be plain
    // "Russian".
    const std::string names[] = {
        "..",     "../English",   "../../../../etc/passwd", "/etc/passwd", "Localization/../English",
        "a/b",    "..\\English",  "English/",               "Eng.lish",    std::string("Russian\0/x", 10),
    };
    // If a name reached the loader, these would be found.
    files["Localization/../English"] = "KEY,TEXT\nGOOD,escaped\n";
    files["/etc/passwd"] = "KEY,TEXT\nGOOD,escaped\n";
    for (const std::string& name : names) {
        // A name can come from the saved preference or from the device, and both ways must be
        // checked before a path is built.
        for (const bool fromDevice : {false, true}) {
            scene.Clear();
            Preferences::DeleteAll();
            requested.clear();
            AddNamingFile("English");
            if (fromDevice)
                DeviceLanguage::SetOverride(name);
            else
                Preferences::SetString("localization", name);

            const LocalizationService& service = *LocalizationService::Instance();

            EXPECT_EQ(service.Localization(), "English") << name;
            EXPECT_EQ(service.GetTextByKey("GOOD"), "ENGLISH") << name;
            // Exact equality shows that the bad name was not tried at all and that English was
            // loaded once.
            EXPECT_EQ(requested, (std::vector<std::string>{"Localization/English"})) << name;
            // The next pass that uses the preferences expects an English device and does not set
            // one itself.
            DeviceLanguage::SetOverride("English");
        }
    }
}

TEST_F(LocalizationTest, KeysOfTheTableAndOfTheFile) {
    files["Localization/English"] = "KEY,TEXT\nGOOD,Good\nMAX,Max\n";
    files["Localization/German"] = "KEY,TEXT\nGOOD,Gut\n";
    LocalizationService& service = *LocalizationService::Instance();

    std::vector<std::string> keys = service.GetLocalizations();
    // Sorted because the test does not rely on the order in which the table returns its keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"GOOD", "MAX"}));

    // The file changes without a language switch: GetLocalizationKeys reads it again and sees
    // SOUND, while the table in memory is not reloaded.
    files["Localization/English"] = "KEY,TEXT\nSOUND,Sound\n";
    EXPECT_EQ(LocalizationService::GetLocalizationKeys(), (std::vector<std::string>{"SOUND"}));

    // Read afresh: a file gone since the switch has no keys, and no fallback happens.
    service.Localization("German");
    files.erase("Localization/German");
    // No value means the file did not load, which differs from an empty list of keys.
    EXPECT_EQ(LocalizationService::GetLocalizationKeys(), std::nullopt);
    EXPECT_EQ(service.Localization(), "German");
    // The table loaded at the switch stays in use after its file is gone.
    EXPECT_EQ(service.GetTextByKey("GOOD"), "GUT");
}

TEST_F(LocalizationTest, InstanceFindsOrMakesTheOneService) {
    AddNamingFile("English");
    // The service sits on an object with another name, so Instance() has to find it by its
    // component and must not create a second one.
    auto* byHand = scene.CreateObject("Services")->AddComponent<LocalizationService>();
    EXPECT_EQ(LocalizationService::Instance(), byHand);
    EXPECT_EQ(scene.Find("LocalizationService"), nullptr);

    scene.Clear();
    // The earlier service went with the scene, so a pointer kept from before would be stale; a new
    // object is made instead.
    LocalizationService* made = LocalizationService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->gameObject(), scene.Find("LocalizationService"));
    EXPECT_EQ(LocalizationService::Instance(), made);
    EXPECT_EQ(scene.objectCount(), 1u);
    // Made by the first read: it has already chosen its language and loaded its table.
    EXPECT_EQ(made->GetTextByKey("GOOD"), "ENGLISH");

    scene.Clear();
    // Without a current scene there is nowhere to look or create, and the result is null.
    Engine::Scene::SetCurrent(nullptr);
    EXPECT_EQ(LocalizationService::Instance(), nullptr);
    Engine::Scene::SetCurrent(&scene);
}

TEST_F(LocalizationTest, LabelShowsItsKeyAtStartAndAfterEveryChange) {
    // The file holds a backslash and an n, not a line break. The service leaves them as two
    // characters; it is the label that shows a real line break, as the Russian text below proves.
    files["Localization/English"] = "KEY,TEXT\nGOOD,Good!\nNOTIF_1,Come back\\nnow\n";
    files["Localization/Russian"] = "KEY,TEXT\nGOOD,Хорошо!\nNOTIF_1,Вернись\\nскорее\n";
    Engine::GameObject* object = scene.CreateObject("Label");
    FakeText* text = AddText(*object);
    UILocalization* label = AddLabel(*object, "GOOD");
    EXPECT_EQ(text->text, "") << "outputs are found when the label starts";

    // No service exists at this point; the label's start brings it into being along with its
    // table.
    scene.RunStarts();
    EXPECT_EQ(text->text, "GOOD!");
    EXPECT_EQ(label->UiText(), text);
    EXPECT_EQ(label->MeshText(), nullptr);

    LocalizationService::Instance()->Localization("Russian");
    EXPECT_EQ(text->text, "ХОРОШО!");

    // Once the label has started, a new key is shown at once, without another start or frame.
    label->Key("NOTIF_1");
    EXPECT_EQ(text->text, "ВЕРНИСЬ\nСКОРЕЕ");
    EXPECT_EQ(text->color, Engine::Color::White());
}

TEST_F(LocalizationTest, LabelPaintsPlaceholdersRed) {
    struct Case {
        const char* name;
        std::string key;
        bool allUpper;
        std::string expectedText;
        bool red;
    };
    // Red marks a placeholder shown as written. For "nope" the plain placeholder is red, but the
    // upper-cased one keeps the text's own white.
    const Case cases[] = {
        {"found key", "GOOD", false, "GOOD!", false},
        {"missing key", "MAX", false, "[ERROR KEY MAX]", true},
        {"empty key", "", false, "[EMPTY]", true},
        {"upper-cased placeholder of a lower-case key", "nope", true, "[ERROR KEY NOPE]", false},
        {"missing lower-case key", "nope", false, "[ERROR KEY nope]", true},
    };
    files["Localization/English"] = "KEY,TEXT\nGOOD,Good!\n";
    for (const Case& c : cases) {
        // A new object per row starts out white, so a red left by an earlier row cannot carry
        // over.
        Engine::GameObject* object = scene.CreateObject(c.name);
        FakeText* text = AddText(*object);
        AddLabel(*object, c.key, c.allUpper);
        scene.RunStarts();

        EXPECT_EQ(text->text, c.expectedText) << c.name;
        EXPECT_EQ(text->color, c.red ? kRed : Engine::Color::White()) << c.name;
    }
}

TEST_F(LocalizationTest, LabelWritesToBothOutputsOfItsObject) {
    AddNamingFile("English");
    Engine::GameObject* object = scene.CreateObject("Label");
    // The world text is added first, so the outputs are told apart by their surface and not by
    // their order on the object.
    FakeText* world = AddText(*object, ITextTarget::Surface::World);
    FakeText* screen = AddText(*object);
    UILocalization* label = AddLabel(*object, "MISSING");
    scene.RunStarts();

    EXPECT_EQ(label->UiText(), screen);
    EXPECT_EQ(label->MeshText(), world);
    for (const FakeText* output : {screen, world}) {
        EXPECT_EQ(output->text, "[ERROR KEY MISSING]");
        EXPECT_EQ(output->color, kRed);
    }
    EXPECT_TRUE(label->IsHasOutputHelper());

    // This label is never started, so the answer has to come from the object's components and not
    // from outputs stored at the start.
    auto* bare = scene.CreateObject("Bare")->AddComponent<UILocalization>();
    EXPECT_FALSE(bare->IsHasOutputHelper());
}

TEST_F(LocalizationTest, DestroyedLabelIsNoLongerRefreshed) {
    for (const char* language : {"English", "Russian"}) AddNamingFile(language);
    Engine::GameObject* object = scene.CreateObject("Label");
    FakeText* text = AddText(*object);
    UILocalization* label = AddLabel(*object, "GOOD");
    scene.RunStarts();
    ASSERT_EQ(text->text, "ENGLISH");

    // Just the label is destroyed. Its object and text component remain, so the text can still be
    // read, and it would change if the label were still subscribed.
    scene.Destroy(label);
    scene.EndFrame();
    LocalizationService::Instance()->Localization("Russian");

    EXPECT_EQ(text->text, "ENGLISH");
}

// The language files the game ships, read from the assets folder.
class ShippedLanguageFilesTest : public LocalizationTest {
protected:
    void SetUp() override {
        // The base version must run first: it installs the map loader, which the next step then
        // replaces with reading from the assets folder.
        LocalizationTest::SetUp();
        LocalizationService::SetTextLoader({});
    }

    // A set compares by content, so files may list their keys in different orders.
    static std::set<std::string> KeysOf(const LocalizationService& service) {
        const std::vector<std::string> keys = service.GetLocalizations();
        return {keys.begin(), keys.end()};
    }
};

TEST_F(ShippedLanguageFilesTest, EveryFileHasTheEnglishKeysAndNoEmptyText) {
    LocalizationService& service = *LocalizationService::Instance();
    ASSERT_EQ(service.Localization(), "English");
    const std::set<std::string> englishKeys = KeysOf(service);
    ASSERT_FALSE(englishKeys.empty());

    std::set<std::string> languages;
    // The languages are taken from the folder itself, so a newly added file is checked without a
    // change here.
    for (const auto& entry : std::filesystem::directory_iterator(Engine::Assets::Path("Localization"))) {
        ASSERT_EQ(entry.path().extension(), ".csv") << entry.path();
        // The file name without its extension is the language name that the service accepts.
        languages.insert(entry.path().stem().string());
    }
    EXPECT_TRUE(languages.count("Chinese")) << "the default of Chinese devices";

    for (const std::string& language : languages) {
        LogCapture log;
        service.Localization(language);
        // After a fallback the checks below would examine another language's table and could pass
        // by mistake.
        ASSERT_EQ(service.Localization(), language);
        // Entries of every level count, so a duplicate key, which is logged as an error, fails
        // here.
        EXPECT_EQ(log.Entries().size(), 0u) << language;
        EXPECT_EQ(KeysOf(service), englishKeys) << language;
        for (const std::string& key : englishKeys) {
            // A missing key gives a placeholder, not an empty text, so both are looked for.
            const std::string text = service.GetTextByKey(key);
            EXPECT_FALSE(text.empty()) << language << " " << key;
            EXPECT_EQ(text.find("[ERROR KEY"), std::string::npos) << language << " " << key;
        }
    }
}

}  // namespace
