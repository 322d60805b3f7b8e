#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class AdResultCallback;

// A rewarded video asked for from a screen's button. A reward the client granted earlier and the
// game never claimed is claimed at once instead of showing another video. Otherwise the player's
// input is locked until the result comes back, and the result goes to a static method of the
// screen's class, through one callback the screen keeps for every request (the result may arrive
// after the screen is gone).
class RewardedAdPrompt : public corvane::Object
{
    CORVANE_CLASS(RewardedAdPrompt, corvane::Object)

    // True when a pending reward was claimed: the caller grants it now and no video runs. Else the
    // video is asked for; the callback is made over the owner's one-parameter static method the
    // first time, then kept in the slot.
    static bool ClaimOrShow(corvane::String* placement, AdResultCallback*& callback, const corvane::Class& owner,
                            const char* resultMethod);
    // What every result does first: the reward a completed video left pending is claimed, and input
    // is unlocked, whatever the result.
    static void Finish(corvane::String* placement);
};
