#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IWallet.h"
#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/drawing/Sprite.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class AudioClip;
class Collider;
class GameObject;
class HingeJoint2D;
class TextLabel;
namespace UI {
class Image;
}
}  // namespace Engine
class FishScript;
class IHook;
class IMoneyListener;
class IReelLine;

// The bait at the end of the line: while the hook rises it hooks every fish it touches until the
// catch limit is reached, hangs each on one of its hinge joints, prices it and shows the price.
class BaitScript : public Engine::Component, public Engine::Wiring::Linked {
public:
    static inline BaitScript* instance = nullptr;

    // Every joint the bait adds to itself hangs the fish by these points: on the bait, in its own
    // units, and on the fish, in the fish's.
    static constexpr Engine::Vec2 kJointAnchor{-1.93f, -1.46f};
    static constexpr Engine::Vec2 kJointConnectedAnchor{-0.2871273f, -0.01266134f};
    // From the 22nd fish of one cast on, every fish takes the last joint's slot.
    static constexpr int kLastJointSlot = 21;

    // Partners, handed over by the builder.
    IHook* moveScp = nullptr;          // the hook controller: the bait hooks only while it rises
    IReelLine* rotatingBar = nullptr;  // the casting bar, whose line sound a full hook starts
    Engine::UI::Image* vibImg = nullptr;  // the vibration switch's image: vibON or vibOFF

    // The catch of the current cast.
    int maxCatch = 3;
    int catchCount = 0;
    std::vector<Engine::Ref<Engine::GameObject>> Catched;  // in hooking order
    int totalEarningSingleCatch = 0;                       // what they are worth, rare ones doubled
    std::vector<Engine::HingeJoint2D*> hingeController;    // the bait's joints, a slot each
    int counter = 0;                                       // the slot of the next fish

    std::string fishPrice = "fishPrice";  // template of the floating price label
    bool ableToVibrate = true;
    Engine::Sprite vibON;
    Engine::Sprite vibOFF;
    std::shared_ptr<Engine::AudioClip> clipCatchFish;
    std::shared_ptr<Engine::AudioClip> clipCatchRare;

    // Fish hooked since the game started, by category; never reset by a cast.
    int hookedRegular = 0;
    int hookedRare = 0;

    // The player's wallet, which the bait used to hold; its operations keep their names here.
    IWallet* wallet = nullptr;
    int64_t Earnings() const { return wallet->Earnings(); }
    void AddMoney(int64_t money) { wallet->AddMoney(money); }
    int64_t SpendMoney(int64_t money) { return wallet->SpendMoney(money); }
    bool CheckForSpend(int64_t money) const { return wallet->CheckForSpend(money); }
    void AddMoneyListener(IMoneyListener* listener) { wallet->AddMoneyListener(listener); }
    void RemoveMoneyListener(IMoneyListener* listener) { wallet->RemoveMoneyListener(listener); }

    // Game start: the capacity of the strength level and the joints it needs.
    void Init(int newMaxCatch);
    void updateMaxCatch(int newMaxCatch);
    // Lists the bait's hinge joints again, in the order they were added.
    void restartCatch();
    // Bound to the vibration switch button.
    void ControlVibration();
    Engine::Routine waiter(float t);
    // Fades the price label `i` out over `t` seconds, then removes it.
    void fadeThenDelete(float t, Engine::TextLabel* i);

    void DeclareLinks(Engine::Wiring& wiring) const override;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Hook(FishScript& fish);
    void AddJoint();
    void ShowPrice(const FishScript& fish);
    // Moves a new price label up until it covers none of the labels still showing, so that the
    // prices of fish hooked together stack instead of printing over each other.
    void StackPriceLabel(Engine::TextLabel& label);
    // Appends the bait's joints that the list does not hold yet.
    void AppendBaitJoints();
    std::vector<Engine::Ref<Engine::TextLabel>> priceLabels_;
};
