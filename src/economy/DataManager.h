#pragma once

#include "core/Singleton.h"
#include "economy/MainConfig.h"

class ButtonScript;

// The upgrade levels and the saved counters; turns levels into values and prices and starts the
// other controllers in order when the game starts.
//
// A level of −1 means never bought and selects the start value; level n selects entry n of the
// upgrade's table (offline earnings follow a formula instead).
class DataManager : public Singleton<DataManager> {
public:
    const MainConfig* mainConfig = nullptr;  // the shipped one unless a scene or test sets another
    ButtonScript* btnScr = nullptr;          // the upgrade panel

    int numCatch = -1;
    int numLength = -1;
    int numEarn = -1;
    int guiFontSize = 30;  // the development overlay's text size, in screen pixels

    // Current line length in metres, catch limit and offline coins per minute.
    int GetLength() const;
    int GetCatch() const;
    int GetEarn() const;
    // What the next step of each upgrade adds.
    int GetLengthValue() const;
    int GetCatchValue() const;
    int GetEarnValue() const;
    // Prices of the next step of each upgrade, in coins.
    int GetPriceLength() const;
    int GetPriceCatch() const;
    int GetPriceEarn() const;
    // Raise a level by one and store it; length and catch stop at the last entry of their tables.
    void UpLength();
    void UpCatch();
    void UpEarn();
    // The balance pays for at least one upgrade.
    bool CheckForBuyAnyUpgrade() const;
    bool AnyUpgradesGained() const;

    // Casts made since install, under "CATCH_COUNT". Writing logs "CatchCount: <value>".
    int CatchCount() const;
    void CatchCount(int value);
    // The one-time upgrade hint has been shown, under "UPGRADE_TUTOR_PASSED".
    bool IsUpgradeTutorPassed() const;
    void IsUpgradeTutorPassed(bool value);
    // A full panel is up: true removes the banner, false asks for it.
    bool panelPromoShowed() const { return _panelShowed; }
    void panelPromoShowed(bool value);

    const MainConfig& config() const;

    // A saved level brought into −1 .. last: a save edited by hand, or written by a build with
    // longer tables, must not index past the tables of this one.
    static int BoundedLevel(int saved, int last);

    void Start() override;
    void Update() override;

private:
    // Reads a level saved under `key` for an upgrade whose last level is `last`; a level outside
    // −1 .. last is brought into it with one warning naming the key and both values.
    static int LoadLevel(const char* key, int last);
    int GetLengthNum(int index) const;
    int GetCatchNum(int index) const;
    int GetEarnNum(int index) const;
    bool _panelShowed = false;
};
