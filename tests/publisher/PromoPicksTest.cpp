#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "publisher/PromoLists.h"

namespace {

// A seed picks the same promotions whatever standard library the game was built with (the desktop's
// and the browser's differ in std::uniform_int_distribution): a replay shows the same panel.
TEST(PromoPicksTest, ASeedPicksTheSameEntriesOnEveryBuild) {
    struct Case {
        uint64_t seed;
        int count;
        std::vector<int> picks;
    };
    const Case cases[] = {
        {7, 3, {2, 2, 0, 2, 0, 0, 2, 2}},
        {12345, 5, {1, 2, 3, 2, 2, 1, 0, 3}},
        {0x5eed, 2, {1, 0, 0, 1, 1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        PromoLists::SeedPicks(c.seed);
        std::vector<int> picks;
        for (size_t i = 0; i < c.picks.size(); ++i) picks.push_back(PromoLists::Pick(c.count));
        EXPECT_EQ(picks, c.picks) << "seed " << c.seed << ", " << c.count << " entries";
    }
    EXPECT_EQ(PromoLists::Pick(1), 0);
    EXPECT_EQ(PromoLists::Pick(0), 0);
}

}  // namespace
