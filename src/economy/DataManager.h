#pragma once

#include "core/MainConfig.h"
#include "core/Singleton.h"
#include "platform/scene/Wiring.h"
#include "publisher/IPromoCover.h"

class BaitScript;
class IUpgradePanel;
class MoveScript;
class OfflineEarningTimer;
class Wallet;
struct Upgrade;

// The upgrade model and the saved counters: holds the level of each upgrade, turns levels into
// values and prices as the upgrade's description (Upgrade) says, raises levels, and starts the
// other controllers in order when the game starts.
class DataManager : public Singleton<DataManager>, public Engine::Wiring::Linked, public IPromoCover {
public:
    const MainConfig* mainConfig = nullptr;  // the shipped one unless a scene or test sets another

    // Partners, handed over by the scene's builder: the controllers started after the levels are
    // read, and the wallet the upgrade hint checks.
    IUpgradePanel* btnScr = nullptr;  // the upgrade panel
    OfflineEarningTimer* earningTimer = nullptr;
    MoveScript* moveScript = nullptr;
    BaitScript* baitScript = nullptr;
    Wallet* wallet = nullptr;

    // The levels, −1 before the first step.
    int numCatch = -1;
    int numLength = -1;
    int numEarn = -1;
    int guiFontSize = 30;  // the development overlay's text size, in screen pixels

    // An upgrade's current value (line metres, catch limit, offline coins per minute), what its next
    // step adds and what that step costs.
    int Value(const Upgrade& upgrade) const;
    int NextGain(const Upgrade& upgrade) const;
    int Price(const Upgrade& upgrade) const;
    // Raises the level by one and stores it; length and catch stop at the last entry of their tables.
    void Raise(const Upgrade& upgrade);
    int Level(const Upgrade& upgrade) const;

    // The same, under the names the rest of the game knows them by.
    int GetLength() const;
    int GetCatch() const;
    int GetEarn() const;
    int GetLengthValue() const;
    int GetCatchValue() const;
    int GetEarnValue() const;
    int GetPriceLength() const;
    int GetPriceCatch() const;
    int GetPriceEarn() const;
    void UpLength();
    void UpCatch();
    void UpEarn();

    // The balance pays for at least one upgrade.
    bool CheckForBuyAnyUpgrade() const;
    bool AnyUpgradesGained() const;

    // Casts made since install (see CastCount).
    int CatchCount() const;
    void CatchCount(int value);
    // The one-time upgrade hint has been shown, under "UPGRADE_TUTOR_PASSED".
    bool IsUpgradeTutorPassed() const;
    void IsUpgradeTutorPassed(bool value);
    // A full panel is up: true removes the banner, false asks for it.
    bool panelPromoShowed() const { return _panelShowed; }
    void panelPromoShowed(bool value) override;

    const MainConfig& config() const;

    // A saved level brought into −1 .. last: a save edited by hand, or written by a build with
    // longer tables, must not index past the tables of this one.
    static int BoundedLevel(int saved, int last);

    void DeclareLinks(Engine::Wiring& wiring) const override;

    void Start() override;
    void Update() override;

private:
    // Reads the level saved for `upgrade`; a level outside −1 .. its last saved level is brought
    // into it with one warning naming the key and both values.
    void LoadLevel(const Upgrade& upgrade);
    bool _panelShowed = false;
};
