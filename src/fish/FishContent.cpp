/*
 * Turns the two JSON texts into kinds, templates and zones, and refuses content that breaks a rule
 * with an error naming the file and field. Kinds are read first, because each makes the templates
 * that the zones' lists are then checked against: a regular kind makes a plain and a rare one, a
 * rare kind just one. Shipped does this once for the game's own files and adds a limit on the
 * total number of fish, which needs the factors from MainConfig.
 */
#include "fish/FishContent.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ContentError.h"
#include "core/ContentFields.h"
#include "core/MainConfig.h"
#include "core/SaveKeys.h"
#include "fish/FishZone.h"
#include "platform/storage/Assets.h"

// The ranges the game plays with; docs/content.md lists them beside the files' format.
namespace {

constexpr size_t kMostKinds = 256;
constexpr size_t kMostZones = 64;
constexpr size_t kLongestName = 64;
constexpr size_t kMostTemplatesInAList = 64;
constexpr int kHighestPrice = 1000000;  // a full hook of the priciest rare fish, tripled, stays a 32-bit amount
constexpr float kDeepest = 10000.0f;    // metres
constexpr int kMostFishInAZone = 1000;

FishKind ReadKind(const ContentFields& f) {
    FishKind kind;
    kind.name = f.Text("name", kLongestName);
    kind.price = f.Int("price", 1, kHighestPrice);
    const std::string category = f.Text("category", kLongestName);
    if (category == "regular") kind.category = FishScript::FishCategory::REGULAR;
    else if (category == "rare") kind.category = FishScript::FishCategory::RARE;
    else f.Fail("category", "expected \"regular\" or \"rare\"");
    // A rare kind has no second form: its own price goes into its single template, so its entry
    // needs no rarePrice.
    if (kind.category == FishScript::FishCategory::REGULAR) kind.rarePrice = f.Int("rarePrice", 1, kHighestPrice);
    kind.sprite = f.AssetFile("sprite");
    // Metres on screen: from a shrimp to a whale shark, and never a box too thin for the physics.
    kind.size = f.Pair("size", 0.05f, 10.0f);
    kind.collider = f.Pair("collider", 0.1f, 1.0f);
    kind.mass = f.Number("mass", 0.1f, 1000.0f);
    return kind;
}

// The templates in `content` must be complete before this runs, since each listed name is looked
// up there.
ZoneLayout ReadZone(const ContentFields& f, const FishContent& content) {
    ZoneLayout zone;
    zone.name = f.Text("name", kLongestName);
    zone.minDepth = f.Number("minDepth", 0.0f, kDeepest);
    zone.maxDepth = f.Number("maxDepth", 0.0f, kDeepest);
    // Equal depths are refused as well, so a zone always spans some water.
    if (zone.maxDepth <= zone.minDepth) f.Fail("maxDepth", "must be deeper than minDepth");
    zone.fishNumber = f.Int("fishNumber", 0, kMostFishInAZone);
    zone.fishRareNumber = f.Int("fishRareNumber", 0, kMostFishInAZone);
    // The lists name templates, not kinds, so a name may be longer than a kind's by the rare
    // suffix.
    zone.fishList = f.Names("fishList", kMostTemplatesInAList, kLongestName + std::char_traits<char>::length(FishContent::kRareSuffix));
    zone.fishListRare = f.Names("fishListRare", kMostTemplatesInAList, kLongestName + std::char_traits<char>::length(FishContent::kRareSuffix));
    if (zone.fishNumber > 0 && zone.fishList.empty()) f.Fail("fishList", "needs a kind when fishNumber is above 0");
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {{"fishList", &zone.fishList},
                                                                             {"fishListRare", &zone.fishListRare}};
    // The index goes into the field's name, so an unknown third entry of fishList is reported as
    // fishList[2].
    for (const auto& [list, names] : lists)
        for (size_t i = 0; i < names->size(); ++i)
            if (!content.FindTemplate((*names)[i]))
                f.Fail(std::string(list) + "[" + std::to_string(i) + "]", "no fish named \"" + (*names)[i] + "\"");
    return zone;
}

// A kind's trophy record is kept under its name and its name + "price": refuses a kind whose keys
// would overwrite another key of the game, or another kind's record.
void CheckSaveKeys(const ContentFields& entry, const std::string& name, const std::vector<FishKind>& earlier) {
    const std::string price = name + FishContent::kTrophyPriceSuffix;
    for (const std::string& key : {name, price})
        if (IsGameSaveKey(key))
            entry.Fail("name", "the kind \"" + name + "\" would keep its trophy record under \"" + key +
                                   "\", a key the game already uses for something else");
    for (const FishKind& other : earlier) {
        const std::string otherPrice = other.name + FishContent::kTrophyPriceSuffix;
        // Checked both ways, so the order in the file does not matter: with "Cod" read first,
        // "Codprice" is refused by the second test; with "Codprice" first, "Cod" is refused by the
        // first. Two equal names pass here and are caught in Parse.
        if (price == other.name || name == otherPrice)
            entry.Fail("name", "the kind \"" + name + "\" and the kind \"" + other.name +
                                   "\" would share the trophy key \"" + (price == other.name ? price : name) + "\"");
    }
}

}  // namespace

