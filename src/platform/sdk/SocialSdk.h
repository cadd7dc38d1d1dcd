#pragma once

#include <functional>
#include <string>

namespace Engine {

// A social network's SDK as the game sees it: initialised once with its own settings, told when
// the app becomes active, and telling the game when its own screens cover it. Every callback comes
// on the main thread from the frame loop, never from inside the call that caused it.
class SocialSdk {
public:
    using InitDelegate = std::function<void()>;
    // false: the SDK's interface now covers the game; true: the game is shown again.
    using HideDelegate = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    // Starts the initialisation with the SDK's own settings. `onInitComplete` runs once when it has
    // finished, whether it succeeded or not (IsInitialized says which); `onHideGame` runs whenever
    // the SDK's interface covers or uncovers the game. A second Init while one is done or under way
    // changes nothing.
    virtual void Init(const std::string& locale, InitDelegate onInitComplete, HideDelegate onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    // Reports that the app was started or brought back; counted by the network.
    virtual void ActivateApp() = 0;
};

}  // namespace Engine
