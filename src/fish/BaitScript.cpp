#include "fish/BaitScript.h"

#include <algorithm>

#include "core/Tuning.h"
#include "fish/FishScript.h"
#include "fish/IHook.h"
#include "fish/IReelLine.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/Collider.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/base/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/drawing/TextLabel.h"
#include "fish/WorldBox.h"
#include "publisher/LocalizationService.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"

using namespace Engine;

namespace {

// Capacities up to this one each add a joint when they are set.
constexpr int kJointPerCapacityUpTo = 14;
// A start-up capacity above 3 adds one joint per extra fish, at most this many.
constexpr int kMostStartJoints = 15;

}  // namespace

void BaitScript::DeclareLinks(Wiring& wiring) const {
    wiring.Need("moveScp", moveScp);
    wiring.Need("rotatingBar", rotatingBar);
    wiring.Need("wallet", wallet);
    wiring.Need("vibImg", vibImg);
}

void BaitScript::Awake() { instance = this; }

void BaitScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BaitScript::Init(int newMaxCatch) {
    maxCatch = newMaxCatch;
    counter = 0;
    if (maxCatch >= 4)
        for (int i = 0, n = std::min(maxCatch - 3, kMostStartJoints); i < n; ++i) AddJoint();
    // Not emptied first: the joints listed by an earlier updateMaxCatch keep their slots.
    AppendBaitJoints();
}

void BaitScript::updateMaxCatch(int newMaxCatch) {
    maxCatch = newMaxCatch;
    if (newMaxCatch <= kJointPerCapacityUpTo) AddJoint();
    restartCatch();
}

void BaitScript::restartCatch() {
    hingeController.clear();
    AppendBaitJoints();
}

void BaitScript::AppendBaitJoints() {
    // A joint listed twice would serve two slots, and the later fish would unhook the earlier one.
    for (HingeJoint2D* joint : gameObject().GetComponents<HingeJoint2D>())
        if (std::find(hingeController.begin(), hingeController.end(), joint) == hingeController.end())
            hingeController.push_back(joint);
}

void BaitScript::AddJoint() {
    auto* joint = gameObject().AddComponent<HingeJoint2D>();
    joint->autoConfigureConnectedAnchor = false;
    joint->anchor = kJointAnchor;
    joint->connectedAnchor = kJointConnectedAnchor;
    joint->enableCollision = false;
}

void BaitScript::ControlVibration() {
    ableToVibrate = !ableToVibrate;
    vibImg->SetSprite(ableToVibrate ? vibON : vibOFF);
}

Routine BaitScript::waiter(float t) {
    co_await WaitForSeconds{t};
    ableToVibrate = true;
}

void BaitScript::OnTriggerEnter(Collider& other) {
    FishScript* fish = other.gameObject().GetComponent<FishScript>();
    if (!fish || !moveScp->IsCatching()) return;
    // A fish already on the hook may slip out of the bait and touch it again; it is not a new catch.
    if (catchCount < maxCatch && !fish->baited) Hook(*fish);
    if (catchCount >= maxCatch) {
        counter = 0;
        rotatingBar->StartLineSound(true);
    }
}

void BaitScript::Hook(FishScript& fish) {
    fish.baited = true;
    if (fish.fishCategory == FishScript::FishCategory::RARE) {
        fish.price *= Tuning::Catch::kRarePriceFactor;
        SoundPlayer::PlayOneShot(clipCatchRare);
        ++hookedRare;
    } else {
        SoundPlayer::PlayOneShot(clipCatchFish);
        ++hookedRegular;
    }
    totalEarningSingleCatch += fish.price;
    ++catchCount;
    Catched.emplace_back(&fish.gameObject());
    if (ableToVibrate) {
        Device::Vibrate();
        StartRoutine(waiter(Tuning::Catch::kVibrationPause));
    }

    const size_t slot = static_cast<size_t>(std::min(counter, kLastJointSlot));
    Rigidbody2D* body = fish.rigidbodyComponent ? fish.rigidbodyComponent : fish.GetComponent<Rigidbody2D>();
    if (slot < hingeController.size() && hingeController[slot]) {
        hingeController[slot]->SetConnectedBody(body);
    } else {
        // The cycle still carries the fish up; it only does not swing from the bait.
        Log::Warning("BaitScript: no hinge joint for slot " + std::to_string(slot));
    }
    ++counter;
    ShowPrice(fish);
}

void BaitScript::ShowPrice(const FishScript& fish) {
    const Vec3 at = transform().position();
    GameObject* label = scene().Instantiate(fishPrice, at);
    if (!label) return;
    label->transform().SetRotation(transform().rotation());
    TextLabel* text = label->GetComponentInChildren<TextLabel>();
    if (!text) return;
    // Appended in two steps: GCC 12 warns falsely about operator+ on a literal and a temporary.
    std::string words = "$";
    words += std::to_string(fish.price);
    if (fish.fishCategory == FishScript::FishCategory::RARE) {
        words += '\n';
        words += Oru::Localization::LocalizationService::Instance()->GetTextByKey("RARE");
        text->SetColor(Color::Yellow());
    }
    text->SetText(std::move(words));
    StackPriceLabel(*text);
    fadeThenDelete(Tuning::Catch::kPriceLabelFade, text);
}

void BaitScript::StackPriceLabel(TextLabel& label) {
    std::erase_if(priceLabels_, [](const Ref<TextLabel>& shown) { return !shown || shown->color().a <= 0.0f; });
    // Each pass lifts the label over one it covers; it can cover each of them at most once.
    for (size_t pass = 0; pass <= priceLabels_.size(); ++pass) {
        const WorldBox box = WorldBox::Of(label);
        const TextLabel* covered = nullptr;
        for (const Ref<TextLabel>& shown : priceLabels_)
            if (WorldBox::Of(*shown).Overlaps(box)) covered = shown.Get();
        if (!covered) break;
        const WorldBox under = WorldBox::Of(*covered);
        Vec3 at = label.transform().position();
        at.y += under.yMax - box.yMin + Tuning::Catch::kPriceLabelGap;
        label.transform().SetPosition(at);
    }
    priceLabels_.emplace_back(&label);
}

void BaitScript::fadeThenDelete(float t, TextLabel* i) {
    i->SetColor(i->color().WithAlpha(1.0f));
    // Gone from sight, the label stays a little longer where the catch happened.
    Tweens::Alpha(*i, 0.0f, t).SetEase(Ease::Linear).OnComplete([label = Ref<TextLabel>(i)] {
        if (label) label->scene().Destroy(&label->gameObject(), Tuning::Catch::kPriceLabelLinger);
    });
}
