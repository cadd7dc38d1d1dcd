#pragma once

// Told when the promotion panel covers the screen, so that what it covers (the ads banner) steps
// aside. The upgrade model implements it; the scene's builder hands it to the panel.
class IPromoCover {
public:
    virtual void panelPromoShowed(bool value) = 0;

protected:
    ~IPromoCover() = default;
};
