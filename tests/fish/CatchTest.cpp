/*
 * Checks what happens when a fish touches the bait: whether it is hooked, which joint it hangs on,
 * what it earns, and which label, sound and vibration follow. The fixture stops the hook, the
 * steering and the zones, so a test sets HOOK_STATE itself, drops a fish onto the trigger and runs
 * a few frames for the contact to be noticed. Further tests change the hook's capacity and compare
 * the joints on the bait object with the list the bait hands them out from. Catch counts, earnings
 * and the audio history carry over between cases, so loops reset the ones they check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/GameScene.h"
#include "cycle/DragScript.h"
#include "economy/DataManager.h"
#include "core/MainConfig.h"
#include "fish/FishScript.h"
#include "fish/FishZoneActivator.h"
#include "platform/audio/AudioDevice.h"
#include "platform/physics/Collider.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/drawing/TextLabel.h"
#include "platform/ui/UI.h"

using namespace Engine;
using Category = FishScript::FishCategory;

namespace {

// The real scene with the rig held still and the water emptied, so that only the fish a test
// drops onto the bait ever touch it.
class CatchTest : public ::testing::Test {
protected:
    // With the hook's script disabled, HOOK_STATE and the catch counters stay as a test writes
    // them. The audio history is shared by the program, so it is emptied here for the counts to
    // start at zero.
    CatchTest() {
        s.hook().SetEnabled(false);
        s.parts.steering->SetEnabled(false);
        s.parts.zones->gameObject().SetActive(false);
        AudioDevice::ClearHistory();
    }

    // A fish of the template, dropped where the bait's trigger is; it touches it in the next frames.
    FishScript& Drop(const std::string& templateName) {
        // The trigger's offset is local to the bait, so it is turned into a world position; the
        // object's own position could lie outside the circle.
        auto* trigger = s.parts.baitObject->GetComponent<CircleCollider2D>();
        const Vec3 at = trigger->transform().TransformPoint(trigger->offset);
        GameObject* fish = s.game.scene().Instantiate(templateName, at);
        EXPECT_NE(fish, nullptr) << templateName;
        return *fish->GetComponent<FishScript>();
    }
    // Contacts are reported while frames run, so a dropped fish counts as touching only after
    // this.
    void Touch() { s.game.Frames(3); }

    // Finds the price labels by the name an instantiated copy gets, which leaves out the scene's
    // other text.
    std::vector<TextLabel*> Labels() {
        std::vector<TextLabel*> labels;
        for (TextLabel* label : s.game.scene().FindObjectsOfType<TextLabel>())
            if (label->gameObject().name() == "fishPrice(Clone)") labels.push_back(label);
        return labels;
    }
    // Counts since the last ClearHistory. The kind matters because the reel is started with Play
    // while catch sounds are one-shots.
    int Played(AudioEvent::Kind kind, const std::string& clip) {
        int count = 0;
        for (const AudioEvent& e : AudioDevice::History())
            if (e.kind == kind && e.clip == clip) ++count;
        return count;
    }
    // The joints really attached to the bait object, as opposed to hingeController, the list whose
    // slots the fish are hung on.
    std::vector<HingeJoint2D*> BaitJoints() { return s.parts.baitObject->GetComponents<HingeJoint2D>(); }

    GameScene s;
};

// Hooked and heavy are separate outcomes: a full hook does not take the fish, yet the touch still
// unfreezes it and gives it gravity 100. In the idle and throwing states it stays frozen with
// gravity 0.
TEST_F(CatchTest, OnlyTheRisingHookReactsToATouch) {
    struct Case {
        const char* state;
        bool full;
        bool hooked;
        bool heavy;
    };
    const Case cases[] = {
        {"idle", false, false, false},
        {"throwing", false, false, false},
        {"caughting", false, true, true},
        {"caughting", true, false, true},
    };
    for (const Case& c : cases) {
        s.hook().HOOK_STATE = c.state;
        // Setting the count to maxCatch makes the hook look full without hooking a single fish.
        s.bait().catchCount = c.full ? s.bait().maxCatch : 0;
        FishScript& fish = Drop("sardine");
        Touch();
        const std::string what = std::string(c.state) + (c.full ? " full" : "");
        EXPECT_EQ(fish.baited, c.hooked) << what;
        EXPECT_FLOAT_EQ(fish.rigidbodyComponent->gravityScale, c.heavy ? 100.0f : 0.0f) << what;
        EXPECT_EQ(fish.rigidbodyComponent->constraints, c.heavy ? kConstraintNone : kFreezeAll) << what;
        EXPECT_EQ(Labels().size(), c.hooked ? 1u : 0u) << what;
        // The fish, its label and the bait's records must go before the next case, or the label
        // count and the capacity check would include them. The extra frame lets the destroys take
        // effect.
        s.game.scene().Destroy(&fish.gameObject());
        for (TextLabel* label : Labels()) s.game.scene().Destroy(&label->gameObject());
        s.bait().catchCount = 0;
        s.bait().Catched.clear();
        s.game.Frames(1);
    }
}

TEST_F(CatchTest, ThreeFishFillTheHookAndTheFourthSinksAway) {
    // A hook of three, whatever the first hook holds in the shipped tuning.
    s.bait().updateMaxCatch(3);
    ASSERT_EQ(s.bait().maxCatch, 3);
    s.hook().HOOK_STATE = "caughting";
    std::vector<FishScript*> fish;
    for (int i = 0; i < 4; ++i) {
        fish.push_back(&Drop("nemo"));
        Touch();
        // The index is checked for the first two fish only, since it goes 1, 2 and then back to 0
        // when the third fills the hook.
        if (i < 2) {
            EXPECT_EQ(s.bait().counter, i + 1);
        }
    }
    EXPECT_EQ(s.bait().catchCount, 3);
    EXPECT_EQ(s.bait().counter, 0) << "the fish that filled the hook reset the joint index";
    ASSERT_EQ(s.bait().Catched.size(), 3u);
    // Collects the bodies on the joints, so that each hooked fish can be shown to hang on one and
    // not merely to be listed in Catched.
    std::set<Rigidbody2D*> hung;
    for (HingeJoint2D* joint : s.bait().hingeController)
        if (joint->connectedBody()) hung.insert(joint->connectedBody());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(fish[i]->baited);
        EXPECT_EQ(s.bait().Catched[i].Get(), &fish[i]->gameObject()) << "in hooking order";
        EXPECT_EQ(hung.count(fish[i]->rigidbodyComponent), 1u) << "hangs on a joint of its own";
    }
    EXPECT_EQ(s.bait().totalEarningSingleCatch, 3 * fish[0]->price);
    EXPECT_FALSE(fish[3]->baited);
    const float touched = fish[3]->transform().position().y;
    s.game.Seconds(0.5);
    EXPECT_LT(fish[3]->transform().position().y, touched - 5.0f) << "heavy and free, it drops";
    EXPECT_EQ(Played(AudioEvent::Kind::Play, "sounds/reel_line.wav"), 1) << "the reel starts once";
    EXPECT_EQ(Played(AudioEvent::Kind::OneShot, "sounds/catch.wav"), 3);
}

TEST_F(CatchTest, EachCatchIsPricedAndLabelledWhereItWasHooked) {
    struct Case {
        const char* fish;
        int price;
        int worth;
        const char* text;
        Color colour;
        const char* clip;
    };
    const Case cases[] = {
        {"perch", 40, 40, "$40", Color::White(), "sounds/catch.wav"},
        {"perch_rare", 20, 40, "$40\nRARE", Color::Yellow(), "sounds/reward.wav"},  // the language file's word
    };
    s.hook().HOOK_STATE = "caughting";
    for (const Case& c : cases) {
        s.bait().totalEarningSingleCatch = 0;
        FishScript& fish = Drop(c.fish);
        // Set after the drop but before the touch, because the price is read at the moment of the
        // catch. A rare fish is worth double: 20 becomes 40, and the fish's own price is updated
        // to match.
        fish.price = c.price;
        const Vec3 bait = s.bait().transform().position();
        Touch();
        EXPECT_EQ(s.bait().totalEarningSingleCatch, c.worth) << c.fish;
        EXPECT_EQ(fish.price, c.worth) << c.fish;
        EXPECT_EQ(Played(AudioEvent::Kind::OneShot, c.clip), 1) << c.fish;
        const std::vector<TextLabel*> labels = Labels();
        ASSERT_EQ(labels.size(), 1u) << c.fish;
        TextLabel& label = *labels[0];
        EXPECT_EQ(label.text(), c.text);
        EXPECT_FLOAT_EQ(label.color().r, c.colour.r);
        EXPECT_FLOAT_EQ(label.color().g, c.colour.g);
        EXPECT_FLOAT_EQ(label.color().b, c.colour.b);
        EXPECT_EQ(label.transform().parent(), nullptr);
        EXPECT_EQ(label.transform().position(), bait);

        // Moves the hook away to show that the label has no tie to it; the shift is undone at the
        // end of the case.
        s.hook().transform().Translate({0.0f, 5.0f, 0.0f});
        // The label is checked at about 1.1, 2.6 and 3.2 seconds after the catch: faded, still
        // present, then gone. That brackets one second of fading plus two more before removal.
        s.game.Seconds(1.1);
        EXPECT_EQ(label.transform().position(), bait) << "stays where the fish was hooked";
        EXPECT_LE(label.color().a, 0.0f) << "faded out within a second";
        s.game.Seconds(1.5);
        EXPECT_EQ(Labels().size(), 1u) << "still there, unseen";
        s.game.Seconds(0.6);
        EXPECT_TRUE(Labels().empty()) << "gone two seconds after fading";
        s.hook().transform().Translate({0.0f, -5.0f, 0.0f});
        // The next case expects one sound and one label of its own, so the history is emptied and
        // the hook is counted as empty again.
        AudioDevice::ClearHistory();
        s.bait().catchCount = 0;
        s.bait().counter = 0;
    }
}

TEST_F(CatchTest, AHookedFishTouchingTheBaitAgainIsNotANewCatch) {
    s.hook().HOOK_STATE = "caughting";
    FishScript& fish = Drop("bass");
    Touch();
    ASSERT_TRUE(fish.baited);
    // Calls the handler directly with the same collider, so the result does not depend on physics
    // reporting the contact a second time.
    s.bait().OnTriggerEnter(*fish.GetComponent<Collider>());
    EXPECT_EQ(s.bait().catchCount, 1);
    EXPECT_EQ(s.bait().Catched.size(), 1u);
    EXPECT_EQ(s.bait().totalEarningSingleCatch, fish.price);
    EXPECT_EQ(s.bait().hookedRegular, 1);
}

TEST_F(CatchTest, TheStartUpCapacityAddsItsJoints) {
    struct Case {
        int capacity;
        size_t added;
    };
    // A capacity of 10 adds 10 − 3 = 7 joints, but 30 adds 15 and not 27, so the number added
    // stops following the capacity.
    const Case cases[] = {{3, 0}, {10, 7}, {30, 15}};
    for (const Case& c : cases) {
        // Joints added in earlier cases stay on the bait, so each case measures only the
        // difference.
        const size_t before = BaitJoints().size();
        s.bait().Init(c.capacity);
        EXPECT_EQ(s.bait().maxCatch, c.capacity);
        EXPECT_EQ(s.bait().counter, 0);
        EXPECT_EQ(BaitJoints().size() - before, c.added) << c.capacity;
        EXPECT_GE(s.bait().hingeController.size(), static_cast<size_t>(std::min(c.capacity, 22))) << c.capacity;
    }
}

TEST_F(CatchTest, ACapacityUpToFourteenAddsAJointAndEveryChangeRelistsThem) {
    struct Case {
        int capacity;
        size_t added;
    };
    const Case cases[] = {{14, 1}, {15, 0}};
    for (const Case& c : cases) {
        const size_t before = BaitJoints().size();
        // Emptying the list first proves that the call fills it again from the joints on the bait,
        // even at 15 where no joint is added.
        s.bait().hingeController.clear();
        s.bait().updateMaxCatch(c.capacity);
        EXPECT_EQ(s.bait().maxCatch, c.capacity);
        EXPECT_EQ(BaitJoints().size() - before, c.added) << c.capacity;
        EXPECT_EQ(s.bait().hingeController.size(), BaitJoints().size()) << c.capacity;
    }
}

TEST_F(CatchTest, AfterACapacityChangeAndTheStartUpEverySlotHasAJointOfItsOwn) {
    s.bait().updateMaxCatch(12);
    s.bait().Init(12);
    const auto& slots = s.bait().hingeController;
    ASSERT_GE(slots.size(), 12u);
    // A set drops duplicates, so equal sizes mean that no joint is listed twice.
    EXPECT_EQ(std::set<HingeJoint2D*>(slots.begin(), slots.end()).size(), slots.size())
        << "a joint in two slots would let a later fish unhook an earlier one";
}

TEST_F(CatchTest, FromTheTwentySecondFishOnEveryFishTakesTheLastJoint) {
    s.bait().updateMaxCatch(30);
    s.bait().Init(30);
    ASSERT_GE(s.bait().hingeController.size(), 22u);
    s.hook().HOOK_STATE = "caughting";
    // The fish are dropped together and touch in one go, so the order in Catched is what counts
    // afterwards, not the order of the drops.
    for (int i = 0; i < 23; ++i) Drop("sardine");
    Touch();
    ASSERT_EQ(s.bait().catchCount, 23);
    auto body = [&](int i) { return s.bait().Catched[static_cast<size_t>(i)]->GetComponent<Rigidbody2D>(); };
    const auto& slots = s.bait().hingeController;
    // Indices start at 0: slot 21 first took the 22nd fish, then the 23rd, body(22), replaced it.
    // Slot 20 still holds the 21st.
    EXPECT_EQ(slots[21]->connectedBody(), body(22)) << "the 23rd took over the last slot";
    EXPECT_EQ(slots[20]->connectedBody(), body(20));
    EXPECT_EQ(slots[22]->connectedBody(), nullptr);
}

TEST_F(CatchTest, TheVibrationSwitchDecidesWhetherACatchVibrates) {
    s.hook().HOOK_STATE = "caughting";
    // Room for the four fish this test hooks; a full hook would refuse one and change the count
    // for the wrong reason.
    s.bait().maxCatch = 10;
    // Returns how many vibrations one more catch caused, as a difference, because the device's
    // counter runs on for the whole program.
    auto catchOne = [&] {
        const int before = Device::vibrationCount();
        Drop("sardine");
        Touch();
        s.game.Seconds(0.5);
        return Device::vibrationCount() - before;
    };
    EXPECT_EQ(catchOne(), 1) << "on from the start";

    s.bait().ControlVibration();
    EXPECT_FALSE(s.bait().ableToVibrate) << "works before the settings panel gives it a button";
    s.bait().ControlVibration();
    s.bait().vibImg = UI::Create<UI::Image>(s.game.scene(), "Vibration", *UI::CreateCanvas(s.game.scene(), "Settings"),
                                           UI::Anchors::Center(), {0, 0}, {100, 100});

    s.bait().ControlVibration();
    EXPECT_EQ(s.bait().vibImg->sprite(), s.bait().vibOFF);
    EXPECT_EQ(catchOne(), 0);
    s.bait().ControlVibration();
    EXPECT_EQ(s.bait().vibImg->sprite(), s.bait().vibON);
    EXPECT_EQ(catchOne(), 1);
    EXPECT_EQ(catchOne(), 1);
}

TEST(Vibration, AWindowShakesTheViewBrieflyAndAHeadlessRunOnlyCounts) {
    HeadlessGame game;
    game.Frames(1);
    const int before = Device::vibrationCount();
    Device::Vibrate();
    EXPECT_EQ(Device::ShakeOffset(), Vec2{}) << "headless";
    // The headless switch belongs to the device and outlives this test, so it is set back below
    // before the test ends.
    Device::SetHeadless(false);
    Device::Vibrate();
    game.Frames(1);
    const Vec2 shake = Device::ShakeOffset();
    EXPECT_GT(shake.Length(), 0.0f);
    EXPECT_LT(shake.Length(), 0.1f) << "a buzz, not a jump";
    game.Seconds(0.2);
    EXPECT_EQ(Device::ShakeOffset(), Vec2{}) << "over after a moment";
    Device::SetHeadless(true);
    EXPECT_EQ(Device::vibrationCount(), before + 2);
}

}  // namespace

