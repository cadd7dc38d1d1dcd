/*
 * Brings up the publisher services in stages. Init stores the template names and flags and applies
 * a saved consent answer; Start then reads them, so Init has to come first. Start launches the
 * connection check and the consent request, then instantiates the service templates without
 * waiting for either. Each check is a routine that downloads a small text and compares it,
 * reporting through a callback that updates the counters and the last result. The consent request
 * runs a check of its own and shows its popup only when that succeeds.
 */
#include "publisher/OruUnifiedControl.h"

#include <utility>

#include "platform/base/Log.h"
#include "platform/device/PublisherSettings.h"
#include "platform/network/Downloads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Preferences.h"
#include "publisher/GDPRPopup.h"

namespace OruUnified {

namespace {

using Engine::Log;

// The test file is one line; anything much larger is not it.
constexpr size_t kTestFileCap = 4096;

// Returns a view into the caller's text, so the downloaded body must outlive the comparison.
std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// The addresses are const and built from the settings current at construction, so later settings
// changes do not reach them.
OruUnifiedControl::OruUnifiedControl()
    : TEST_FILE_URL(Engine::PublisherSettings::Current().Url("/content/test_file.txt")),
      GDPR_TEXT_URL(Engine::PublisherSettings::Current().Url("/gdpr.txt")) {}

int OruUnifiedControl::StoredConsent() {
    const int stored = Engine::Preferences::GetInt(GDPR_PLAYER_PREFS_KEY, -1);
    return stored == 0 || stored == 1 ? stored : -1;
}

void OruUnifiedControl::Awake() {
    Log::Info("OruUnifiedControl awake");
    scene().DontDestroyOnLoad(&gameObject());
}

void OruUnifiedControl::Init(std::string noInternetPrefab, std::string gdprPrefab, std::string oruhzPrefab,
                             std::string ratePrefab, std::string crossPromo, bool checkInternet, bool requestGdpr,
                             bool testAds) {
    noInternetPopupPrefab = std::move(noInternetPrefab);
    gdprRequestPopupPrefab = std::move(gdprPrefab);
    oruhzShowPrefab = std::move(oruhzPrefab);
    rateManagerPrefab = std::move(ratePrefab);
    crossPromoPrefab = std::move(crossPromo);
    checkInternetConnection = checkInternet;
    requestGDPR = requestGdpr;
    useTestAds = testAds;

    // A saved 0 or 1 turns the request off even when the caller asked for it. Any other value
    // leaves the caller's choice standing.
    const int answer = Engine::Preferences::GetInt(GDPR_PLAYER_PREFS_KEY, -1);
    if (answer == 1) {
        requestGDPR = false;
        userAcceptGDPR = true;
        Log::Info("GDPR accepted");
    } else if (answer == 0) {
        requestGDPR = false;
        userAcceptGDPR = false;
        Log::Info("GDPR not accepted");
    }
    // Also fires when no answer is saved, so false can mean declined or not yet answered;
    // StoredConsent tells the two apart. Only subscribers added before Init hear this call.
    onConsentKnown.Invoke(userAcceptGDPR);
}

void OruUnifiedControl::Start() {
    ++startupRuns_;
    if (checkInternetConnection && Engine::Templates::Find(noInternetPopupPrefab)) TryInternetConnection(true);
    if (requestGDPR && Engine::Templates::Find(gdprRequestPopupPrefab)) {
        ShowGDPRRequest([this](bool userClick, bool result) {
            userAcceptGDPR = result;
            // Without a click, as when the connection check fails, the result holds for this run
            // only. Nothing is saved, so the question can come up again at the next start.
            if (userClick) {
                Engine::Preferences::SetInt(GDPR_PLAYER_PREFS_KEY, result ? 1 : 0);
                Engine::Preferences::Save();
            }
            onConsentKnown.Invoke(userAcceptGDPR);
        });
    }
    InstantiateChild(oruhzShowPrefab);
    InstantiateChild(rateManagerPrefab);
    InstantiateChild(crossPromoPrefab);
}

void OruUnifiedControl::InstantiateChild(const std::string& templateName) {
    if (!Engine::Templates::Find(templateName)) return;
    scene().Instantiate(templateName, &transform());
}

void OruUnifiedControl::TryInternetConnection(bool showPopup, std::function<void(bool connected)> onResult) {
    Log::Info("OruUnified: Try internet connection..");
    // Counted before the routine starts, so the started count exceeds the finished count while a
    // check is pending.
    ++checksStarted_;
    StartRoutine(downloadTestFile([this, showPopup, onResult = std::move(onResult)](bool connected) {
        Log::Info(std::string("OruUnified: connection is ") + (connected ? "success" : "fail"));
        // The count and the result are updated before the popup and the callback, so `onResult`
        // already sees this check's outcome.
        ++checksFinished_;
        lastConnection_ = connected ? 1 : 0;
        if (showPopup && !connected && Engine::Templates::Find(noInternetPopupPrefab))
            scene().Instantiate(noInternetPopupPrefab);
        if (onResult) onResult(connected);
    }));
}

// The callback is taken by value because the coroutine outlives the call: a reference parameter
// could dangle after the first suspension.
Engine::Routine OruUnifiedControl::downloadTestFile(std::function<void(bool connected)> onComplete) {
    co_await Engine::NextFrame{};
    Engine::DownloadOptions options = Engine::Downloads::Defaults();
    options.maxBytes = kTestFileCap;
    const Engine::DownloadResult result = co_await Engine::Downloads::Text(TEST_FILE_URL, options);
    // A 2xx answer is not enough: a captive portal answers every address with its login page.
    const bool connected = result.ok && Trimmed(result.body) == TEST_FILE_TEXT;
    if (result.ok && !connected) Log::Warning("OruUnified: the test file's address answered with something else");
    onComplete(connected);
}

void OruUnifiedControl::ShowGDPRRequest(AcceptCallback onComplete) {
    // Passes false for the popup, so a failed check here does not add a no-connection popup to the
    // one from Start's own check. Failure, a missing copy and a copy without a GDPRPopup all
    // report (false, false), which tells the caller that the player gave no answer.
    TryInternetConnection(false, [this, onComplete = std::move(onComplete)](bool connected) {
        if (!connected) {
            onComplete(false, false);
            return;
        }
        Engine::GameObject* copy = scene().Instantiate(gdprRequestPopupPrefab);
        GDPRPopup* popup = copy ? copy->GetComponent<GDPRPopup>() : nullptr;
        if (!popup) {
            onComplete(false, false);
            return;
        }
        popup->Init(onComplete, GDPR_TEXT_URL);
    });
}

}  // namespace OruUnified
