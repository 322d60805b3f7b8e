#pragma once

#include <cstdint>

// What an ad request tells the manager that runs it (AdManager, a behaviour above the requests):
// the requests keep the manager as the behaviour their time-outs run on and reach it through this.
class IAdRequestOwner
{
public:
    // The client brought up the ad type (AdMediationClient's Rewarded or Interstitial).
    virtual void MarkTypeInitialised(int32_t type) = 0;
    virtual void CountRewardedClose() = 0;
    // The interstitial shown is gone: the next one must load first.
    virtual void MarkInterstitialUsed() = 0;
    // Keeps the placements' states in the settings store.
    virtual void SavePlacementStates() = 0;

protected:
    ~IAdRequestOwner() = default;
};
