#pragma once

// What the cross-promotion widgets remember for the whole run.
class CrossPromoData {
public:
    // A banner that shows only once per run has been shown (or its turn was taken) at start.
    static inline bool isCrossShowed = false;
};
