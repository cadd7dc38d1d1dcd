#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/AdsSdk.h"

// An ads SDK whose readiness the test sets and whose events the test fires, through the same
// handlers the real SDK would call from the frame loop. It records every call it receives.
class ScriptedAdsSdk : public Engine::AdsSdk {
public:
    bool interstitialReady = false;
    bool rewardedReady = false;
    std::vector<std::string> calls;  // "load rewarded <id>", "show interstitial <id>", "destroy banner <id>", ...

    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    void SetSdkKey(const std::string&) override { calls.push_back("set key"); }
    void Initialize() override {
        calls.push_back("initialize");
        if (onInitialized) onInitialized();
    }
    void LoadInterstitial(const std::string& id) override { calls.push_back("load interstitial " + id); }
    void LoadRewardedAd(const std::string& id) override { calls.push_back("load rewarded " + id); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowInterstitial(const std::string& id) override { calls.push_back("show interstitial " + id); }
    void ShowRewardedAd(const std::string& id) override { calls.push_back("show rewarded " + id); }
    void CreateBanner(const std::string& id, Engine::BannerPosition) override { calls.push_back("create banner " + id); }
    void ShowBanner(const std::string& id) override { calls.push_back("show banner " + id); }
    void DestroyBanner(const std::string& id) override { calls.push_back("destroy banner " + id); }
};

// A settings file's "ads" section with a well-formed (made-up) key.
inline const char* kTestAdsSettings = R"({"ads": {
    "sdkKey": "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_abcdefghijklmnopqrstuv",
    "interstitialId": "inter", "rewardedId": "rew", "bannerId": "ban", "bannerPosition": "top-centre"}})";
