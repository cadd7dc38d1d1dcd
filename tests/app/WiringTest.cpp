#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/Wiring.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

// Every partner the builder hands over is in place once the scene is built, and a link it forgot
// is one error line naming the component, its object and the link.
TEST(WiringTest, TheBuiltSceneIsWiredAndAForgottenLinkIsNamed) {
    LogCapture log;
    GameScene s;
    EXPECT_EQ(Wiring::Check(s.game.scene()), std::vector<std::string>{});
    EXPECT_EQ(log.Count(LogLevel::Error, "Wiring"), 0);

    IHookPayout* payout = s.hook().payout;
    IWallet* wallet = s.bait().wallet;
    s.hook().payout = nullptr;
    s.bait().wallet = nullptr;
    s.panel().moneyViewer.moneyText = nullptr;
    const std::vector<std::string> missing = Wiring::Check(s.game.scene());
    EXPECT_EQ(missing, (std::vector<std::string>{"Wiring: MoveScript on 'Hook' has no payout",
                                                 "Wiring: BaitScript on 'Bait' has no wallet",
                                                 "Wiring: ButtonScript on 'UI' has no moneyViewer.moneyText"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Wiring: "), 3) << "one error line each";
    s.hook().payout = payout;
    s.bait().wallet = wallet;
}

}  // namespace
