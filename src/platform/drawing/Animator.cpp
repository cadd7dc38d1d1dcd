/*
 * Steps a named clip through its frames and puts the matching sprite on a renderer. Update()
 * advances the time and follows the clip's link to the next one; ShowFrame() derives the frame
 * from the time alone, so no frame counter is kept.
 */
#include "platform/drawing/Animator.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/scene/Time.h"

namespace Engine {

void Animator::AddClip(AnimationClip clip) {
    clips_.push_back(std::move(clip));
    // The first clip added becomes the starting state, without a call to Play().
    if (state_.empty()) state_ = clips_.back().name;
}

const AnimationClip* Animator::Find(const std::string& name) const {
    // Searched from the back, so a later clip replaces an earlier one of the same name.
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

float Animator::ClipLength(const std::string& name) const {
    const AnimationClip* clip = Find(name);
    return clip ? clip->length : -1.0f;
}

void Animator::Play(const std::string& name) {
    if (!Find(name)) {
        Log::Warning("animator on " + gameObject().name() + " has no state " + name);
        return;
    }
    state_ = name;
    time_ = 0.0f;
    ShowFrame();
}

void Animator::SetTarget(SpriteRenderer* renderer) { target_ = renderer; }

void Animator::Start() {
    if (!target_) target_ = GetComponent<SpriteRenderer>();
    ShowFrame();
}

void Animator::Update() {
    const AnimationClip* clip = Find(state_);
    if (!clip) return;
    time_ += Time::deltaTime();
    if (!clip->loop && time_ >= clip->length && !clip->next.empty() && Find(clip->next)) {
        // The overshoot carries into the next clip so that no time is lost: at 0.53 s in a 0.5 s
        // clip, the next starts at 0.03 s. One update follows at most one link.
        const float over = time_ - clip->length;
        state_ = clip->next;
        time_ = over;
    }
    ShowFrame();
}

void Animator::ShowFrame() {
    const AnimationClip* clip = Find(state_);
    SpriteRenderer* renderer = target_.Get();
    if (!clip || !renderer || clip->frames.empty()) return;
    const size_t count = clip->frames.size();
    // The last frame is the fallback for a finished clip and for one of zero length, which must
    // not be divided by.
    size_t index = count - 1;
    if (clip->length > 0.0f) {
        float t = time_ / clip->length;
        if (clip->loop) t -= std::floor(t);
        // With 4 frames, t = 0.6 gives 2.4 and so frame 2. The min guards against a t just below 1
        // rounding up to count.
        if (t < 1.0f) index = std::min(count - 1, static_cast<size_t>(t * static_cast<float>(count)));
    }
    if (!(renderer->sprite() == clip->frames[index])) renderer->SetSprite(clip->frames[index]);
}

}  // namespace Engine
