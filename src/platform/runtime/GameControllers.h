#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace Engine {

// The window backend's game controllers, through SDL's game controller layer, plugged in and out
// while the game runs. Their buttons become the keys the game already knows: A (the cross) is
// Enter, B (the circle) is Escape, Start is Menu. The left stick and the d-pad steer
// (Input::SetControllerSteering). When the device vibrates (Device::Vibrate), every controller
// rumbles briefly. Used by the window backend only, on the main thread.
class GameControllers {
public:
    // A stick this close to the middle steers nothing (worn sticks rest a little off it).
    static constexpr float kDeadZone = 0.2f;
    static constexpr uint32_t kRumbleMilliseconds = 150;

    // Starts SDL's game controller layer; without it (logged) there are simply no controllers.
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Takes a controller event; false for every other event.
    bool Handle(const SDL_Event& event);
    // After a frame's events: the steering of every controller together, and the rumble.
    void Update();

    int count() const { return static_cast<int>(pads_.size()); }
    // A stick's raw value (-32768..32767) as steering: 0 inside the dead zone, then up to ±1.
    static float StickSteering(int16_t value);

private:
    struct Pad {
        _SDL_GameController* controller;
        int32_t id;
        float stick = 0.0f;
        bool left = false;
        bool right = false;
    };

    void Open(int deviceIndex);
    void Close(int32_t id);
    Pad* Find(int32_t id);

    bool ready_ = false;
    std::vector<Pad> pads_;
    int vibrationsSeen_ = 0;
};

}  // namespace Engine
