#pragma once

// The hook as the bait and the fish see it. The hook controller (MoveScript, in the cycle above)
// answers; the fish layer knows the hook only through this.
class IHook {
public:
    virtual ~IHook() = default;

    // The hook rises and hooks what touches the bait (its state is "caughting").
    virtual bool IsCatching() const = 0;
    // The depth the hook sinks to, as a y value (negative).
    virtual float GetThrowDepth() const = 0;
};
