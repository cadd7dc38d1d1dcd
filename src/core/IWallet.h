#pragma once

#include <cstdint>

class IMoneyListener;

// The player's wallet as the layers below the economy reach it: the bait keeps the wallet's
// operations under their old names and forwards them here. The economy's Wallet implements it.
class IWallet {
public:
    virtual ~IWallet() = default;

    // The balance in coins.
    virtual int64_t Earnings() const = 0;
    // Adds `money` (held at the 64-bit edge rather than wrapping), stores the balance and tells the
    // listeners when it changed.
    virtual void AddMoney(int64_t money) = 0;
    // Takes `money` when the balance covers it; returns the balance afterwards either way.
    virtual int64_t SpendMoney(int64_t money) = 0;
    // The balance covers `money`.
    virtual bool CheckForSpend(int64_t money) const = 0;
    // A listener is held once; removing one that is not held does nothing.
    virtual void AddMoneyListener(IMoneyListener* listener) = 0;
    virtual void RemoveMoneyListener(IMoneyListener* listener) = 0;
};
