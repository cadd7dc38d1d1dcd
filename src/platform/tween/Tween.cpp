/*
 * Runs timed changes of transforms, alphas and plain numbers. A factory builds a State whose apply
 * writes one step and, where the start value must be read, whose capture reads it; Add shares that
 * State between the scene's list and the returned handle. AfterLateUpdate uses up the delay,
 * captures once, applies the eased progress and counts loops. Ending a tween only clears its
 * active flag, and the list is compacted after the walk, so callbacks may make or kill tweens
 * meanwhile.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIGraphic.h"

namespace Engine {

// hasTarget tells a tween made without a target, which keeps running, from one whose target is
// gone, which must stop because its lambdas may hold raw pointers to it.
struct Tween::State {
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> capture;       // reads the start value when the tween starts
    std::function<void(float)> apply;    // sets the value for an eased progress
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int loop = 0;
    bool started = false;
    bool active = true;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;

    // Loops count from 0, so a ping-pong plays loops 1, 3, 5 and so on backwards.
    bool Backwards() const { return loopType == LoopType::PingPong && loop % 2 == 1; }
    // A backward loop retraces the same curve instead of easing afresh from the far end: with
    // OutQuad at t = 0.25 it evaluates 0.75 and gives 0.9375.
    float Progress(float t) const { return Evaluate(ease, Backwards() ? 1.0f - t : t); }
    void Finish() {
        // Cleared before the callback, so a Kill from inside OnComplete returns at once and cannot
        // run it again.
        active = false;
        if (onComplete) onComplete();
    }
};

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (state_) {
        // Any negative count means forever and is stored as -1; 0 becomes 1.
        state_->loops = count < 0 ? -1 : std::max(1, count);
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void(float)> call) {
    if (state_) state_->onUpdate = std::move(call);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (state_) state_->onComplete = std::move(call);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!state_ || !state_->active) return;
    if (!complete) {
        state_->active = false;
        return;
    }
    State& s = *state_;
    // A tween killed during its delay has not read its start value yet, and apply needs it.
    if (!s.started && s.capture) s.capture();
    s.started = true;
    // The end of the last loop: a ping-pong with an even number of loops ends where it began.
    if (s.loops > 0) s.loop = s.loops - 1;
    // An endless tween keeps its current loop index, so it stops at the end of the loop in
    // progress.
    if (!s.hasTarget || s.target) s.apply(s.Progress(1.0f));
    s.Finish();
}

bool Tween::IsActive() const { return state_ && state_->active; }

Tweens::Tweens(Scene&) {}

Tweens::~Tweens() {
    // Handles can outlive the scene's list; this makes them report inactive and turns a later Kill
    // into a no-op. No OnComplete runs here.
    for (auto& state : tweens_) state->active = false;
}

Tween Tweens::Add(std::shared_ptr<Tween::State> state) {
    tweens_.push_back(state);
    return Tween(std::move(state));
}

namespace {

// A negative duration becomes 0, which finishes a loop in a single step.
std::shared_ptr<Tween::State> NewState(Object* target, float duration) {
    auto state = std::make_shared<Tween::State>();
    state->target = target;
    state->hasTarget = target != nullptr;
    state->duration = std::max(0.0f, duration);
    return state;
}

// A tween of a transform's Vec3 property, read by `get` and written by `set` at its start.
template <class Get, class Set>
Tween TransformTween(Transform& target, Vec3 to, float duration, Get get, Set set) {
    // The GameObject is the recorded target, not the Transform, so Kill finds these tweens only by
    // the GameObject.
    auto state = NewState(&target.gameObject(), duration);
    // Shared by both lambdas: capture fills it when the tween starts and apply reads it on each
    // step.
    auto from = std::make_shared<Vec3>();
    Transform* t = &target;
    state->capture = [from, t, get] { *from = get(*t); };
    state->apply = [from, to, t, set](float p) { set(*t, *from + (to - *from) * p); };
    return Tweens::Of(target.gameObject().scene()).Add(std::move(state));
}

// A tween of the alpha of a component with color() and SetColor(), read when it starts.
template <class Coloured>
Tween AlphaTween(Coloured& target, float to, float duration) {
    auto state = NewState(&target, duration);
    auto from = std::make_shared<float>();
    Coloured* c = &target;
    state->capture = [from, c] { *from = c->color().a; };
    // The colour is read again on each step and only its alpha replaced, so a change of red, green
    // or blue during the fade survives.
    state->apply = [from, to, c](float p) { c->SetColor(c->color().WithAlpha(*from + (to - *from) * p)); };
    return Tweens::Of(target.scene()).Add(std::move(state));
}

}  // namespace

Tween Tweens::Move(Transform& target, Vec3 to, float duration) {
    return TransformTween(
        target, to, duration, [](Transform& t) { return t.position(); }, [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

Tween Tweens::MoveLocal(Transform& target, Vec3 to, float duration) {
    return TransformTween(
        target, to, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
}

Tween Tweens::Scale(Transform& target, Vec3 to, float duration) {
    return TransformTween(
        target, to, duration, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> apply, Object* owner) {
    Scene* scene = Scene::Current();
    // Without a current scene nothing would advance the tween, so the caller gets an empty handle
    // and apply is never called.
    if (!scene) return {};
    auto state = NewState(owner, duration);
    state->apply = [from, to, apply = std::move(apply)](float p) {
        if (apply) apply(from + (to - from) * p);
    };
    return Of(*scene).Add(std::move(state));
}

Tween Tweens::Alpha(UI::Graphic& target, float to, float duration) { return AlphaTween(target, to, duration); }
Tween Tweens::Alpha(SpriteRenderer& target, float to, float duration) { return AlphaTween(target, to, duration); }
Tween Tweens::Alpha(TextLabel& target, float to, float duration) { return AlphaTween(target, to, duration); }

int Tweens::Kill(Object& target, bool complete) {
    GameObject* object = dynamic_cast<GameObject*>(&target);
    // Only a GameObject is asked for its own scene; for a component or another owner the search
    // covers the current scene.
    Scene* scene = object ? &object->scene() : Scene::Current();
    if (!scene) return 0;
    Tweens* tweens = scene->FindSystem<Tweens>();
    if (!tweens) return 0;
    int killed = 0;
    // OnComplete may add tweens while this loop runs. The count fixed here leaves them out, and
    // nothing is erased, so the indexes stay valid.
    const size_t count = tweens->tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Holds its own reference, because a callback that adds a tween can reallocate the vector.
        auto state = tweens->tweens_[i];
        if (!state->active || state->target.Get() != &target) continue;
        Tween(state).Kill(complete);
        ++killed;
    }
    return killed;
}

size_t Tweens::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->active; }));
}

void Tweens::AfterLateUpdate() {
    const float frame = Time::deltaTime();
    // Tweens made by a callback start in the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Keeps the State alive and in place while its callbacks run, even if the vector grows
        // under the loop.
        std::shared_ptr<Tween::State> keep = tweens_[i];
        Tween::State& s = *keep;
        if (!s.active) continue;
        // Must come before capture and apply, which may use raw pointers to the target. Such a
        // tween ends without OnComplete.
        if (s.hasTarget && !s.target) {
            s.active = false;
            continue;
        }
        float dt = frame;
        if (s.delay > 0.0f) {
            s.delay -= dt;
            if (s.delay > 0.0f) continue;
            // The part of the frame left after the delay counts as play time: with 0.01 s of delay
            // left and a frame of 0.03 s, the tween advances 0.02 s.
            dt = -s.delay;
            s.delay = 0.0f;
        }
        if (!s.started) {
            s.started = true;
            if (s.capture) s.capture();
        }
        s.elapsed += dt;
        const float t = s.duration > 0.0f ? std::min(1.0f, s.elapsed / s.duration) : 1.0f;
        const float p = s.Progress(t);
        s.apply(p);
        if (s.onUpdate) s.onUpdate(p);
        // apply or OnUpdate may have killed the tween; going on would run OnComplete after a plain
        // Kill, or twice after a completing one.
        if (t < 1.0f || !s.active) continue;
        ++s.loop;
        if (s.loops > 0 && s.loop >= s.loops) {
            s.Finish();
        } else {
            // Time past the end of this loop carries into the next one.
            s.elapsed = s.duration > 0.0f ? std::max(0.0f, s.elapsed - s.duration) : 0.0f;
        }
    }
    // The only place entries leave the list, after the walk, so no index shifts under a callback.
    std::erase_if(tweens_, [](const auto& s) { return !s->active; });
}

}  // namespace Engine
