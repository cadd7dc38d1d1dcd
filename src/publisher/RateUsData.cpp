/*
 * Reads the rate-us identifiers from the settings; a missing block or value, or one of the wrong
 * type, becomes an empty string.
 */
#include "publisher/RateUsData.h"

#include <nlohmann/json.hpp>

#include "platform/storage/Settings.h"

namespace {
std::string Text(const nlohmann::json& block, const char* key) {
    const auto it = block.find(key);
    // The type is tested first because get<std::string>() throws on a number, such as an id
    // written without quotes.
    return it != block.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

RateUsData RateUsData::FromJson(const nlohmann::json& block) {
    RateUsData data;
    if (!block.is_object()) return data;
    data.iD_iOS = Text(block, "iD_iOS");
    data.Bundle_ID_Android = Text(block, "Bundle_ID_Android");
    data.E_Mail = Text(block, "E_Mail");
    return data;
}

RateUsData RateUsData::FromSettings() {
    const nlohmann::json& root = Engine::Settings::Root();
    const auto it = root.find("RateUsData");
    return it == root.end() ? RateUsData() : FromJson(*it);
}
