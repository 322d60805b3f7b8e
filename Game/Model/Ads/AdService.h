#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class AdResultCallback;

// What the models ask of the running ad manager (AdManager, a behaviour above them), through
// functions it installs before main. Without them no ad is available, no reward is pending and a
// video asked for is answered NotInitialized at once.
class AdService : public corvane::Object
{
    CORVANE_CLASS(AdService, corvane::Object)

    // A rewarded video or an interstitial can be shown for the placement.
    static bool IsAdAvailable(corvane::String* placement);
    // Clears a pending reward and saves; true when one was pending.
    static bool ClaimReward(corvane::String* placement);
    // The callback hears the one result.
    static void ShowRewarded(AdResultCallback* callback, corvane::String* placement);

    static inline bool (*isAdAvailable)(corvane::String* placement) = nullptr;
    static inline bool (*claimReward)(corvane::String* placement) = nullptr;
    static inline void (*showRewarded)(AdResultCallback* callback, corvane::String* placement) = nullptr;
};
