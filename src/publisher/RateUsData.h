#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// The store identifiers and the feedback address the rate-us dialog works with, from the
// "RateUsData" block of the settings file:
//
//   "RateUsData": { "iD_iOS": "6471234567", "Bundle_ID_Android": "com.reeldeep.fishing", "E_Mail": "…" }
//
// Values are read as they are written; the dialog checks the package id and the address before it
// opens anything with them.
class RateUsData {
public:
    std::string iD_iOS;
    std::string Bundle_ID_Android;
    std::string E_Mail;

    static RateUsData FromJson(const nlohmann::json& block);
    static RateUsData FromSettings();

    const std::string& Get_iD_iOS() const { return iD_iOS; }
    const std::string& Get_Bundle_ID_Android() const { return Bundle_ID_Android; }
    const std::string& Get_E_Mail() const { return E_Mail; }
};
