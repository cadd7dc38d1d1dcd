/*
 * Feeds altered copies of the shipped configuration, and some handwritten texts, to the parser and
 * checks that each is refused with a content error naming the file and, where there is one, the
 * field. The shipped file must parse first, which ties every later refusal to its own edit. Range,
 * type, order and size faults are compared by their whole message, while number overflow, broken
 * syntax and deep nesting are matched by part of it, leaving the rest of the wording free.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ContentError.h"
#include "core/MainConfig.h"
#include "platform/storage/Assets.h"

namespace {

using nlohmann::json;

// A failed read is only recorded here, because the ASSERT macros cannot be used in a function that
// returns a value. The parse of the empty text would then throw and end the test.
json ShippedJson() {
    std::string text;
    EXPECT_TRUE(Engine::Assets::ReadText("config/MainConfig.json", text));
    return json::parse(text);
}

// One edit and the error it must cause. The message leaves out the file prefix, which the test
// adds before comparing.
struct BrokenConfig {
    std::function<void(json&)> edit;
    std::string message;  // the whole error
};

TEST(MainConfigErrors, AFieldOutsideItsRangeNamesTheFileAndTheField) {
    const std::string file = "config/MainConfig.json: ";
    // 4294967299 is 2³² + 3: cut to 32 bits it would be 3 and pass the range 1 to 100, so the
    // check has to see the wide value. The 20 put into lengthLine[5] is within its range and fails
    // only because entries must rise. That row reads the entry before it from the shipped file, so
    // retuning it does not break the expected text.
    const BrokenConfig cases[] = {
        {[](json& c) { c.erase("throwsToChangeDay"); }, "throwsToChangeDay: missing"},
        {[](json& c) { c["throwsToChangeDay"] = "three"; }, "throwsToChangeDay: expected a whole number"},
        {[](json& c) { c["throwsToChangeDay"] = 0; }, "throwsToChangeDay: must be from 1 to 1000, got 0"},
        {[](json& c) { c["fishNumberFactor"] = 1000; }, "fishNumberFactor: must be from 0 to 10, got 1000"},
        {[](json& c) { c["fishRareNumFactor"] = -0.5; }, "fishRareNumFactor: must be from 0 to 10, got -0.5"},
        {[](json& c) { c["upgradesConfig"] = 3; }, "upgradesConfig: expected an object"},
        {[](json& c) { c["upgradesConfig"]["lengthStart"] = 2147483647; },
         "upgradesConfig.lengthStart: must be from 1 to 10000, got 2147483647"},
        {[](json& c) { c["upgradesConfig"]["offlineEarnStart"] = 2147483647; },
         "upgradesConfig.offlineEarnStart: must be from 0 to 1000000, got 2147483647"},
        {[](json& c) { c["upgradesConfig"]["maxFishesStart"] = 4294967299; },
         "upgradesConfig.maxFishesStart: must be from 1 to 100, got 4294967299"},
        {[](json& c) { c["upgradesConfig"]["rewardUpgradeCount"] = 0; },
         "upgradesConfig.rewardUpgradeCount: must be from 1 to 100, got 0"},
        {[](json& c) { c["upgradesConfig"]["lengthLine"][0] = -31; },
         "upgradesConfig.lengthLine[0]: must be from 1 to 10000, got -31"},
        {[](json& c) { c["upgradesConfig"]["lengthLine"][5] = 20; },
         "upgradesConfig.lengthLine[5]: must be larger than " +
             std::to_string(ShippedJson()["upgradesConfig"]["lengthLine"][4].get<int>()) + ", got 20"},
        {[](json& c) { c["upgradesConfig"]["lengthLine"] = json::array(); },
         "upgradesConfig.lengthLine: must hold from 1 to 64 entries, holds 0"},
        {[](json& c) { c["upgradesConfig"]["lengthLine"].push_back(5000); },
         "upgradesConfig.lengthLine: must hold from 1 to 64 entries, holds 65"},
        {[](json& c) {
             // Both values are in range on their own. The first entry is compared with the start
             // value and must be strictly larger, so 3 after 3 is refused.
             c["upgradesConfig"]["maxFishesStart"] = 3;
             c["upgradesConfig"]["maxFishes"][0] = 3;
         },
         "upgradesConfig.maxFishes[0]: must be larger than 3, got 3"},
        {[](json& c) { c["upgradesConfig"]["maxFishes"][10] = -1; },
         "upgradesConfig.maxFishes[10]: must be from 1 to 100, got -1"},
        {[](json& c) { c["upgradesConfig"]["maxFishes"].erase(63); },
         "upgradesConfig.maxFishes: must hold from 64 to 64 entries, holds 63"},
    };
    const json good = ShippedJson();
    ASSERT_NO_THROW(MainConfig::Parse(good.dump(), "config/MainConfig.json")) << "the shipped file is good";
    for (const BrokenConfig& c : cases) {
        // A fresh copy for each case keeps one edit from causing the error expected of the next.
        json config = good;
        c.edit(config);
        try {
            MainConfig::Parse(config.dump(), "config/MainConfig.json");
            // Reached only if the parser accepted the edit. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.what(), file + c.message);
        }
    }
}

TEST(MainConfigErrors, ANumberTooLargeForAnyTypeIsAContentErrorOfItsField) {
    // A double ends near 1.8 × 10³⁰⁸, so 1e400 and −1e999 overflow while the text is still being
    // read, before the fields are checked. The path is known even then, also for a field the
    // configuration does not use, as a[1].b shows. Text that breaks off is reported against (file)
    // instead of a field.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"throwsToChangeDay": 1e400})", "config/MainConfig.json: throwsToChangeDay: not a number the game can hold"},
        {R"({"upgradesConfig": {"lengthLine": [31, 32, -1e999]}})",
         "config/MainConfig.json: upgradesConfig.lengthLine[2]: not a number the game can hold"},
        {R"({"a": [[1], {"b": 1e400}]})", "config/MainConfig.json: a[1].b: not a number the game can hold"},
        {R"({"a": )", "config/MainConfig.json: (file): not valid JSON"},
    };
    for (const auto& [text, message] : cases) {
        try {
            MainConfig::Parse(text, "config/MainConfig.json");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ContentError& e) {
            // rfind with position 0 looks only at the start of the text, so this asks whether the
            // error begins with the message.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

TEST(MainConfigErrors, NestingDeeperThanAContentFileNeedsIsRefusedBeforeItCostsMemory) {
    // The brackets are balanced, so the text is valid JSON and its 100,000 levels are what must
    // get it refused.
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    try {
        MainConfig::Parse(deep, "config/MainConfig.json");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 32 levels"), std::string::npos) << e.what();
    }
}

}  // namespace
