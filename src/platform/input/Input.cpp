/*
 * Turns queued pointer, wheel and key events into a picture of input that holds for a whole frame.
 * The intake calls append to one queue in the shared State; BeginFrame replays it in arrival order
 * and rebuilds the edges, touches and wheel sum that the readers then return. CaptureKeys and
 * ReleaseKeys skip the queue and act at once, so the key readers also check who holds the keyboard
 * now. Nothing locks the State, so these calls must not overlap on different threads.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

enum class EventKind { Down, Move, Up, KeyDown, KeyUp, Wheel };

struct Event {
    EventKind kind;
    int id;
    Vec2 position;
    // Pointer and wheel events fill this with Key::Count, which is one past the end of the key
    // arrays, so only the KeyDown and KeyUp cases may index with it.
    Key key;
    float notches = 0.0f;
};

struct Finger {
    int id;
    Vec2 position;
    Vec2 framePosition;  // where it was at the start of the frame
    TouchPhase phase;
    bool endPending;     // lifted in the frame it went down: ends next frame
};

struct State {
    std::vector<Event> queue;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    constexpr static size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> keyHeld{};
    std::array<bool, kKeys> keyDown{};
    std::array<bool, kKeys> keyUp{};
    std::array<bool, kKeys> capturedDown{};
    const void* keyOwner = nullptr;    // holds the keyboard now
    const void* frameOwner = nullptr;  // held it when this frame's keys came in
    float controllerPending = 0.0f;
    float controller = 0.0f;  // this frame's
    bool mouseHeld = false;
    bool mouseDown = false;
    bool mouseUp = false;
    Vec2 mouse;
    float wheel = 0.0f;  // this frame's
};

State& S() {
    static State state;
    return state;
}

size_t Index(Key key) { return static_cast<size_t>(key); }

}  // namespace

bool ParseKey(std::string_view name, Key& key) {
    struct Name {
        std::string_view text;
        Key key;
    };
    static constexpr Name names[] = {{"space", Key::Space}, {"enter", Key::Enter},   {"return", Key::Enter},
                                     {"escape", Key::Escape}, {"esc", Key::Escape},  {"left", Key::Left},
                                     {"right", Key::Right},  {"up", Key::Up},        {"down", Key::Down},
                                     {"f1", Key::F1},        {"menu", Key::Menu}};
    for (const Name& n : names) {
        // The lengths must match first: std::equal reads name.size() characters from the table
        // entry and would run past a shorter one. Only the input is lower-cased, so "ESC" finds
        // "esc", but the table itself must stay in lower case.
        if (n.text.size() != name.size()) continue;
        if (std::equal(name.begin(), name.end(), n.text.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            key = n.key;
            return true;
        }
    }
    return false;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    // The default Touch has fingerId 0 and phase Began, just like a real press, so callers should
    // keep the index below touchCount().
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
Vec2 Input::mousePosition() { return S().mouse; }
float Input::mouseScrollDelta() { return S().wheel; }

bool Input::GetKeyDown(Key key) { return !S().keyOwner && S().keyDown[Index(key)]; }
bool Input::GetKey(Key key) { return !S().keyOwner && !S().frameOwner && S().keyHeld[Index(key)]; }
bool Input::GetKeyUp(Key key) { return !S().keyOwner && S().keyUp[Index(key)]; }

float Input::steering() {
    const State& s = S();
    if (s.keyOwner || s.frameOwner) return 0.0f;
    // Both arrows held cancel out and leave the controller's value alone. Right held with the
    // controller at 0.4 gives 1.4, clamped to 1.
    const float keys = (s.keyHeld[Index(Key::Right)] ? 1.0f : 0.0f) - (s.keyHeld[Index(Key::Left)] ? 1.0f : 0.0f);
    return std::clamp(keys + s.controller, -1.0f, 1.0f);
}

void Input::CaptureKeys(const void* owner) { S().keyOwner = owner; }

void Input::ReleaseKeys(const void* owner) {
    if (S().keyOwner == owner) S().keyOwner = nullptr;
}

bool Input::keysCaptured() { return S().keyOwner != nullptr; }

bool Input::GetCapturedKeyDown(const void* owner, Key key) {
    return owner && S().frameOwner == owner && S().capturedDown[Index(key)];
}

void Input::PointerDown(int pointerId, Vec2 position) { S().queue.push_back({EventKind::Down, pointerId, position, Key::Count}); }
void Input::PointerMove(int pointerId, Vec2 position) { S().queue.push_back({EventKind::Move, pointerId, position, Key::Count}); }
void Input::PointerUp(int pointerId, Vec2 position) { S().queue.push_back({EventKind::Up, pointerId, position, Key::Count}); }
void Input::MouseWheel(float notches, Vec2 position) {
    // A wheel that reports nonsense turns nothing.
    if (!(notches > -1000.0f && notches < 1000.0f)) return;
    S().queue.push_back({EventKind::Wheel, 0, position, Key::Count, notches});
}
void Input::KeyDown(Key key) { S().queue.push_back({EventKind::KeyDown, 0, {}, key}); }
void Input::KeyUp(Key key) { S().queue.push_back({EventKind::KeyUp, 0, {}, key}); }

// The value stays in force until it is set again or Reset, since BeginFrame copies it without
// clearing it. 2.5 is stored as 1, and -3 as -1.
void Input::SetControllerSteering(float value) {
    // NaN reads as 0.
    S().controllerPending = value >= -1.0f ? std::min(value, 1.0f) : (value < -1.0f ? -1.0f : 0.0f);
}

void Input::BeginFrame() {
    State& s = S();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.mouseDown = s.mouseUp = false;
    s.wheel = 0.0f;

    // Fingers that ended last frame are gone; the others start the frame standing still.
    std::erase_if(s.fingers, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (Finger& f : s.fingers) {
        // A finger pressed and lifted in one frame kept the phase Began, so the erase above spared
        // it. It reads Ended for this frame and is erased at the next BeginFrame, so readers see
        // both phases.
        if (f.endPending) {
            f.phase = TouchPhase::Ended;
            f.endPending = false;
        } else {
            f.phase = TouchPhase::Stationary;
        }
        f.framePosition = f.position;
    }

    // The pointer leads into the vector, and push_back can move the elements, so each event looks
    // its finger up afresh.
    auto find = [&](int id) -> Finger* {
        auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.id == id; });
        return it == s.fingers.end() ? nullptr : &*it;
    };

    for (const Event& e : s.queue) {
        switch (e.kind) {
            case EventKind::Down:
                if (!find(e.id)) s.fingers.push_back({e.id, e.position, e.position, TouchPhase::Began, false});
                if (e.id == 0) {
                    s.mouseHeld = s.mouseDown = true;
                    s.mouse = e.position;
                }
                break;
            case EventKind::Move:
                if (Finger* f = find(e.id)) {
                    f->position = e.position;
                    // Only Stationary becomes Moved: a finger that goes down and moves within one
                    // frame must still read Began.
                    if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
                }
                if (e.id == 0) s.mouse = e.position;
                break;
            case EventKind::Up:
                if (Finger* f = find(e.id)) {
                    f->position = e.position;
                    if (f->phase == TouchPhase::Began)
                        f->endPending = true;
                    else
                        f->phase = TouchPhase::Ended;
                }
                if (e.id == 0) {
                    // An Up with no press before it reports no release. A click within one frame
                    // sets both mouseDown and mouseUp, and leaves mouseHeld false.
                    if (s.mouseHeld) s.mouseUp = true;
                    s.mouseHeld = false;
                    s.mouse = e.position;
                }
                break;
            case EventKind::Wheel:
                s.wheel += e.notches;
                s.mouse = e.position;
                break;
            case EventKind::KeyDown:
                // A repeated KeyDown for a key already held makes no new edge.
                if (!s.keyHeld[Index(e.key)]) s.keyDown[Index(e.key)] = true;
                s.keyHeld[Index(e.key)] = true;
                break;
            case EventKind::KeyUp:
                if (s.keyHeld[Index(e.key)]) s.keyUp[Index(e.key)] = true;
                s.keyHeld[Index(e.key)] = false;
                break;
        }
    }
    s.queue.clear();
    s.controller = s.controllerPending;

    s.frameOwner = s.keyOwner;
    s.capturedDown.fill(false);
    // The presses must be copied before the fills wipe them. keyHeld is left alone, so a key's
    // release is still matched to its press after the holder lets go.
    if (s.frameOwner) {
        s.capturedDown = s.keyDown;
        s.keyDown.fill(false);
        s.keyUp.fill(false);
    }

    s.touches.clear();
    // Moves within a frame add up: x going from 100 through 110 to 125 gives a delta of 25.
    for (const Finger& f : s.fingers) s.touches.push_back({f.id, f.position, f.position - f.framePosition, f.phase});
}

void Input::Reset() { S() = State{}; }

}  // namespace Engine
