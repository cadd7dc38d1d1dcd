#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where the wallet's balance lives in the preference store.
//
// The store holds 32-bit integers, so "Money1" keeps only the low 32 bits of the balance: alone it
// would turn 3 000 000 000 coins into a negative amount at the next start. The whole balance is
// therefore also kept as decimal text under "Money64", which wins when it is there and readable;
// "Money1" stays written for saves read by older builds.
class MoneyStore {
public:
    static void Store(int64_t balance);
    static int64_t Load();
    // The amount in `text` when it is a plain decimal number that fits 64 bits.
    static std::optional<int64_t> Parse(const std::string& text);
};
