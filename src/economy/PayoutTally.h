#pragma once

#include <cstdint>

// What one way of collecting has paid this run, for the state dump.
struct PayoutTally {
    int count = 0;
    int64_t coins = 0;

    void Add(int64_t amount) {
        ++count;
        coins += amount;
    }
};
