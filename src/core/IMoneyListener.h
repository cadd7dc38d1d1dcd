#pragma once

#include <cstdint>

// Told of every change of the wallet's balance, synchronously, on the main thread.
class IMoneyListener {
public:
    virtual ~IMoneyListener() = default;
    virtual void OnMoneyChange(int64_t newMoney, int64_t oldMoney) = 0;
};
