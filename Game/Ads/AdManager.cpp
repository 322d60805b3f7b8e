/*
 * Answers questions about rewarded videos from two availability flags and a set of placements
 * whose reward is unclaimed, all of them static. The report methods write this state, claiming
 * takes a placement out of the set, and a reset returns everything to the start. A request to show
 * a video plays nothing: it derives a result from the flags, logs a line and calls back before it
 * returns.
 */
#include "Game/Ads/AdManager.h"

#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"

namespace
{
AdManager::PlacementSet& Pending()
{
    // Made on first use, and again on the first use after a reset has cleared the pointer.
    if (AdManager::pendingRewards == nullptr)
        AdManager::pendingRewards = AdManager::PlacementSet::New();
    return *AdManager::pendingRewards;
}

// A null placement and an empty one share the same key, so a reward granted under one can be
// claimed under the other.
corvane::String* Key(corvane::String* placement)
{
    return placement != nullptr ? placement : corvane::String::Empty();
}
}

void AdResultCallback::Invoke(int32_t result)
{
    // The array holds the address of the parameter itself, which is valid only until this call
    // returns.
    void* arguments[] = {&result};
    MulticastDelegate::Invoke(arguments);
}

bool AdManager::IsAdAvailable(corvane::String*)
{
    return rewardedAvailable;
}

bool AdManager::HasViewsLeft(corvane::String*)
{
    // No placement limits are configured on this host.
    return true;
}

bool AdManager::IsRewardPending(corvane::String* placement)
{
    return Pending().Contains(Key(placement));
}

bool AdManager::ClaimReward(corvane::String* placement)
{
    // The set's own answer tells whether a reward was there, so a second claim without a new grant
    // returns false.
    return Pending().Remove(Key(placement));
}

void AdManager::ShowRewarded(AdResultCallback* callback, corvane::String* placement)
{
    // Before any report the result is AvailabilityUnknown (3), after a report of false it is
    // NotAvailable (2), and after a report of true it stays NotInitialized (1).
    AdResult result = AdResult::NotInitialized;
    if (!rewardedAvailable)
        result = availabilityReported ? AdResult::NotAvailable : AdResult::AvailabilityUnknown;
    GameLog::Info(corvane::String::Concat(corvane::String::New(kNoVideoMessage), Key(placement)));
    if (callback != nullptr)
        callback->Invoke(static_cast<int32_t>(result));
}

void AdManager::OnRewardedAvailability(bool available)
{
    rewardedAvailable = available;
    // Tells a reported false from no report at all; it stays set until the reset.
    availabilityReported = true;
}

void AdManager::OnRewardGranted(corvane::String* placement)
{
    // A set keeps one entry per placement, so two grants before a claim leave a single reward.
    Pending().Add(Key(placement));
}

void AdManager::Reset()
{
    rewardedAvailable = false;
    availabilityReported = false;
    pendingRewards = nullptr;
}

CORVANE_DEFINE_ENUM(AdResult, GameAssembly, "", "AdResult", corvane::kClassPublic, CORVANE_ENUM_VALUE(NoInternet),
                    CORVANE_ENUM_VALUE(NotInitialized), CORVANE_ENUM_VALUE(NotAvailable),
                    CORVANE_ENUM_VALUE(AvailabilityUnknown), CORVANE_ENUM_VALUE(NotAllowed),
                    CORVANE_ENUM_VALUE(ShowFailed), CORVANE_ENUM_VALUE(Completed), CORVANE_ENUM_VALUE(Closed),
                    CORVANE_ENUM_VALUE(TimedOut), CORVANE_ENUM_VALUE(Capped))
CORVANE_DEFINE_CLASS(AdResultCallback, GameAssembly, "", "AdResultCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(AdManager, GameAssembly, "", "AdManager", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(rewardedAvailable, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(availabilityReported, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(pendingRewards, corvane::kFieldPublic), CORVANE_METHOD(IsAdAvailable),
                     CORVANE_METHOD(HasViewsLeft), CORVANE_METHOD(IsRewardPending), CORVANE_METHOD(ClaimReward),
                     CORVANE_METHOD(ShowRewarded), CORVANE_METHOD(OnRewardedAvailability),
                     CORVANE_METHOD(OnRewardGranted), CORVANE_METHOD(Reset))
