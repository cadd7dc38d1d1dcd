/*
 * Scrolls a list by moving its content element, whose anchored y position is the only record of
 * the scroll offset. Wheel, drags, glides and the scrollbar all go through SetScrollOffset, which
 * clamps to the current range. Drag collects distance, LateUpdate turns it into a velocity, and
 * after EndDrag LateUpdate uses that velocity for the glide. The scrollbar keeps no position of
 * its own: it derives its thumb from the view each frame and converts thumb drags back into
 * offsets.
 */
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/UIImage.h"

namespace Engine::UI {
namespace {
// A glide slower than this (reference pixels per second) has stopped.
constexpr float kStopSpeed = 1.0f;
// How much of the speed measured in one frame of a drag carries into the next estimate.
constexpr float kVelocitySmoothing = 0.8f;
}  // namespace

// Content 2000 high in a viewport of 800 gives 1200. Both heights are measured before the
// elements' own scale, and content no taller than the viewport gives 0.
float ScrollView::scrollRange() const {
    const Rect* content = content_.Get();
    if (!content) return 0.0f;
    const Rect* viewport = GetComponent<Rect>();
    const float viewportHeight = viewport ? viewport->size().y : FrameOnScreen(gameObject()).rect.height;
    return std::max(0.0f, content->size().y - viewportHeight);
}

// Raising top-anchored content by its y position uncovers what lies lower, so the position serves
// directly as the offset.
float ScrollView::scrollOffset() const {
    const Rect* content = content_.Get();
    return content ? content->anchoredPosition().y : 0.0f;
}

void ScrollView::SetScrollOffset(float offset) {
    Rect* content = content_.Get();
    if (!content) return;
    const float clamped = std::clamp(offset, 0.0f, scrollRange());
    content->SetAnchoredPosition({content->anchoredPosition().x, clamped});
}

// An offset of 300 in a range of 1200 reads 0.75. With nothing to scroll it reads 1, which also
// avoids dividing by zero.
float ScrollView::verticalNormalizedPosition() const {
    const float range = scrollRange();
    return range > 0.0f ? 1.0f - scrollOffset() / range : 1.0f;
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetScrollOffset((1.0f - Mathf::Clamp01(position)) * scrollRange());
}

void ScrollView::Scroll(float notches) {
    velocity_ = 0.0f;
    SetScrollOffset(scrollOffset() - notches * kWheelStep);
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = 0.0f;
    dragDistance_ = 0.0f;
}

void ScrollView::Drag(Vec2 screenDelta) {
    if (!dragging_) return;
    const float pixelsPerUnit = FrameOnScreen(gameObject()).pixelScale().y;
    if (pixelsPerUnit <= 0.0f) return;
    // A finger moving up the screen (y falling) pulls the content up, further down the list.
    const float delta = -screenDelta.y / pixelsPerUnit;
    const float before = scrollOffset();
    SetScrollOffset(before + delta);
    // Counts the distance moved after clamping, not the finger's travel, so pushing against an end
    // builds up no speed. Several drags within one frame add up.
    dragDistance_ += scrollOffset() - before;
}

void ScrollView::EndDrag() {
    dragging_ = false;
    dragDistance_ = 0.0f;
    // With inertia the last estimated velocity is kept, and the next LateUpdate starts gliding
    // from it.
    if (!inertia_) velocity_ = 0.0f;
}

void ScrollView::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    if (dragging_) {
        // A blend that evens out uneven frames: from 500, moving 20 in 0.02 s (1000 per second)
        // gives 500 * 0.2 + 1000 * 0.8 = 900. A finger held still adds zero distance, so the speed
        // soon dies away and letting go does not fling the list.
        velocity_ = velocity_ * (1.0f - kVelocitySmoothing) + (dragDistance_ / dt) * kVelocitySmoothing;
        dragDistance_ = 0.0f;
        return;
    }
    if (std::fabs(velocity_) < kStopSpeed) {
        velocity_ = 0.0f;
        return;
    }
    // Raising the deceleration rate to the power dt makes the slowdown independent of the frame
    // rate: at 0.135, half a second leaves about 0.37 of the speed, however many frames it took.
    const float before = scrollOffset();
    SetScrollOffset(before + velocity_ * dt);
    // Reaching an end stops the glide instead of pressing against it.
    if (scrollOffset() == before) velocity_ = 0.0f;
    else velocity_ *= std::pow(decelerationRate_, dt);
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = 0.0f;
}

