#pragma once

#include <cstdint>
#include <vector>

#include "core/IWallet.h"
#include "platform/scene/Component.h"

// The player's coins: one signed 64-bit balance, loaded from the save when the game starts and
// changed only by AddMoney and SpendMoney, which store it at once (MoneyStore) and tell every
// listener, in the order they registered, synchronously.
class Wallet : public Engine::Component, public IWallet {
public:
    int64_t Earnings() const override { return earnings_; }
    void AddMoney(int64_t money) override;
    int64_t SpendMoney(int64_t money) override;
    bool CheckForSpend(int64_t money) const override { return earnings_ >= money; }
    void AddMoneyListener(IMoneyListener* listener) override;
    void RemoveMoneyListener(IMoneyListener* listener) override;

    // A payout of `amount` coins: added, kept as the settled balance too, and all the game has
    // stored so far goes to disk in one commit. Logs "payout of A coins: balance B" now and
    // "payout saved: balance B, casts C" once the commit is in the file (no frame waits for it).
    void PayIn(int64_t amount);
    // The balance as it stands after a paid upgrade, under "Money".
    void StoreSettled() const;

    // Loads the saved balance, counted in from 0: a listener that registered before hears it.
    void Start() override;

private:
    void Tell(int64_t lastMoney);

    int64_t earnings_ = 0;
    std::vector<IMoneyListener*> moneyListeners_;
};
