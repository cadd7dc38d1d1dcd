#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where the wallet's balance lives in the preference store: the three money keys are written here
// and nowhere else.
//
// The store holds 32-bit integers, so "Money1" keeps only the low 32 bits of the balance: alone it
// would turn 3 000 000 000 coins into a negative amount at the next start. The whole balance is
// therefore also kept as decimal text under "Money64", which wins when it is readable and its low
// 32 bits equal "Money1"; "Money1" stays written for older builds, and when such a build has
// played since (and changed only "Money1"), "Money1" wins. "Money" is the balance after the last
// paid upgrade or payout (low 32 bits); nothing reads it back.
class MoneyStore {
public:
    // "Money1" and "Money64": on every change of the balance.
    static void Store(int64_t balance);
    // "Money": after a paid upgrade or a payout.
    static void StoreSettled(int64_t balance);
    // The stored balance; 0 (with a warning) when what is stored is negative.
    static int64_t Load();
    // The amount in `text` when it is a plain decimal number that fits 64 bits.
    static std::optional<int64_t> Parse(const std::string& text);
    // The part of the balance "Money1" holds.
    static int32_t LowBits(int64_t balance);

private:
    static int64_t LoadStored();
};
