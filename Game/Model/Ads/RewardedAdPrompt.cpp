/*
 * Gives a screen its reward at once when one is pending, or else shows a video with input locked.
 * After a false return the result method has to call Finish, which unlocks input.
 */
#include "Game/Model/Ads/RewardedAdPrompt.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Ads/AdResult.h"
#include "Game/Model/Ads/AdService.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Platform/Corvane/Exceptions.h"

// The callback is created once and kept in the caller's variable; it has no target, so the method
// must be static.
bool RewardedAdPrompt::ClaimOrShow(corvane::String* placement, AdResultCallback*& callback, const corvane::Class& owner,
                                   const char* resultMethod)
{
    if (AdService::IsAdAvailable(placement) && AdService::ClaimReward(placement))
        return true;
    // The callback first: a missing method raises before input is locked for good.
    if (callback == nullptr)
        callback = static_cast<AdResultCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<AdResultCallback>(), nullptr, corvane::Required(owner.FindMethod(resultMethod, 1))));
    // Locked before the show, because the answer may come inside that call and its unlock must
    // come second.
    InputFocus::set_Locked(true);
    AdService::ShowRewarded(callback, placement);
    return false;
}

void RewardedAdPrompt::Finish(corvane::String* placement)
{
    // Clears the reward just earned, so the next ClaimOrShow does not give it again.
    AdService::ClaimReward(placement);
    InputFocus::set_Locked(false);
}

CORVANE_DEFINE_CLASS(RewardedAdPrompt, GameAssembly, "", "RewardedAdPrompt",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed)
