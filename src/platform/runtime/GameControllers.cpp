/*
 * Turns SDL game controller events into key presses and one steering value for Input, and passes
 * the device's vibrations on as rumble. Handle updates the state kept for each pad as events
 * arrive; Update then combines all pads, so it has to run after the events of a frame. Pads are
 * known by their SDL instance id, which stays the same while they are connected.
 */
#include "platform/runtime/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"

namespace Engine {
namespace {

// A strong low rumble with a lighter high one, as a phone's short buzz feels.
constexpr uint16_t kLowMotor = 0x8000;
constexpr uint16_t kHighMotor = 0xC000;

// SDL returns null for a controller without a name, and a std::string cannot be joined with null.
const char* NameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name ? name : "a game controller";
}

}  // namespace

// On failure ready_ stays false: Open then does nothing and the destructor leaves the subsystem
// alone. Vibrations counted before this point are not played.
GameControllers::GameControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        return;
    }
    ready_ = true;
    vibrationsSeen_ = Device::vibrationCount();
    // Those plugged in already announce themselves with an added event too; opening one twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

GameControllers::~GameControllers() {
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    // Input would otherwise keep the last steering value of a stick that was held.
    Input::SetControllerSteering(0.0f);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

float GameControllers::StickSteering(int16_t value) {
    // The lowest int16_t, -32768, would give slightly less than -1, hence the limit. The rest of
    // the range beyond the dead zone is stretched to 0..1, so steering starts without a jump: with
    // a dead zone of 0.2, a stick at 0.6 gives 0.4 / 0.8 = 0.5.
    const float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    const float beyond = std::fabs(v) - kDeadZone;
    if (beyond <= 0.0f) return 0.0f;
    return std::copysign(std::min(1.0f, beyond / (1.0f - kDeadZone)), v);
}

GameControllers::Pad* GameControllers::Find(int32_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void GameControllers::Open(int deviceIndex) {
    if (!ready_ || !SDL_IsGameController(deviceIndex)) return;
    // A pad opened by the constructor is announced again by its added event; this keeps it from
    // being listed, and steering, twice.
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pads_.push_back({controller, id});
    Log::Info(std::string("game controller connected: ") + NameOf(controller));
}

void GameControllers::Close(int32_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    Log::Info(std::string("game controller disconnected: ") + NameOf(it->controller));
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
}

bool GameControllers::Handle(const SDL_Event& event) {
    switch (event.type) {
        // Here "which" is a device index, while the other controller events carry the instance id
        // that Find and Close expect.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = Find(event.caxis.which); pad && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad->stick = StickSteering(event.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = Find(event.cbutton.which);
            if (!pad) return true;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const auto press = [down](Key key) { down ? Input::KeyDown(key) : Input::KeyUp(key); };
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: press(Key::Enter); break;
                case SDL_CONTROLLER_BUTTON_B: press(Key::Escape); break;
                case SDL_CONTROLLER_BUTTON_START: press(Key::Menu); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad->left = down; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad->right = down; break;
                default: break;
            }
            return true;
        }
        default: return false;
    }
}

void GameControllers::Update() {
    float steering = 0.0f;
    // Left and right together cancel out. A stick at 0.4 with right held gives 1.4, which is
    // limited to 1.
    for (const Pad& pad : pads_) steering += pad.stick + (pad.right ? 1.0f : 0.0f) - (pad.left ? 1.0f : 0.0f);
    Input::SetControllerSteering(std::clamp(steering, -1.0f, 1.0f));

    const int vibrations = Device::vibrationCount();
    if (vibrations == vibrationsSeen_) return;
    // Several vibrations since the last call give a single rumble.
    vibrationsSeen_ = vibrations;
    for (const Pad& pad : pads_) SDL_GameControllerRumble(pad.controller, kLowMotor, kHighMotor, kRumbleMilliseconds);
}

}  // namespace Engine
