#pragma once

#include "core/Singleton.h"
#include "economy/MainConfig.h"

// The upgrade levels and the saved counters; starts the other controllers in order.
class DataManager : public Singleton<DataManager> {
public:
    const MainConfig* mainConfig = nullptr;  // the shipped one unless a scene or test sets another

    int numCatch = -1;
    int numLength = -1;
    int numEarn = -1;

    // Current line length in metres.
    int GetLength() const;

    // Casts made since install, under "CATCH_COUNT". Writing logs "CatchCount: <value>".
    int CatchCount() const;
    void CatchCount(int value);

    const MainConfig& config() const;

    void Start() override;
};
