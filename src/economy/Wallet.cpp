/*
 * Keeps the balance and passes on each change in a fixed order: the new value is set, handed to
 * MoneyStore, then told to the listeners, so a listener that asks for Earnings already reads the
 * new balance. The start-up load goes through AddMoney too, and so takes the same path.
 */
#include "economy/Wallet.h"

#include <algorithm>
#include <string>

#include "core/IMoneyListener.h"
#include "core/SaturatingAdd.h"
#include "cycle/CastCount.h"
#include "economy/MoneyStore.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"

void Wallet::Start() {
    earnings_ = 0;
    AddMoney(MoneyStore::Load());
}

void Wallet::AddMoney(int64_t money) {
    const int64_t lastMoney = earnings_;
    earnings_ = SaturatingAdd(earnings_, money);
    MoneyStore::Store(earnings_);
    if (earnings_ != lastMoney) Tell(lastMoney);
}

int64_t Wallet::SpendMoney(int64_t money) {
    // A price above the balance changes nothing and returns the balance: with 50 coins, spending
    // 80 returns 50, and so does spending 50 out of 100.
    if (earnings_ < money) return earnings_;
    const int64_t lastMoney = earnings_;
    earnings_ -= money;
    MoneyStore::Store(earnings_);
    if (earnings_ != lastMoney) Tell(lastMoney);
    return earnings_;
}

void Wallet::Tell(int64_t lastMoney) {
    // A listener may unregister while it is told; the others are still told of this change.
    const std::vector<IMoneyListener*> listeners = moneyListeners_;
    // earnings_ is read again for each listener, so if one of them changes the balance, those
    // after it get the newest value.
    for (IMoneyListener* listener : listeners) listener->OnMoneyChange(earnings_, lastMoney);
}

void Wallet::AddMoneyListener(IMoneyListener* listener) {
    if (listener && std::find(moneyListeners_.begin(), moneyListeners_.end(), listener) == moneyListeners_.end())
        moneyListeners_.push_back(listener);
}

void Wallet::RemoveMoneyListener(IMoneyListener* listener) {
    auto it = std::find(moneyListeners_.begin(), moneyListeners_.end(), listener);
    if (it != moneyListeners_.end()) moneyListeners_.erase(it);
}

void Wallet::StoreSettled() const { MoneyStore::StoreSettled(earnings_); }

void Wallet::PayIn(int64_t amount) {
    AddMoney(amount);
    // Between the two calls around it: the settled balance must include this payout and be stored
    // before the commit is asked for.
    StoreSettled();
    const int64_t balance = earnings_;
    const int casts = CastCount::Get();
    Engine::Log::Info("payout of " + std::to_string(amount) + " coins: balance " + std::to_string(balance));
    // The commit runs on the writer thread; its line comes only once the coins would survive the
    // process being killed.
    Engine::Preferences::Save([balance, casts] {
        Engine::Log::Info("payout saved: balance " + std::to_string(balance) + ", casts " + std::to_string(casts));
    });
}
