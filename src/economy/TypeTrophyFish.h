#pragma once

#include <cstdint>

// What a page of the trophy book shows. The record stored under the kind's name uses other
// numbers: absent (never caught), 2 (caught, bonus waiting) and 3 (bonus claimed).
enum class TypeTrophyFish : int32_t {
    NONCATCH = 0,  // a black silhouette
    NEW = 1,       // the kind in colour with its claim button
    OLD = 2,       // the kind in colour with its name
};
