#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class PlayerProgress;

// A hero-offer effect that only describes itself: its text is the localized description of its
// entry of the random-pick table, looked up on every call; it previews and activates nothing.
class TextOfferEffect : public corvane::Object
{
    CORVANE_CLASS(TextOfferEffect, corvane::Object)

    static TextOfferEffect* New(int32_t effectId);
    int32_t GetId() { return effectId; }
    void Preview(PlayerProgress*, bool) {}
    void Activate(PlayerProgress*) {}
    // The flags are not used; an id without entry gives the empty text.
    corvane::String* GetText(bool boosted, int32_t style);
    bool IsAvailable() { return true; }

    int32_t effectId = 0;
};