// The pointer leads into `kinds`, so it holds only while that vector is alive and unchanged. An
// unknown name gives null.
const FishKind* FishContent::FindKind(const std::string& name) const {
    for (const FishKind& kind : kinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

// Parse lets no template name occur twice, so the first match is the only one. A regular kind's
// rare form is found under its name with the rare suffix.
const FishTemplate* FishContent::FindTemplate(const std::string& name) const {
    for (const FishTemplate& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

FishContent FishContent::Parse(const std::string& kindsJson, const std::string& zonesJson) {
    FishContent content;
    const nlohmann::json kindsRoot = ParseContentObject(kindsJson, kKindsFile);
    const ContentFields kinds(kindsRoot, "", kKindsFile);
    std::set<std::string> names;
    for (size_t i = 0, n = kinds.Count("kinds", 1, kMostKinds); i < n; ++i) {
        const ContentFields entry = kinds.At("kinds", i);
        FishKind kind = ReadKind(entry);
        CheckSaveKeys(entry, kind.name, content.kinds);
        const bool regular = kind.category == FishScript::FishCategory::REGULAR;
        const std::string rare = kind.name + kRareSuffix;
        // Plain and rare template names share one set, so a kind named like another's rare form is
        // refused too, whichever comes first.
        if (!names.insert(kind.name).second || (regular && !names.insert(rare).second))
            entry.Fail("name", "\"" + kind.name + "\" is named twice");
        // Templates refer to their kind by index, which stays right while the vector grows; `i`
        // fits because each pass adds exactly one kind. Two regular kinds and a rare one give five
        // templates. This comes before the move below, which gives the kind's name away.
        content.templates.push_back({kind.name, i, kind.category, kind.price});
        if (regular) content.templates.push_back({rare, i, FishScript::FishCategory::RARE, kind.rarePrice});
        content.kinds.push_back(std::move(kind));
    }
    // No entry in the file names this sprite, so it is checked once here for all the kinds.
    if (!std::filesystem::is_regular_file(Engine::Assets::Path(kShineSprite)))
        throw ContentError(kKindsFile, "kinds", std::string("rare fish shine with ") + kShineSprite + ", which is missing");
    const nlohmann::json zonesRoot = ParseContentObject(zonesJson, kZonesFile);
    const ContentFields zones(zonesRoot, "", kZonesFile);
    for (size_t i = 0, n = zones.Count("zones", 1, kMostZones); i < n; ++i)
        content.zones.push_back(ReadZone(zones.At("zones", i), content));
    return content;
}

// Keeps a running total, so the error names the zone at which the limit is passed, which need not
// be the fullest one. A total exactly at the limit is accepted.
void FishContent::CheckFishInWater(float fishNumberFactor, float fishRareNumFactor) const {
    int64_t fish = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
        fish += FishZone::Scaled(fishNumberFactor, zones[i].fishNumber) + FishZone::Scaled(fishRareNumFactor, zones[i].fishRareNumber);
        if (fish > kMostFishInWater)
            throw ContentError(kZonesFile, "zones[" + std::to_string(i) + "].fishNumber",
                               "the zones down to this one hold " + std::to_string(fish) + " fish once scaled by the " +
                                   "factors of config/MainConfig.json; the water holds at most " +
                                   std::to_string(kMostFishInWater));
    }
}

const FishContent& FishContent::Shipped() {
    // Built on the first call and shared by all later ones. If the lambda throws, the static stays
    // unset and the next call reads the files again.
    static const FishContent content = [] {
        std::string kinds;
        std::string zones;
        if (!Engine::Assets::ReadText(kKindsFile, kinds)) throw ContentError(kKindsFile, "(file)", "missing or unreadable");
        if (!Engine::Assets::ReadText(kZonesFile, zones)) throw ContentError(kZonesFile, "(file)", "missing or unreadable");
        FishContent parsed = Parse(kinds, zones);
        const MainConfig& config = MainConfig::Shipped();
        // Parse takes no factors, so this limit is applied here and not to content that is only
        // parsed.
        parsed.CheckFishInWater(config.fishNumberFactor, config.fishRareNumFactor);
        return parsed;
    }();
    return content;
}
