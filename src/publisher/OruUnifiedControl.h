#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/CallbackList.h"
#include "core/Singleton.h"
#include "platform/scene/Routine.h"

namespace OruUnified {

// The answer callback of the consent popup: `userClick` is true when the player pressed a button
// (the answer is final), `result` true when the player agreed.
using AcceptCallback = std::function<void(bool userClick, bool result)>;

// The publisher's services brought up once per process: the connectivity check with its
// no-connection popup, the one-time consent request, and the service templates (rate-us, the
// cross-promotion canvas, one more) made children of this object. It survives scene changes.
//
// A check counts as connected only when the test file arrives with a 2xx status and is the test
// file (a captive portal's login page is not the internet). Every download has the engine's connect
// and transfer time-outs, so a hung server reports "fail" within seconds.
class OruUnifiedControl : public Singleton<OruUnifiedControl> {
public:
    OruUnifiedControl();

    // Object template names; an empty name (or one that names no template) skips its step.
    std::string noInternetPopupPrefab;
    std::string gdprRequestPopupPrefab;
    std::string oruhzShowPrefab;
    std::string rateManagerPrefab;
    std::string crossPromoPrefab;
    bool checkInternetConnection = false;
    bool requestGDPR = false;
    bool useTestAds = false;
    // The consent answer known to this run.
    bool userAcceptGDPR = false;

    // The preference key of the consent answer: absent (-1) until answered, 1 agreed, 0 declined.
    static constexpr const char* GDPR_PLAYER_PREFS_KEY = "UserAcceptGDPR";
    // What the publisher's test file holds (surrounding white space aside).
    static constexpr std::string_view TEST_FILE_TEXT = "reel-deep publisher test file";
    // The stored answer: 1 or 0, and -1 for no answer or any other value.
    static int StoredConsent();

    // Told whenever the answer known to this run is set: at Init and at each answer of the popup.
    Core::CallbackList<bool> onConsentKnown;

    void Init(std::string noInternetPrefab, std::string gdprPrefab, std::string oruhzPrefab, std::string ratePrefab,
              std::string crossPromo, bool checkInternet, bool requestGDPR, bool useTestAds);
    // Logs and starts the check; its end logs the result, shows the no-connection popup when asked
    // and not connected, then calls `onResult`.
    void TryInternetConnection(bool showPopup, std::function<void(bool connected)> onResult = {});

    // The last check's result: 1 connected, 0 not, -1 none finished yet.
    int lastConnection() const { return lastConnection_; }
    // Checks started and finished since the control woke.
    int checksStarted() const { return checksStarted_; }
    int checksFinished() const { return checksFinished_; }
    // Times the start-up sequence ran (once per process).
    int startupRuns() const { return startupRuns_; }
    const std::string& testFileUrl() const { return TEST_FILE_URL; }
    const std::string& gdprTextUrl() const { return GDPR_TEXT_URL; }

    void Awake() override;
    void Start() override;

private:
    void ShowGDPRRequest(AcceptCallback onComplete);
    Engine::Routine downloadTestFile(std::function<void(bool connected)> onComplete);
    void InstantiateChild(const std::string& templateName);

    const std::string TEST_FILE_URL;
    const std::string GDPR_TEXT_URL;
    int lastConnection_ = -1;
    int checksStarted_ = 0;
    int checksFinished_ = 0;
    int startupRuns_ = 0;
};

}  // namespace OruUnified
