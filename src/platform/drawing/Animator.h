#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/drawing/Sprite.h"

namespace Engine {

class SpriteRenderer;

// A named sprite animation: its frames are shown for equal shares of its length.
struct AnimationClip {
    std::string name;
    float length = 0.0f;         // seconds of game time
    std::vector<Sprite> frames;  // may be empty: the clip then only takes time
    bool loop = false;
    // Where a clip that does not loop goes when it ends ("" stays on its last frame).
    std::string next;
};

// Plays sprite animations on the SpriteRenderer of its object (or the one it is given), on scaled
// game time, so a paused game freezes them too.
class Animator : public Component {
public:
    void AddClip(AnimationClip clip);
    // Every clip, in the order added; several may share a name.
    const std::vector<AnimationClip>& clips() const { return clips_; }
    // Length of the clip called `name` (the last one added when several share it); -1 when none.
    float ClipLength(const std::string& name) const;

    // Starts the state (clip) called `name` from its first frame. An unknown name is logged and
    // leaves the animator as it was.
    void Play(const std::string& name);
    const std::string& currentState() const { return state_; }
    // Seconds into the current state.
    float stateTime() const { return time_; }

    void SetTarget(SpriteRenderer* renderer);

    void Start() override;
    void Update() override;

private:
    const AnimationClip* Find(const std::string& name) const;
    void ShowFrame();

    std::vector<AnimationClip> clips_;
    std::string state_;
    float time_ = 0.0f;
    Ref<SpriteRenderer> target_;
};

}  // namespace Engine
