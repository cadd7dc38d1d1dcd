#pragma once

// The payout as the hook sees it. The hook cycle sits below the economy, so the hook knows what
// takes its catch only through this: when the hook is back at the surface it says so, and it throws
// no new cast while the catch is still being revealed or waits to be collected.
class IHookPayout {
public:
    virtual ~IHookPayout() = default;

    // The hook has surfaced with the fish that hang on the bait (maybe none); told once per cycle.
    virtual void OnHookSurfaced() = 0;
    // From the surface until the catch is collected (or, with nothing caught, until the controls
    // are back).
    virtual bool IsTakingCatch() const = 0;
};
