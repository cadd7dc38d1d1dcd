/*
 * Checks that visual effects sit on the right objects of the built scene and run at the right
 * moments: pulses on affordable upgrades, the fading grade after a cast, the first-cast hint and
 * the shine of a rare fish. Each test gets a new fixture and so its own GameScene; where an effect
 * needs time, the test moves the game on with Seconds or RunUntil before it looks.
 */
#include <gtest/gtest.h>

#include "effects/FirstTutor.h"
#include "effects/PulseAnimation.h"
#include "effects/ShowWithHideText.h"
#include "economy/Upgrade.h"
#include "fish/ShinyScript.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

// The effects where the builder puts them, played through the real scene.
class EffectsPlacementTest : public ::testing::Test {
protected:
    // upgrade.button is a pointer to a member of the panel, so one helper serves every upgrade. A
    // button without a PulseAnimation2 would crash here rather than fail a check.
    int Pulses(const Upgrade& upgrade) {
        return (s.panel().*upgrade.button)->GetComponent<PulseAnimation2>()->pulses();
    }
    // Looks only at direct children of the cast button; null means that none of them carries a
    // FirstTutor.
    GameObject* Hint() {
        for (Transform* child : s.parts.castButton->transform().children())
            if (child->gameObject().GetComponent<FirstTutor>()) return &child->gameObject();
        return nullptr;
    }

    GameScene s;
};

TEST_F(EffectsPlacementTest, AnUpgradePulsesOnlyWhileThePlayerCanAffordIt) {
    s.game.Seconds(4.0);
    for (const Upgrade& upgrade : Upgrade::All()) EXPECT_EQ(Pulses(upgrade), 0) << upgrade.name;
    ASSERT_TRUE(s.Click(*s.panel().btnCheat));
    s.game.Seconds(4.0);
    for (const Upgrade& upgrade : Upgrade::All()) EXPECT_GE(Pulses(upgrade), 1) << upgrade.name;
    EXPECT_NE(s.payout().btnGetCatch->GetComponent<PulseAnimation>(), nullptr);
    EXPECT_NE(s.offline().btnGetEarn->GetComponent<PulseAnimation>(), nullptr);
}

TEST_F(EffectsPlacementTest, EveryCastsGradeFadesInAndGoes) {
    UI::Text& grade = *s.bar().textBar->GetComponent<UI::Text>();
    // The second round shows that the fade starts afresh with each cast.
    for (int cast = 0; cast < 2; ++cast) {
        s.StopBarAt(0.0f);
        s.game.Seconds(1.0);
        EXPECT_TRUE(s.bar().textBar->activeSelf()) << cast;
        EXPECT_FLOAT_EQ(grade.color().a, 1.0f) << cast;
        s.game.Seconds(2.6);
        EXPECT_FALSE(s.bar().textBar->activeSelf()) << "gone long before the hook is back, cast " << cast;
        // The next round needs an idle hook and a turning bar. A catch may also have opened the
        // payout, which is collected before casting again.
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "idle" && s.bar().rotate; }, 60.0));
        if (s.payout().collectCatchBar->activeSelf()) {
            ASSERT_TRUE(s.CollectPayout());
        }
    }
}

TEST_F(EffectsPlacementTest, TheFirstCastsHandGoesWithTheFirstTapAndNeverComesBack) {
    GameObject* hint = Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf()) << "a fresh install";
    ASSERT_TRUE(s.Click(*s.parts.castButton));
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(s.bar().rotate) << "the same tap cast";
    s.Restart();
    // Looked up again, since the earlier pointer belongs to the scene from before the restart.
    ASSERT_NE(Hint(), nullptr);
    EXPECT_FALSE(Hint()->activeSelf()) << "after a cast";
}

TEST_F(EffectsPlacementTest, ARareFishsShineTurnsWithItsFishAndARegularFishHasNone) {
    FishScript& rare = s.HookFish(20, FishScript::FishCategory::RARE);
    ASSERT_TRUE(rare.shine);
    const ShinyScript* spin = rare.shine->GetComponent<ShinyScript>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->fish.Get(), &rare);
    FishScript& regular = s.HookFish(10);
    EXPECT_FALSE(regular.shine);
}

}  // namespace
