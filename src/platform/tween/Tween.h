#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Easing.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace Engine {

class SpriteRenderer;
class TextLabel;
class Transform;
namespace UI {
class Graphic;
}

enum class LoopType {
    Restart,   // every loop plays from the start value again
    PingPong,  // every other loop plays backwards
};

// A running tween, as its maker holds it: settings are chained (tween.SetEase(...).SetDelay(...))
// right after it is made, before its first frame. An empty handle ignores every call.
class Tween {
public:
    struct State;

    Tween() = default;
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}

    Tween& SetEase(Ease ease);
    // Seconds of game time before it starts; the start value is read when it starts.
    Tween& SetDelay(float seconds);
    // Plays `count` times (-1: forever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Called after every step with the eased progress 0..1 of the current loop.
    Tween& OnUpdate(std::function<void(float)> call);
    // Called once when the last loop ends (not when killed).
    Tween& OnComplete(std::function<void()> call);

    // Stops it where it is; with `complete` it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::shared_ptr<State> state_;
};

// The scene's tweens, advanced on scaled game time after the after-frame handlers (so a time scale
// of 0 freezes them). A tween ends by itself when the object it moves is destroyed.
class Tweens : public SceneSystem {
public:
    explicit Tweens(Scene& scene);
    ~Tweens() override;

    static Tweens& Of(Scene& scene) { return scene.System<Tweens>(); }

    // World position, local position and local scale of a transform, to a value.
    static Tween Move(Transform& target, Vec3 to, float duration);
    static Tween MoveLocal(Transform& target, Vec3 to, float duration);
    static Tween Scale(Transform& target, Vec3 to, float duration);
    // A number from `from` to `to`, handed to `apply` every step; `owner` (optional) ends it with
    // its own destruction, as a moved transform does.
    static Tween Value(float from, float to, float duration, std::function<void(float)> apply, Object* owner = nullptr);
    // The alpha of what shows a colour, to a value (the colour itself kept): an interface graphic,
    // a sprite, a world text. The tween ends with the component; Kill(component) stops it.
    static Tween Alpha(UI::Graphic& target, float to, float duration);
    static Tween Alpha(SpriteRenderer& target, float to, float duration);
    static Tween Alpha(TextLabel& target, float to, float duration);

    // Kills every tween of the object (the transform's or the owner given to Value).
    static int Kill(Object& target, bool complete = false);
    size_t activeCount() const;

    void AfterLateUpdate() override;

    Tween Add(std::shared_ptr<Tween::State> state);

private:
    std::vector<std::shared_ptr<Tween::State>> tweens_;
};

}  // namespace Engine
