/*
 * Passes each call to its installed function, testing that pointer alone, so installing one
 * function does not enable the others.
 */
#include "Game/Model/Ads/AdService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Ads/AdResult.h"

bool AdService::IsAdAvailable(corvane::String* placement)
{
    return isAdAvailable != nullptr && isAdAvailable(placement);
}

bool AdService::ClaimReward(corvane::String* placement)
{
    return claimReward != nullptr && claimReward(placement);
}

// Without the function the callback runs before this call returns, so the caller must be ready for
// its result beforehand.
void AdService::ShowRewarded(AdResultCallback* callback, corvane::String* placement)
{
    if (showRewarded != nullptr)
        showRewarded(callback, placement);
    else if (callback != nullptr)
        callback->Invoke(static_cast<int32_t>(AdResult::NotInitialized));
}

CORVANE_DEFINE_CLASS(AdService, GameAssembly, "", "AdService", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(IsAdAvailable), CORVANE_METHOD(ClaimReward), CORVANE_METHOD(ShowRewarded))
