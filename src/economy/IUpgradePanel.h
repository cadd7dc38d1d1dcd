#pragma once

// The upgrade panel as the upgrade levels see it: once the levels are loaded the panel fills its
// labels and then shows which upgrades can be bought. The panel reads the levels, so the levels know
// it only through this.
class IUpgradePanel {
public:
    virtual ~IUpgradePanel() = default;

    // Shows, for every upgrade, whether it can be bought with money or for an ad.
    virtual void CheckUpgradeButtons() = 0;
    // Fills the labels of every upgrade from its level and price.
    virtual void Init() = 0;
};
