/*
 * Tests the fish and zone data at three levels. The shipped files are checked for balance and
 * reach: each template can be drawn, each kind swims deep enough, sprites exist and prices rise
 * with depth. Small JSON snippets, broken one field at a time, are given to the parser to check
 * the wording of its errors. Last, the real game binary runs over a private copy of the assets
 * folder, where a broken file must end the start with status 1 and one line on the error stream.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "core/ContentError.h"
#include "core/MainConfig.h"
#include "core/Tuning.h"
#include "fish/FishContent.h"
#include "platform/storage/Assets.h"
#include "support/Process.h"

namespace {

using nlohmann::json;

// Three names give the first two, while a single name is returned as it is. Tests that ask which
// fish can appear must go through this and not read the list directly.
std::vector<std::string> Drawn(const std::vector<std::string>& list) {
    // The spawner draws 0 .. count − 2, so a list of two or more never gives its last entry.
    if (list.size() < 2) return list;
    return {list.begin(), list.end() - 1};
}

// The deepest a hook ever goes: the longest line and a perfect cast.
float DeepestCast() {
    const UpgradesConfig& u = MainConfig::Shipped().upgradesConfig;
    // Starting from lengthStart keeps the result right even if no upgrade is longer than the first
    // line.
    int longest = u.lengthStart;
    for (int length : u.lengthLine) longest = std::max(longest, length);
    return static_cast<float>(longest + 20);
}

// Gathers, for each template name, the zones where it can really come up, regular and rare lists
// alike. A name absent from the map is a fish no player could meet.
TEST(ShippedFishContent, EveryFishIsDrawnInSomeZoneACastReaches) {
    const FishContent& content = FishContent::Shipped();
    const MainConfig& config = MainConfig::Shipped();
    std::map<std::string, std::vector<std::string>> where;
    for (const ZoneLayout& zone : content.zones) {
        // A zone counts as soon as the deepest hook touches its top edge, so only a minDepth
        // beyond that depth rules it out.
        if (zone.minDepth > DeepestCast()) continue;
        // The scaled number is cut down to a whole one, so a small zone can end up with none: a
        // factor of 0.5 on 1 fish gives 0, and that list is then never drawn from.
        const bool regular = static_cast<int>(config.fishNumberFactor * zone.fishNumber) > 0;
        const bool rare = static_cast<int>(config.fishRareNumFactor * zone.fishRareNumber) > 0;
        if (regular)
            for (const std::string& name : Drawn(zone.fishList)) where[name].push_back(zone.name);
        if (rare)
            for (const std::string& name : Drawn(zone.fishListRare)) where[name].push_back(zone.name);
    }
    for (const FishTemplate& t : content.templates) EXPECT_TRUE(where.count(t.name)) << t.name << " is never drawn";
    EXPECT_GE(content.kinds.size(), 24u);
    for (const char* named : {"nemo", "crab", "yellowcrab"}) EXPECT_TRUE(content.FindKind(named)) << named;
}

// A perfect cast sinks the bonus below the line and the hook fills on the way up, so a player who
// casts perfectly every time fishes only from lengthStart + bonus down. Every kind must swim, at least
// now and then, in some zone that reaches below that depth, or his trophy book can never be filled.
TEST(ShippedFishContent, EveryKindSwimsWhereAPerfectCastBegins) {
    const FishContent& content = FishContent::Shipped();
    const MainConfig& config = MainConfig::Shipped();
    // With a starting line of 30 and a bonus of 20 this is 50, the shallowest depth at which a
    // perfect cast begins to fill.
    const float perfectStart = static_cast<float>(config.upgradesConfig.lengthStart + Tuning::Cast::kPerfectBonus);
    std::set<std::string> deep;
    for (const ZoneLayout& zone : content.zones) {
        // The bottom of the zone decides here, not its top: one from 40 to 60 still has water
        // below 50, while one that ends at exactly 50 does not.
        if (zone.maxDepth <= perfectStart || static_cast<int>(config.fishNumberFactor * zone.fishNumber) <= 0) continue;
        // Only the regular list counts. A kind that swims down there solely as its rare form still
        // fails the test.
        for (const std::string& name : Drawn(zone.fishList)) deep.insert(name);
    }
    for (const FishKind& kind : content.kinds)
        EXPECT_TRUE(deep.count(kind.name)) << kind.name << " swims only above " << perfectStart << " m";
}

TEST(ShippedFishContent, EverySpriteIsInTheAssetsFolder) {
    std::string text;
    ASSERT_TRUE(Engine::Assets::ReadText(FishContent::kKindsFile, text));
    // A set, because several kinds may share a sprite. It starts with the shine sprite, which is
    // named in code and not in the kinds file.
    std::set<std::string> sprites{FishContent::kShineSprite};
    const json kinds = json::parse(text);
    for (const json& kind : kinds.at("kinds")) sprites.insert(kind.at("sprite").get<std::string>());
    for (const std::string& sprite : sprites)
        EXPECT_TRUE(std::filesystem::is_regular_file(Engine::Assets::Path(sprite))) << "missing sprite " << sprite;
}

// Compares the mean price of the fish drawn in neighbouring zones. Each mean must be strictly
// higher than the one above it, so editing one price or list can break the order with both
// neighbours.
TEST(ShippedFishContent, DeeperWaterHoldsPricierFishAndRareOnesArePricier) {
    const FishContent& content = FishContent::Shipped();
    float previous = 0.0f;
    // Below zero, so that a first zone starting at depth 0 still passes the strict comparison.
    float previousDepth = -1.0f;
    for (const ZoneLayout& zone : content.zones) {
        EXPECT_GT(zone.minDepth, previousDepth) << zone.name << ": zones are listed from the surface down";
        previousDepth = zone.minDepth;
        float sum = 0.0f;
        const std::vector<std::string> drawn = Drawn(zone.fishList);
        // A name listed twice adds its price twice, so the mean follows the chances of the draw
        // and not just the set of names.
        for (const std::string& name : drawn) sum += static_cast<float>(content.FindTemplate(name)->price);
        // The parser refuses an empty fishList and Drawn keeps a lone entry, so the divisor is at
        // least 1.
        const float mean = sum / static_cast<float>(drawn.size());
        EXPECT_GT(mean, previous) << zone.name;
        previous = mean;
    }
    for (const FishTemplate& t : content.templates) {
        const FishKind& kind = content.kinds[t.kind];
        // Only the rare form of a regular kind has a cheaper counterpart to compare with. A kind
        // that is itself rare is left out.
        if (t.category == FishScript::FishCategory::RARE && kind.category == FishScript::FishCategory::REGULAR) {
            EXPECT_GT(t.price, kind.price) << t.name;
        }
    }
}

// The smallest valid kind. It makes two names known to the zones, nemo and nemo_rare, which is why
// the zone below can list both.
const char* const kKind =
    R"({"name": "nemo", "price": 12, "rarePrice": 18, "category": "regular", "sprite": "sprites/fish/nemo.svg",
        "size": [0.5, 0.33], "collider": [0.75, 0.65], "mass": 12})";
const char* const kZone =
    R"({"name": "Top", "minDepth": 1, "maxDepth": 10, "fishNumber": 5, "fishRareNumber": 1,
        "fishList": ["nemo"], "fishListRare": ["nemo_rare"]})";

// Wrap entries in the root object a file needs. Several entries are passed as one string with
// commas between them, so the second one is reported as kinds[1] or zones[1].
std::string Kinds(const std::string& kinds) { return R"({"kinds": [)" + kinds + "]}"; }
std::string Zones(const std::string& zones) { return R"({"zones": [)" + zones + "]}"; }

// The good snippet above with one field replaced (or, with a null value, removed).
std::string With(const char* snippet, const char* field, json value) {
    json object = json::parse(snippet);
    // Null is reserved for removing the field, so a field that is present but null cannot be made
    // with this helper.
    if (value.is_null()) object.erase(field);
    else object[field] = value;
    return object.dump();
}

// Breaks one thing per case and expects the error to begin with the file, then the path to the
// field, then the reason. The huge numbers are chosen for their types: 1e39 is beyond the range of
// a float, and 4294967297 is 2^32 + 1, which would turn into a harmless 1 if cut to 32 bits before
// the range check.
TEST(FishContentErrors, ABrokenFileNamesItselfAndTheField) {
    struct Case {
        std::string kinds;
        std::string zones;
        std::string message;  // how the error begins
    };
    const std::string kinds = Kinds(kKind);
    const std::string zones = Zones(kZone);
    const Case cases[] = {
        {"{\"kinds\": [", zones, "config/fish.json: (file): not valid JSON"},
        {"{}", zones, "config/fish.json: kinds: missing"},
        {Kinds(With(kKind, "price", nullptr)), zones, "config/fish.json: kinds[0].price: missing"},
        {Kinds(With(kKind, "price", "12")), zones, "config/fish.json: kinds[0].price: expected a whole number"},
        {Kinds(With(kKind, "rarePrice", nullptr)), zones, "config/fish.json: kinds[0].rarePrice: missing"},
        {Kinds(With(kKind, "category", "golden")), zones, "config/fish.json: kinds[0].category:"},
        {Kinds(With(kKind, "sprite", "sprites/fish/kraken.svg")), zones,
         "config/fish.json: kinds[0].sprite: no such file in the assets folder: sprites/fish/kraken.svg"},
        {Kinds(With(kKind, "size", json::array({0.5}))), zones, "config/fish.json: kinds[0].size: expected two numbers"},
        {Kinds(With(kKind, "collider", json::array({0.5, 1.5}))), zones, "config/fish.json: kinds[0].collider:"},
        {Kinds(With(kKind, "mass", -1)), zones, "config/fish.json: kinds[0].mass: must be from 0.1 to 1000, got -1"},
        {Kinds(std::string(kKind) + "," + kKind), zones, "config/fish.json: kinds[1].name: \"nemo\" is named twice"},
        {kinds, "[]", "config/zones.json: (file): expected an object"},
        {kinds, Zones(With(kZone, "minDepth", nullptr)), "config/zones.json: zones[0].minDepth: missing"},
        {kinds, Zones(With(kZone, "maxDepth", 1)), "config/zones.json: zones[0].maxDepth: must be deeper than minDepth"},
        {kinds, Zones(With(kZone, "fishNumber", 2.5)), "config/zones.json: zones[0].fishNumber: expected a whole number"},
        {kinds, Zones(With(kZone, "fishList", json::array())), "config/zones.json: zones[0].fishList: needs a kind"},
        {kinds, Zones(With(kZone, "fishList", json::array({"nemo", "shark"}))),
         "config/zones.json: zones[0].fishList[1]: no fish named \"shark\""},
        {kinds, Zones(With(kZone, "fishListRare", "nemo_rare")), "config/zones.json: zones[0].fishListRare: expected a list"},
        // Numbers the game cannot play with: each would crash the physics, hang the spawner or wrap.
        {Kinds(With(kKind, "size", json::array({1e39, 0.3}))), zones,
         "config/fish.json: kinds[0].size: each must be from 0.05 to 10, got [1e+39,0.3]"},
        {Kinds(With(kKind, "size", json::array({0.5, 0.0}))), zones, "config/fish.json: kinds[0].size: each must be from 0.05"},
        {Kinds(With(kKind, "collider", json::array({0.01, 0.5}))), zones, "config/fish.json: kinds[0].collider: each must be from 0.1 to 1"},
        {Kinds(With(kKind, "mass", 1e39)), zones, "config/fish.json: kinds[0].mass: must be from 0.1 to 1000, got 1e+39"},
        {Kinds(With(kKind, "price", 4294967297)), zones, "config/fish.json: kinds[0].price: must be from 1 to 1000000, got 4294967297"},
        {Kinds(With(kKind, "rarePrice", -18)), zones, "config/fish.json: kinds[0].rarePrice: must be from 1 to 1000000, got -18"},
        {Kinds(With(kKind, "name", std::string(65, 'n'))), zones, "config/fish.json: kinds[0].name: must be at most 64 bytes long"},
        {kinds, Zones(With(kZone, "maxDepth", 1e39)), "config/zones.json: zones[0].maxDepth: must be from 0 to 10000, got 1e+39"},
        {kinds, Zones(With(kZone, "minDepth", -3)), "config/zones.json: zones[0].minDepth: must be from 0 to 10000, got -3"},
        {kinds, Zones(With(kZone, "fishNumber", 200000)), "config/zones.json: zones[0].fishNumber: must be from 0 to 1000, got 200000"},
        {kinds, Zones(With(kZone, "fishNumber", 4294967297)), "config/zones.json: zones[0].fishNumber: must be from 0 to 1000, got 4294967297"},
        {kinds, Zones(With(kZone, "fishRareNumber", -1)), "config/zones.json: zones[0].fishRareNumber: must be from 0 to 1000, got -1"},
        {kinds, R"({"zones": []})", "config/zones.json: zones: must hold from 1 to 64 entries, holds 0"},
        // Sprite paths are relative and stay inside the assets folder.
        {Kinds(With(kKind, "sprite", "../../../../etc/passwd")), zones,
         "config/fish.json: kinds[0].sprite: must be a relative path inside the assets folder, got ../../../../etc/passwd"},
        {Kinds(With(kKind, "sprite", "/proc/self/maps")), zones,
         "config/fish.json: kinds[0].sprite: must be a relative path inside the assets folder, got /proc/self/maps"},
        {Kinds(With(kKind, "sprite", "sprites/../../assets/sprites/fish/nemo.svg")), zones,
         "config/fish.json: kinds[0].sprite: must be a relative path inside the assets folder"},
        {Kinds(With(kKind, "sprite", "sprites/fish")), zones, "config/fish.json: kinds[0].sprite: no such file in the assets folder: sprites/fish"},
    };
    // Checked first, since a fault in the snippets themselves would give the cases errors that
    // have nothing to do with their edits.
    ASSERT_NO_THROW(FishContent::Parse(kinds, zones)) << "the snippets are good as they stand";
    for (const Case& c : cases) {
        try {
            FishContent::Parse(c.kinds, c.zones);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // A match at position 0 means the text starts with the expected message; what follows
            // is free to change. The next check keeps it to one line, because the game prints it
            // as one.
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

// Takes the last line that holds any text, ignoring newlines at the end, and gives an empty string
// if there is none.
std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = text.rfind('\n', end);
    // For "a\nb\n" the last character that is no newline is at 2 and the newline before it at 1,
    // so one character is taken from 2: "b". Without an earlier newline the text is taken from its
    // start.
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

// The game binary over a copy of the assets folder.
class FishContentBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs and neighbouring tests out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("reeldeep-fish-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder behind under the same name, and old
        // files must not mix with the fresh copy.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The tests overwrite config files, so they work on a full copy and leave the shipped
        // assets as they are.
        std::filesystem::copy(Engine::Assets::Root(), folder / "assets", std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    ProcessResult Game(std::vector<std::string> args) {
        // The program run is env, which sets REELDEEP_ASSETS for the child alone before starting
        // the binary. The data folder also lies in the temporary folder, so saved progress from
        // elsewhere has no influence. The caller's arguments come after these.
        args.insert(args.begin(), {"REELDEEP_ASSETS=" + (folder / "assets").string(), REELDEEP_BINARY, "--headless",
                                   "--data-dir", (folder / "data").string()});
        return RunProcess("/usr/bin/env", args);
    }

    std::filesystem::path folder;
};

TEST(FishContentErrors, TheZonesHoldAtMostFiveThousandFishOnceScaled) {
    std::string layout;
    // Six zones of 1000 regular fish and 1 rare one each; the tests below scale these numbers.
    for (int i = 0; i < 6; ++i) layout += std::string(i ? "," : "") + With(kZone, "fishNumber", 1000);
    const FishContent content = FishContent::Parse(Kinds(kKind), Zones(layout));
    // 6 × 800 = 4800, and a rare factor of 0 removes the rare fish, so the total stays below the
    // limit.
    EXPECT_NO_THROW(content.CheckFishInWater(0.8f, 0.0f)) << "4 800 fish";
    try {
        // Each zone now holds 1001. Four make 4004 and the fifth brings the total to 5005, so the
        // error names zones[4] and not the last zone.
        content.CheckFishInWater(1.0f, 1.0f);
        ADD_FAILURE() << "6 006 fish accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("config/zones.json: zones[4].fishNumber: the zones down to this one hold 5005 fish", 0), 0u)
            << e.what();
    }
    try {
        // The first zone alone comes to 10 000, so it is the one named.
        content.CheckFishInWater(10.0f, 0.0f);
        ADD_FAILURE() << "60 000 fish accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("config/zones.json: zones[0].fishNumber:", 0), 0u) << e.what();
    }
}

// A link inside the assets folder is followed before the path is judged.
TEST(FishContentErrors, ASpriteLinkLeadingOutOfTheAssetsFolderIsRefused) {
    namespace fs = std::filesystem;
    // Taken before SetRoot below, because from then on the root is the temporary folder.
    const fs::path shipped = Engine::Assets::Root();
    const fs::path root = fs::temp_directory_path() / ("reeldeep-links-" + std::to_string(::getpid()));
    fs::create_directories(root / "sprites/fish");
    fs::copy_file(shipped / FishContent::kShineSprite, root / FishContent::kShineSprite);
    fs::copy_file(shipped / "sprites/fish/nemo.svg", root / "sprites/fish/nemo.svg");
    // A relative target is resolved from the link's own folder, so this one ends at the copied
    // nemo.svg, inside the root.
    fs::create_symlink("nemo.svg", root / "sprites/fish/clownfish.svg");
    // The path written in the JSON looks as harmless as the first; only following the link shows
    // that it ends outside.
    fs::create_symlink("/etc/hostname", root / "sprites/fish/hostname.svg");
    Engine::Assets::SetRoot(root);
    EXPECT_NO_THROW(FishContent::Parse(Kinds(With(kKind, "sprite", "sprites/fish/clownfish.svg")), Zones(kZone)))
        << "a link that stays inside";
    try {
        FishContent::Parse(Kinds(With(kKind, "sprite", "sprites/fish/hostname.svg")), Zones(kZone));
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "config/fish.json: kinds[0].sprite: leads out of the assets folder: sprites/fish/hostname.svg");
    }
    // The root is shared by the whole test program, so the override is taken back before its
    // folder is deleted.
    Engine::Assets::SetRoot({});
    fs::remove_all(root);
}

TEST_F(FishContentBinaryTest, ABrokenFishFileStopsTheStartWithOneLine) {
    // The stream is a temporary, closed at the end of the statement, so the file is completely
    // written before the game starts. The same holds for the other files written this way.
    std::ofstream(folder / "assets/config/fish.json") << Kinds(With(kKind, "price", "cheap"));
    const ProcessResult run = Game({"--frames", "5"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LastLine(run.err), "reeldeep: config/fish.json: kinds[0].price: expected a whole number") << run.err;
}

// Each file is checked before the scene is built: the first broken one ends the start with status
// 1 and one line, never an abort from inside the scene.
TEST_F(FishContentBinaryTest, EveryBrokenContentFileStopsTheStartWithOneLine) {
    // The edit changes the parsed shipped file, so a case has to name entries that exist there,
    // such as zones[3], and everything else stays valid.
    struct Case {
        const char* file;
        std::function<void(json&)> edit;
        std::string line;
    };
    const Case cases[] = {
        {"config/MainConfig.json", [](json& c) { c["throwsToChangeDay"] = "three"; },
         "config/MainConfig.json: throwsToChangeDay: expected a whole number"},
        {"config/MainConfig.json", [](json& c) { c["upgradesConfig"]["lengthLine"][0] = -5; },
         "config/MainConfig.json: upgradesConfig.lengthLine[0]: must be from 1 to 10000, got -5"},
        {"config/MainConfig.json", [](json& c) { c["fishNumberFactor"] = 1000; },
         "config/MainConfig.json: fishNumberFactor: must be from 0 to 10, got 1000"},
        {"config/fish.json", [](json& c) { c["kinds"][0]["size"] = json::array({1e39, 0.2}); },
         "config/fish.json: kinds[0].size: each must be from 0.05 to 10, got [1e+39,0.2]"},
        {"config/fish.json", [](json& c) { c["kinds"][2]["sprite"] = "/proc/self/maps"; },
         "config/fish.json: kinds[2].sprite: must be a relative path inside the assets folder, got /proc/self/maps"},
        {"config/zones.json", [](json& c) { c["zones"][1]["fishNumber"] = 200000; },
         "config/zones.json: zones[1].fishNumber: must be from 0 to 1000, got 200000"},
        {"config/zones.json", [](json& c) { c["zones"][3]["maxDepth"] = 1e39; },
         "config/zones.json: zones[3].maxDepth: must be from 0 to 10000, got 1e+39"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = folder / "assets" / c.file;
        std::ifstream in(path);
        const json shipped = json::parse(in);
        json broken = shipped;
        c.edit(broken);
        std::ofstream(path) << broken.dump();
        // A few frames are enough, as the check happens at the start. The limit also ends the run
        // if a broken file should be accepted.
        const ProcessResult run = Game({"--frames", "5"});
        EXPECT_EQ(run.exitCode, 1) << c.line;
        EXPECT_EQ(LastLine(run.err), "reeldeep: " + c.line) << run.err;
        // Put back after each case, so that the next run finds one broken file only and cannot
        // stop on the wrong one.
        std::ofstream(path) << shipped.dump();
    }
    std::string config;
    ASSERT_TRUE(Engine::Assets::ReadText("config/MainConfig.json", config));
    // Edited as text because 1e400 does not fit in a double, so no json value could carry it into
    // the file. The pattern must match the shipped text exactly: if lengthStart is no longer 30,
    // or the spacing changes, nothing is replaced and the test fails.
    std::ofstream(folder / "assets/config/MainConfig.json") << std::regex_replace(config, std::regex("\"lengthStart\": 30"), "\"lengthStart\": 1e400");
    const ProcessResult run = Game({"--frames", "5"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LastLine(run.err).rfind("reeldeep: config/MainConfig.json: upgradesConfig.lengthStart: not a number the game can hold", 0), 0u)
        << run.err;
}

// Plays one cast in the real binary from an input script and reads the result from the JSON on the
// last line of its output.
TEST_F(FishContentBinaryTest, TheStateDumpCountsTheFish) {
    // A single tap one second in. The seed given below keeps the random draws the same from run to
    // run.
    std::ofstream(folder / "cast.txt") << "1.0 tap 540 1200\n";
    const ProcessResult run = Game({"--frames", "900", "--seed", "3", "--consent", "agree", "--input", (folder / "cast.txt").string(),
                                    "--dump-state"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json state = json::parse(LastLine(run.out));
    EXPECT_GT(state.at("fish_in_water").get<int>(), 40);
    // Regular and rare catches are added up, since the test needs a fish on the hook and not a
    // certain sort.
    EXPECT_GE(state.at("hooked_regular").get<int>() + state.at("hooked_rare").get<int>(), 1) << run.out;
    EXPECT_GE(state.at("catch_total").get<int>(), 0);
}

}  // namespace
