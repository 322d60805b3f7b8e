#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericHashSet.h"

// The outcome of one advertisement request; only Completed means a rewarded video was watched to
// the end.
enum class AdResult : int32_t
{
    NoInternet = 0,
    NotInitialized = 1,
    NotAvailable = 2,
    AvailabilityUnknown = 3,
    NotAllowed = 4,
    ShowFailed = 5,
    Completed = 6,
    Closed = 7,
    TimedOut = 8,
    Capped = 9,
};
CORVANE_DECLARE_ENUM(AdResult)

// Takes the request's result code.
class AdResultCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(AdResultCallback, System::MulticastDelegate)
    void Invoke(int32_t result);
};

// The game's one owner of advertising, as far as the screens ask it: whether a rewarded video can
// be shown for a placement, showing one with exactly one result per request, and the reward a
// completed video leaves pending for its placement until claimed. This host has no ad-mediation
// client: nothing reports a video available, so every request ends without a reward; the
// availability and reward reports below are where a client's events arrive.
class AdManager : public corvane::Object
{
    CORVANE_CLASS(AdManager, corvane::Object)

public:
    using PlacementSet = System::Collections::Generic::HashSet<corvane::String*>;

    static bool IsAdAvailable(corvane::String* placement);
    static bool HasViewsLeft(corvane::String* placement);
    static bool IsRewardPending(corvane::String* placement);
    // Clears a pending reward; true when one was pending.
    static bool ClaimReward(corvane::String* placement);
    // Calls back once: without a client the request cannot be shown.
    static void ShowRewarded(AdResultCallback* callback, corvane::String* placement);

    // The client's reports.
    static void OnRewardedAvailability(bool available);
    static void OnRewardGranted(corvane::String* placement);
    // Forgets every report (a new run).
    static void Reset();

    static constexpr char kNoVideoMessage[] = "No rewarded video can be shown for ";

    static inline bool rewardedAvailable = false;
    static inline bool availabilityReported = false;
    static inline PlacementSet* pendingRewards = nullptr;
};
