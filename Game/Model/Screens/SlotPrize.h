#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

// What a prize standing in a stage slot answers, whatever it pays: the encounter row its portal looks
// like, the taps it takes, the grant and the claim once it is won.
class SlotPrize : public corvane::Object
{
    CORVANE_CLASS(SlotPrize, corvane::Object)

public:
    // The portal every prize kind shows and the taps it takes to open it.
    static constexpr int32_t kPortalDefinitionIndex = 16;
    static constexpr int32_t kPortalTapCount = 10;

    virtual int32_t get_DefinitionIndex() { return kPortalDefinitionIndex; }
    virtual int32_t get_TapCount() { return kPortalTapCount; }
    // Whether the player's tap reaches the portal; every prize kind takes them.
    virtual bool AcceptsTap() { return true; }
    virtual void Grant(bool flag, int32_t mode) = 0;
    virtual void Claim() = 0;
    // Told when the portal that held the prize ends for good: whether it was beaten and the portal's
    // kind. The prize kinds built so far have nothing to do then.
    virtual void OnPortalEnded(bool beaten, int32_t kind)
    {
        (void)beaten;
        (void)kind;
    }
};
