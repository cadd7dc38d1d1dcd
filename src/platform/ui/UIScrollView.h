#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/UIRect.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

class Scrollbar;

// A vertical list that the player drags: its object is the viewport, which clips everything under
// it, and its content is a child element anchored to the viewport's top whose height the game sets
// (row count × row height). Dragging moves the content, within the range that keeps it covering the
// viewport, and a flick keeps it gliding for a moment. It runs on unscaled time, so it scrolls while
// the game is paused. Drags reach it through the EventSystem when they start on a raycast target
// inside it (CreateScrollView gives the viewport a clear one); a drag that starts on a button inside
// it scrolls and does not click the button.
class ScrollView : public Component {
public:
    Rect* content() const { return content_.Get(); }
    void SetContent(Rect* content) { content_ = content; }

    // How far the content is scrolled down from its top, in reference pixels: 0 shows its top.
    float scrollOffset() const;
    void SetScrollOffset(float offset);
    // How far it can scroll: content height − viewport height, at least 0.
    float scrollRange() const;
    // 1 shows the top of the content, 0 its bottom (as a scroll bar reads).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    // The bar beside the list that shows and moves how far it is scrolled (optional).
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar) { verticalScrollbar_ = bar; }

    // Reference pixels one notch of the mouse wheel scrolls.
    static constexpr float kWheelStep = 120.0f;
    // The wheel turned by `notches` over the list: up (positive) towards its top. Stops a glide.
    void Scroll(float notches);
    // Stops a glide where it is.
    void StopMovement() { velocity_ = 0.0f; }

    bool inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    // The fraction of its speed a glide keeps after one second.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = Mathf::Clamp01(rate); }
    bool isDragging() const { return dragging_; }
    // Reference pixels per second the content glides at.
    float velocity() const { return velocity_; }

    // The EventSystem's side. Deltas are screen pixels (y down, as pointers move).
    void BeginDrag();
    void Drag(Vec2 screenDelta);
    void EndDrag();

    void LateUpdate() override;
    void OnDisable() override;

private:
    Ref<Rect> content_;
    Ref<Scrollbar> verticalScrollbar_;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    bool dragging_ = false;
    float velocity_ = 0.0f;
    float dragDistance_ = 0.0f;  // reference pixels moved since the last frame of a drag
};

// The vertical bar of a scroll view: its object's rectangle is the track, and `handle` (a child
// element) the thumb, as long against the track as the viewport is against the content (never
// shorter than minHandleLength) and as far down it as the list is scrolled. Dragging the thumb or
// the track scrolls the list along (the EventSystem drags it from the first pixel, since a bar has
// nothing to tap); with nothing to scroll the thumb fills the track. Laid out every frame, after
// the list has moved.
class Scrollbar : public Component {
public:
    Ref<ScrollView> scrollView;
    Ref<Rect> handle;
    float minHandleLength = 60.0f;  // reference pixels

    // The thumb's length and its offset from the top of the track, in reference pixels.
    float handleLength() const;
    float handleOffset() const;

    // The EventSystem's side; deltas are screen pixels (y down).
    void BeginDrag();
    void Drag(Vec2 screenDelta);
    void EndDrag() { dragging_ = false; }
    bool isDragging() const { return dragging_; }

    void LateUpdate() override;

private:
    float TrackLength() const;
    bool dragging_ = false;
};

// A track with a thumb under `parent`, wired to `view` both ways.
Scrollbar* CreateScrollbar(Scene& scene, std::string name, Component& parent, ScrollView& view, Anchors anchors,
                           Vec2 position, Vec2 size);

// A scroll view element with a clear, tap-catching Image on the viewport and an empty "Content"
// child anchored to its top and as wide as it. The content's height starts at 0.
ScrollView* CreateScrollView(Scene& scene, std::string name, Component& parent, Anchors anchors, Vec2 position, Vec2 size);

}  // namespace Engine::UI
