#pragma once

// The casting bar as the hook sees it. The bar starts a throw and so knows the hook; the hook only
// asks whether the bar swings again and hands it the sounds of the water and the line.
class ICastBar {
public:
    virtual ~ICastBar() = default;

    // The bar swings and waits for a tap (it stops while a throw and its catch are under way).
    virtual bool IsSwinging() const = 0;
    // Stops the reel's line sound, if it plays.
    virtual void StopLineSound() = 0;
    // Starts the river's sound that plays while the bar swings.
    virtual void StartRiver() = 0;
};
