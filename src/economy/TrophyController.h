#pragma once

#include <string>

#include "core/Singleton.h"

// The trophy book's records: each fish kind's first catch and the price it had then.
class TrophyController : public Singleton<TrophyController> {
public:
    // The state stored under a kind's name on its first catch: caught, bonus not yet claimed.
    static constexpr int kNewCatch = 2;

    // Records the first catch of a kind; later catches change neither its state nor its price.
    void CatchFish(const std::string& nameFish, int price);
};
