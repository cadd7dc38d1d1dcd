/*
 * Reads the configuration from JSON into a MainConfig, refusing it with a ContentError at the
 * first field found missing or of the wrong kind. Parse goes through typed readers, which fetch
 * through Field and pass the path along so that the message can name a nested field. Shipped loads
 * the bundled file through Parse on first use and keeps the result.
 */
#include "economy/MainConfig.h"

#include <nlohmann/json.hpp>

#include "economy/ContentError.h"
#include "platform/Assets.h"

namespace {

using nlohmann::json;

// Returns a reference into `object`, so the parsed root must outlive it; Parse holds root as a
// local until it returns.
const json& Field(const json& object, const char* name, const std::string& path, const std::string& file) {
    auto it = object.find(name);
    if (it == object.end()) throw ContentError(file, path + name, "missing");
    return *it;
}

int Int(const json& object, const char* name, const std::string& path, const std::string& file) {
    const json& v = Field(object, name, path, file);
    // A number written with a fraction is refused even when its value is whole: 5 passes, 5.0 does
    // not.
    if (!v.is_number_integer()) throw ContentError(file, path + name, "expected a whole number");
    return v.get<int>();
}

float Float(const json& object, const char* name, const std::string& path, const std::string& file) {
    const json& v = Field(object, name, path, file);
    // Whole numbers pass as well, so 1 is as good as 1.0 here.
    if (!v.is_number()) throw ContentError(file, path + name, "expected a number");
    return v.get<float>();
}

std::vector<int> Ints(const json& object, const char* name, const std::string& path, const std::string& file) {
    const json& v = Field(object, name, path, file);
    if (!v.is_array()) throw ContentError(file, path + name, "expected a list of whole numbers");
    std::vector<int> values;
    for (size_t i = 0; i < v.size(); ++i) {
        // The index joins the path, so a bad third entry is reported as
        // upgradesConfig.lengthLine[2].
        if (!v[i].is_number_integer())
            throw ContentError(file, path + name + "[" + std::to_string(i) + "]", "expected a whole number");
        values.push_back(v[i].get<int>());
    }
    return values;
}

}  // namespace

MainConfig MainConfig::Parse(const std::string& text, const std::string& file) {
    const json root = ParseContentObject(text, file);
    MainConfig config;
    config.throwsToChangeDay = Int(root, "throwsToChangeDay", "", file);
    config.fishNumberFactor = Float(root, "fishNumberFactor", "", file);
    config.fishRareNumFactor = Float(root, "fishRareNumFactor", "", file);
    const json& up = Field(root, "upgradesConfig", "", file);
    if (!up.is_object()) throw ContentError(file, "upgradesConfig", "expected an object");
    const std::string p = "upgradesConfig.";
    UpgradesConfig& u = config.upgradesConfig;
    u.offlineEarnStart = Int(up, "offlineEarnStart", p, file);
    u.maxFishesStart = Int(up, "maxFishesStart", p, file);
    u.lengthStart = Int(up, "lengthStart", p, file);
    u.rewardUpgradeCount = Int(up, "rewardUpgradeCount", p, file);
    if (u.rewardUpgradeCount < 1) throw ContentError(file, p + "rewardUpgradeCount", "must be 1 or more");
    u.lengthLine = Ints(up, "lengthLine", p, file);
    u.maxFishes = Ints(up, "maxFishes", p, file);
    return config;
}

const MainConfig& MainConfig::Shipped() {
    // Built once, at the first call; if loading throws, the static stays unset and the next call
    // tries again.
    static const MainConfig config = [] {
        const std::string file = "config/MainConfig.json";
        std::string text;
        if (!Engine::Assets::ReadText(file, text)) throw ContentError(file, "(file)", "missing or unreadable");
        return Parse(text, file);
    }();
    return config;
}
