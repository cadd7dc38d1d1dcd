#include "fish/FishContent.h"

#include <filesystem>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "economy/ContentError.h"
#include "platform/Assets.h"

namespace {

using nlohmann::json;

// Reads the fields of one JSON object, naming each in its errors by its path in the file.
class Fields {
public:
    Fields(const json& object, std::string path, std::string file)
        : object_(object), path_(std::move(path)), file_(std::move(file)) {}

    const json& Get(const char* name) const {
        auto it = object_.find(name);
        if (it == object_.end()) Fail(name, "missing");
        return *it;
    }
    std::string String(const char* name) const {
        const json& v = Get(name);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(name, "expected a text");
        return v.get<std::string>();
    }
    int Int(const char* name, int least) const {
        const json& v = Get(name);
        if (!v.is_number_integer()) Fail(name, "expected a whole number");
        const int value = v.get<int>();
        if (value < least) Fail(name, "must be " + std::to_string(least) + " or more");
        return value;
    }
    float Positive(const char* name) const { return Number(Get(name), name); }
    Engine::Vec2 Pair(const char* name) const {
        const json& v = Get(name);
        if (!v.is_array() || v.size() != 2) Fail(name, "expected two numbers");
        return {Number(v[0], name), Number(v[1], name)};
    }
    float Depth(const char* name) const {
        const json& v = Get(name);
        if (!v.is_number()) Fail(name, "expected a number");
        const float value = v.get<float>();
        if (value < 0.0f) Fail(name, "must be 0 or more");
        return value;
    }
    std::vector<std::string> Names(const char* name) const {
        const json& v = Get(name);
        if (!v.is_array()) Fail(name, "expected a list of names");
        std::vector<std::string> names;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) Fail(std::string(name) + "[" + std::to_string(i) + "]", "expected a name");
            names.push_back(v[i].get<std::string>());
        }
        return names;
    }

    [[noreturn]] void Fail(const std::string& name, const std::string& problem) const {
        throw ContentError(file_, path_ + name, problem);
    }

private:
    float Number(const json& v, const char* name) const {
        if (!v.is_number()) Fail(name, "expected a number");
        const float value = v.get<float>();
        if (!(value > 0.0f)) Fail(name, "must be above 0");
        return value;
    }

    const json& object_;
    std::string path_;
    std::string file_;
};

const json& List(const json& root, const char* name, const std::string& file) {
    auto it = root.find(name);
    if (it == root.end()) throw ContentError(file, name, "missing");
    if (!it->is_array() || it->empty()) throw ContentError(file, name, "expected a list that is not empty");
    return *it;
}

FishKind ReadKind(const json& entry, const std::string& path, const std::string& file) {
    if (!entry.is_object()) throw ContentError(file, path, "expected an object");
    const Fields f(entry, path + ".", file);
    FishKind kind;
    kind.name = f.String("name");
    kind.price = f.Int("price", 1);
    const std::string category = f.String("category");
    if (category == "regular") kind.category = FishScript::FishCategory::REGULAR;
    else if (category == "rare") kind.category = FishScript::FishCategory::RARE;
    else f.Fail("category", "expected \"regular\" or \"rare\"");
    if (kind.category == FishScript::FishCategory::REGULAR) kind.rarePrice = f.Int("rarePrice", 1);
    kind.sprite = f.String("sprite");
    if (!std::filesystem::is_regular_file(Engine::Assets::Path(kind.sprite)))
        f.Fail("sprite", "no such file in the assets folder: " + kind.sprite);
    kind.size = f.Pair("size");
    kind.collider = f.Pair("collider");
    if (kind.collider.x > 1.0f || kind.collider.y > 1.0f) f.Fail("collider", "fractions of the size must be 1 or less");
    kind.mass = f.Positive("mass");
    return kind;
}

ZoneLayout ReadZone(const json& entry, const std::string& path, const FishContent& content, const std::string& file) {
    if (!entry.is_object()) throw ContentError(file, path, "expected an object");
    const Fields f(entry, path + ".", file);
    ZoneLayout zone;
    zone.name = f.String("name");
    zone.minDepth = f.Depth("minDepth");
    zone.maxDepth = f.Depth("maxDepth");
    if (zone.maxDepth <= zone.minDepth) f.Fail("maxDepth", "must be deeper than minDepth");
    zone.fishNumber = f.Int("fishNumber", 0);
    zone.fishRareNumber = f.Int("fishRareNumber", 0);
    zone.fishList = f.Names("fishList");
    zone.fishListRare = f.Names("fishListRare");
    if (zone.fishNumber > 0 && zone.fishList.empty()) f.Fail("fishList", "needs a kind when fishNumber is above 0");
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {{"fishList", &zone.fishList},
                                                                             {"fishListRare", &zone.fishListRare}};
    for (const auto& [list, names] : lists)
        for (size_t i = 0; i < names->size(); ++i)
            if (!content.FindTemplate((*names)[i]))
                f.Fail(std::string(list) + "[" + std::to_string(i) + "]", "no fish named \"" + (*names)[i] + "\"");
    return zone;
}

}  // namespace

const FishKind* FishContent::FindKind(const std::string& name) const {
    for (const FishKind& kind : kinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

const FishTemplate* FishContent::FindTemplate(const std::string& name) const {
    for (const FishTemplate& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

FishContent FishContent::Parse(const std::string& kindsJson, const std::string& zonesJson) {
    FishContent content;
    const json kindsRoot = ParseContentObject(kindsJson, kKindsFile);
    const json& kinds = List(kindsRoot, "kinds", kKindsFile);
    std::set<std::string> names;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const std::string path = "kinds[" + std::to_string(i) + "]";
        FishKind kind = ReadKind(kinds[i], path, kKindsFile);
        const bool regular = kind.category == FishScript::FishCategory::REGULAR;
        const std::string rare = kind.name + kRareSuffix;
        if (!names.insert(kind.name).second || (regular && !names.insert(rare).second))
            throw ContentError(kKindsFile, path + ".name", "\"" + kind.name + "\" is named twice");
        content.templates.push_back({kind.name, i, kind.category, kind.price});
        if (regular) content.templates.push_back({rare, i, FishScript::FishCategory::RARE, kind.rarePrice});
        content.kinds.push_back(std::move(kind));
    }
    if (!std::filesystem::is_regular_file(Engine::Assets::Path(kShineSprite)))
        throw ContentError(kKindsFile, "kinds", std::string("rare fish shine with ") + kShineSprite + ", which is missing");
    const json zonesRoot = ParseContentObject(zonesJson, kZonesFile);
    const json& zones = List(zonesRoot, "zones", kZonesFile);
    for (size_t i = 0; i < zones.size(); ++i)
        content.zones.push_back(ReadZone(zones[i], "zones[" + std::to_string(i) + "]", content, kZonesFile));
    return content;
}

const FishContent& FishContent::Shipped() {
    static const FishContent content = [] {
        std::string kinds;
        std::string zones;
        if (!Engine::Assets::ReadText(kKindsFile, kinds)) throw ContentError(kKindsFile, "(file)", "missing or unreadable");
        if (!Engine::Assets::ReadText(kZonesFile, zones)) throw ContentError(kZonesFile, "(file)", "missing or unreadable");
        return Parse(kinds, zones);
    }();
    return content;
}