float Scrollbar::TrackLength() const {
    const Rect* track = GetComponent<Rect>();
    return track ? track->size().y : 0.0f;
}

float Scrollbar::handleLength() const {
    const float track = TrackLength();
    const ScrollView* view = scrollView.Get();
    const Rect* content = view ? view->content() : nullptr;
    if (!content || content->size().y <= 0.0f) return track;
    // Content height minus range is the visible part: (2000 - 1200) / 2000 = 0.4, so a track of
    // 500 gets a thumb of 200.
    const float shown = std::clamp((content->size().y - view->scrollRange()) / content->size().y, 0.0f, 1.0f);
    // The lower bound is capped at the track's length, as std::clamp needs its bounds in order
    // even on a track shorter than minHandleLength.
    return std::clamp(track * shown, std::min(minHandleLength, track), track);
}

float Scrollbar::handleOffset() const {
    const ScrollView* view = scrollView.Get();
    if (!view) return 0.0f;
    return (TrackLength() - handleLength()) * (1.0f - view->verticalNormalizedPosition());
}

void Scrollbar::BeginDrag() {
    dragging_ = true;
    if (ScrollView* view = scrollView.Get()) view->StopMovement();
}

void Scrollbar::Drag(Vec2 screenDelta) {
    ScrollView* view = scrollView.Get();
    if (!dragging_ || !view) return;
    const float pixelsPerUnit = FrameOnScreen(gameObject()).pixelScale().y;
    // The thumb's travel stands for the whole range: with 300 free and a range of 1200, moving the
    // thumb 30 scrolls 120. A thumb that fills the track has no travel and must not reach the
    // division.
    const float free = TrackLength() - handleLength();
    if (pixelsPerUnit <= 0.0f || free <= 0.0f) return;
    // The thumb follows the finger: a finger moving down the track (screen y growing) scrolls down.
    view->SetScrollOffset(view->scrollOffset() + screenDelta.y / pixelsPerUnit * view->scrollRange() / free);
    view->StopMovement();
}

void Scrollbar::LateUpdate() {
    Rect* thumb = handle.Get();
    if (!thumb) return;
    // Layout is rewritten every frame, so changes made to the thumb elsewhere do not last. Zero x
    // size means as wide as the track, and the offset is negated because y runs up.
    thumb->SetAnchors(Anchors::TopStretch());
    thumb->SetPivot({0.5f, 1.0f});
    thumb->SetSizeDelta({0.0f, handleLength()});
    thumb->SetAnchoredPosition({0.0f, -handleOffset()});
}

Scrollbar* CreateScrollbar(Scene& scene, std::string name, Component& parent, ScrollView& view, Anchors anchors,
                           Vec2 position, Vec2 size) {
    auto* track = Create<Image>(scene, std::move(name), parent, anchors, position, size);
    auto* bar = track->gameObject().AddComponent<Scrollbar>();
    auto* thumb = Create<Image>(scene, "Handle", *track, Anchors::TopStretch(), {}, {0.0f, size.y}, {0.5f, 1.0f});
    // Presses on the thumb fall through to the track, whose object carries the Scrollbar.
    thumb->SetRaycastTarget(false);
    bar->scrollView = &view;
    bar->handle = thumb->GetComponent<Rect>();
    view.SetVerticalScrollbar(bar);
    return bar;
}

ScrollView* CreateScrollView(Scene& scene, std::string name, Component& parent, Anchors anchors, Vec2 position, Vec2 size) {
    auto* viewport = Create<Image>(scene, std::move(name), parent, anchors, position, size);
    viewport->SetColor(Color::Clear());
    auto* scroll = viewport->gameObject().AddComponent<ScrollView>();
    scroll->SetContent(CreateElement(scene, "Content", *viewport, Anchors::TopStretch(), {}, {0.0f, 0.0f}, {0.5f, 1.0f}));
    return scroll;
}

}  // namespace Engine::UI
