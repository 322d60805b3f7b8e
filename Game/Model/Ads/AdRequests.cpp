/*
 * Drives the mediation client through its events: one object brings up an ad type, and one object
 * per shown ad follows it to a single result. Begin and Show fill the object, subscribe its
 * handlers and only then call the client, so an event raised during that call is heard. Client
 * events and delayed calls then enter the On... handlers, which set flags or pass a result to
 * Finish. Finish acts once: it drops the subscriptions, restores the music, ends the busy wait and
 * answers the caller. The manager serves both as the behaviour the request timers run on and,
 * through OwnerOf, as the receiver of state changes.
 */
#include "Game/Model/Ads/AdRequests.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Ads/AdAnalytics.h"
#include "Game/Model/Ads/AdMediationClient.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Model/Ads/AdRequestOwner.h"
#include "Game/Model/Ads/AdResult.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Presentation/SoundService.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <string>

namespace
{
// Null becomes empty text, so log lines can be built from optional strings such as a missing
// client placement.
std::string RequestUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

corvane::String* RequestText(const std::string& text)
{
    return corvane::String::New(text.c_str(), text.size());
}

void AdRequestNote(const std::string& line)
{
    GameLog::Info(RequestText("Ads: " + line));
}

void AdRequestWarn(const std::string& line)
{
    GameLog::Warning(RequestText("Ads: " + line));
}

// Binds a method of the target, found by name and argument count, as a delegate of type D. The
// lookup result is dereferenced directly, so the name must be one listed in the class tables at
// the end, and D must fit the count: Action for 0 arguments, AdTextHandler for 1.
template<class D, class Target>
D* AdHandlerOf(Target* target, const char* method, int arguments)
{
    return static_cast<D*>(System::MulticastDelegate::New(corvane::ClassOf<D>(), target,
                                                          *corvane::ClassOf<Target>().FindMethod(method, arguments)));
}

// Every value other than Rewarded counts as interstitial, the same split that Begin and
// OnSucceeded make.
const char* AdTypeLabel(int32_t type)
{
    return type == AdMediationClient::Rewarded ? "rewarded videos" : "interstitials";
}

// Falls back to the empty string both without an account and with an account that has no player id
// yet, so the client gets a string object in either case.
corvane::String* AdUserId()
{
    PlayerListEntry* account = BackendSessionState::Account;
    return account != nullptr && account->PlayerId != nullptr ? account->PlayerId : corvane::String::Empty();
}

// The temporary mute of an ad touches the music source only: the player's stored switch stays.
bool MuteMusicForAd()
{
    // Read before the mute, which would overwrite it. Finish puts this value back, so music that
    // was already silent before the ad stays silent after it.
    const bool wasMuted = SoundService::IsMuted(true);
    SoundService::SetSourceMuted(true, true);
    return wasMuted;
}

// A request may run without a callback; the result is then only logged and sent to analytics.
void AnswerAdCaller(AdResultCallback* callback, AdResult result)
{
    if (callback != nullptr)
        callback->Invoke(static_cast<int32_t>(result));
}

// The behaviour type says nothing of the interface, so the cast is checked at run time. A manager
// that does not implement IAdRequestOwner fails here, at the first use, and not in Begin or Show.
IAdRequestOwner& OwnerOf(KestrumEngine::CorvaneBehaviour* manager)
{
    return corvane::Required(dynamic_cast<IAdRequestOwner*>(manager));
}

// End is called only for a wait that is running under this name.
void EndAdWait(const char* name)
{
    corvane::String* wait = corvane::String::New(name);
    if (WaitTracker::IsWaiting(wait))
        WaitTracker::End(wait);
}
}

// The returned starter needs no further calls: its own handlers carry it from the first attempt
// through the retries to success.
AdTypeStarter* AdTypeStarter::Begin(KestrumEngine::CorvaneBehaviour* manager, int32_t type, corvane::String* appKey)
{
    auto* starter = static_cast<AdTypeStarter*>(corvane::NewObject(corvane::ClassOf<AdTypeStarter>()));
    starter->manager = manager;
    starter->type = type;
    starter->appKey = appKey;
    // Both delegates are kept in fields because OnSucceeded needs them again to unsubscribe.
    starter->succeeded = AdHandlerOf<System::Action>(starter, "OnSucceeded", 0);
    starter->failed = AdHandlerOf<AdTextHandler>(starter, "OnFailed", 1);
    GameLog::Verbose(RequestText(std::string("Ads: initialising ") + AdTypeLabel(type)));
    // Only the events of its own type are heard, so a failure of interstitials does not start a
    // retry of rewarded videos.
    if (type == AdMediationClient::Rewarded)
    {
        Subscribe(AdMediationClient::RewardedInitSucceeded, starter->succeeded);
        Subscribe(AdMediationClient::RewardedInitFailed, starter->failed);
    }
    else
    {
        Subscribe(AdMediationClient::InterstitialInitSucceeded, starter->succeeded);
        Subscribe(AdMediationClient::InterstitialInitFailed, starter->failed);
    }
    starter->Attempt();
    return starter;
}

// Runs from Begin and again from the timer that OnFailed sets; attemptLogged keeps the repeats out
// of the log.
void AdTypeStarter::Attempt()
{
    if (!attemptLogged)
        GameLog::Verbose(RequestText(std::string("Ads: first initialisation attempt of ") + AdTypeLabel(type)));
    attemptLogged = true;
    // The user id is read anew for each attempt, so a player who signed in since the last failure
    // is passed on with the retry.
    AdMediationClient::Initialise(static_cast<AdMediationClient::AdType>(type), appKey, AdUserId());
}

// The subscriptions stay in place, so the outcome of the next attempt arrives here or in
// OnSucceeded. There is no limit on attempts: each failure sets one more delayed Attempt.
void AdTypeStarter::OnFailed(corvane::String* error)
{
    if (!failureLogged)
        AdRequestWarn(std::string(AdTypeLabel(type)) +
                      " could not be initialised, retrying every 10 s: " + RequestUtf8(error));
    failureLogged = true;
    Coroutines::InvokeAfter(AdHandlerOf<System::Action>(this, "Attempt", 0), AdRequestWaits::kInitRetrySeconds);
}

// Ends the retry loop by dropping both subscriptions. For interstitials it also asks for the first
// load, since an interstitial has to be loaded before it can be shown; later loads follow each
// close.
void AdTypeStarter::OnSucceeded()
{
    GameLog::Verbose(RequestText(std::string("Ads: ") + AdTypeLabel(type) + " initialised"));
    if (type == AdMediationClient::Rewarded)
    {
        OwnerOf(manager).MarkTypeInitialised(type);
        Unsubscribe(AdMediationClient::RewardedInitSucceeded, succeeded);
        Unsubscribe(AdMediationClient::RewardedInitFailed, failed);
        return;
    }
    OwnerOf(manager).MarkTypeInitialised(type);
    Unsubscribe(AdMediationClient::InterstitialInitSucceeded, succeeded);
    Unsubscribe(AdMediationClient::InterstitialInitFailed, failed);
    AdMediationClient::LoadInterstitial();
}

// The request ends in one of four ways: Completed or Closed after a close, ShowFailed from the
// client, or TimedOut when nothing opened. config, state and manager must not be null, as the
// handlers use them unchecked; callback and clientPlacement may be null here.
RewardedAdRequest* RewardedAdRequest::Show(KestrumEngine::CorvaneBehaviour* manager, AdResultCallback* callback,
                                           AdPlacementConfig* config, AdPlacementState* state,
                                           corvane::String* clientPlacement)
{
    auto* request = static_cast<RewardedAdRequest*>(corvane::NewObject(corvane::ClassOf<RewardedAdRequest>()));
    request->manager = manager;
    request->callback = callback;
    request->config = config;
    request->state = state;
    request->clientPlacement = clientPlacement;
    AdRequestNote("showing a rewarded video for " + RequestUtf8(config->name));
    request->musicWasMuted = MuteMusicForAd();
    // The four delegates are stored so that Finish can unsubscribe the same ones.
    request->opened = AdHandlerOf<System::Action>(request, "OnOpened", 0);
    request->closed = AdHandlerOf<System::Action>(request, "OnClosed", 0);
    request->granted = AdHandlerOf<AdTextHandler>(request, "OnRewardGranted", 1);
    request->showFailed = AdHandlerOf<AdTextHandler>(request, "OnShowFailed", 1);
    Subscribe(AdMediationClient::RewardedClosed, request->closed);
    Subscribe(AdMediationClient::RewardGranted, request->granted);
    Subscribe(AdMediationClient::RewardedOpened, request->opened);
    Subscribe(AdMediationClient::RewardedShowFailed, request->showFailed);
    // The timer is not cancelled when the ad opens or ends; OnTimeout decides by the flags whether
    // it still matters.
    Coroutines::InvokeAfterOn(manager, AdHandlerOf<System::Action>(request, "OnTimeout", 0),
                              AdRequestWaits::kShowTimeoutSeconds);
    AdMediationClient::ShowRewarded(clientPlacement);
    WaitTracker::Begin(corvane::String::New(AdRequestWaits::kRewardedWait));
    return request;
}

// From here on no time limit applies: only a close or a show failure ends the request.
void RewardedAdRequest::OnOpened()
{
    AdRequestNote("rewarded video opened for " + RequestUtf8(config->name));
    started = true;
}

// Does not finish the request, since the video may still be on screen. If the grant comes first,
// OnClosed finds the flag; if it comes after the close, OnLateRewardWaitOver does.
void RewardedAdRequest::OnRewardGranted(corvane::String* information)
{
    AdRequestNote("reward granted for " + RequestUtf8(config->name) + ": " + RequestUtf8(information));
    rewardGranted = true;
    // Only a reward the client really granted is kept for a claim, and kept at once: a run that
    // ends before the close still finds it.
    state->rewardPending = true;
    OwnerOf(manager).SavePlacementStates();
}

// Each close is counted, with or without a reward. The handlers stay subscribed during the extra
// second, which is what lets a late grant in: one that comes 0.4 s after the close is recorded
// then, and the caller hears Completed when the second is over.
void RewardedAdRequest::OnClosed()
{
    AdRequestNote("rewarded video closed for " + RequestUtf8(config->name));
    OwnerOf(manager).CountRewardedClose();
    if (rewardGranted)
    {
        Finish(AdResult::Completed);
        return;
    }
    AdRequestNote("no reward yet; waiting 1 s for a late one");
    Coroutines::InvokeAfterOn(manager, AdHandlerOf<System::Action>(this, "OnLateRewardWaitOver", 0),
                              AdRequestWaits::kLateRewardSeconds);
}

// The flag is read again here because OnRewardGranted may have set it during the wait.
void RewardedAdRequest::OnLateRewardWaitOver()
{
    AdRequestNote(std::string("late reward wait over, reward ") + (rewardGranted ? "granted" : "not granted"));
    Finish(rewardGranted ? AdResult::Completed : AdResult::Closed);
}

void RewardedAdRequest::OnShowFailed(corvane::String* error)
{
    AdRequestWarn("rewarded video for " + RequestUtf8(clientPlacement) + " failed: " + RequestUtf8(error));
    Finish(AdResult::ShowFailed);
}

void RewardedAdRequest::OnTimeout()
{
    // Both flags are needed. A video still playing at 25 s has started but not finished; one that
    // failed after 3 s has finished without starting, and would otherwise leave a false warning in
    // the log.
    if (started || finished)
        return;
    AdRequestWarn("rewarded video for " + RequestUtf8(config->name) + " did not open within 25 s");
    Finish(AdResult::TimedOut);
}

// The first result wins. Several paths can lead here for one request, such as a show failure
// followed by the end of a late reward wait, and later calls return without effect.
void RewardedAdRequest::Finish(AdResult result)
{
    if (finished)
        return;
    AdRequestNote("rewarded request for " + RequestUtf8(config->name) +
                  " ended: " + RequestUtf8(AdAnalytics::ResultName(result)));
    // Set ahead of the calls below, so that a Finish reached again from one of them returns at
    // once.
    finished = true;
    // The view total is the one the state holds at this moment; the request itself does not
    // register views.
    AdAnalytics::SendRewardedResult(config->name, result, state->totalViews);
    Unsubscribe(AdMediationClient::RewardedClosed, closed);
    Unsubscribe(AdMediationClient::RewardGranted, granted);
    Unsubscribe(AdMediationClient::RewardedOpened, opened);
    Unsubscribe(AdMediationClient::RewardedShowFailed, showFailed);
    SoundService::SetSourceMuted(musicWasMuted, true);
    EndAdWait(AdRequestWaits::kRewardedWait);
    // Comes last so that the caller may ask for another ad from inside the callback: by then the
    // subscriptions are gone, the wait is over, and the new request reads the player's own mute
    // state instead of this ad's.
    AnswerAdCaller(callback, result);
}

// Same course as a rewarded request but without a reward, so a close gives its result at once. It
// has its own events and its own named wait.
InterstitialAdRequest* InterstitialAdRequest::Show(KestrumEngine::CorvaneBehaviour* manager, AdResultCallback* callback,
                                                   corvane::String* placement)
{
    auto* request = static_cast<InterstitialAdRequest*>(corvane::NewObject(corvane::ClassOf<InterstitialAdRequest>()));
    request->manager = manager;
    request->callback = callback;
    request->placement = placement;
    AdRequestNote("showing an interstitial for " + RequestUtf8(placement));
    request->musicWasMuted = MuteMusicForAd();
    request->shownHandler = AdHandlerOf<System::Action>(request, "OnShown", 0);
    request->closed = AdHandlerOf<System::Action>(request, "OnClosed", 0);
    request->showFailed = AdHandlerOf<AdTextHandler>(request, "OnShowFailed", 1);
    Subscribe(AdMediationClient::InterstitialShown, request->shownHandler);
    Subscribe(AdMediationClient::InterstitialClosed, request->closed);
    Subscribe(AdMediationClient::InterstitialShowFailed, request->showFailed);
    // Left running after the end as well; OnTimeout sorts out a call that comes too late.
    Coroutines::InvokeAfterOn(manager, AdHandlerOf<System::Action>(request, "OnTimeout", 0),
                              AdRequestWaits::kShowTimeoutSeconds);
    AdMediationClient::ShowInterstitial(placement);
    WaitTracker::Begin(corvane::String::New(AdRequestWaits::kInterstitialWait));
    return request;
}

// The flag does two jobs: it stops the time-out, and it makes the later close count as Completed.
void InterstitialAdRequest::OnShown()
{
    AdRequestNote("interstitial shown for " + RequestUtf8(placement));
    shown = true;
}

void InterstitialAdRequest::OnClosed()
{
    AdRequestNote("interstitial closed for " + RequestUtf8(placement));
    // Marked before Finish, so a caller that checks for an ad inside its callback already finds
    // this one used up. The next load is asked for after Finish, when this request no longer
    // listens to the client.
    OwnerOf(manager).MarkInterstitialUsed();
    Finish(shown ? AdResult::Completed : AdResult::Closed);
    AdMediationClient::LoadInterstitial();
}

void InterstitialAdRequest::OnShowFailed(corvane::String* error)
{
    AdRequestWarn("interstitial for " + RequestUtf8(placement) + " failed: " + RequestUtf8(error));
    Finish(AdResult::ShowFailed);
}

void InterstitialAdRequest::OnTimeout()
{
    // A shown interstitial may stay open past 25 s, and one that already failed must not be
    // reported again.
    if (shown || finished)
        return;
    AdRequestWarn("interstitial for " + RequestUtf8(placement) + " did not open within 25 s");
    Finish(AdResult::TimedOut);
}

// Keeps the same order as the rewarded Finish for the same reasons: the flag first, the clean-up
// next, the caller last.
void InterstitialAdRequest::Finish(AdResult result)
{
    if (finished)
        return;
    AdRequestNote("interstitial request for " + RequestUtf8(placement) +
                  " ended: " + RequestUtf8(AdAnalytics::ResultName(result)));
    finished = true;
    AdAnalytics::SendInterstitialResult(placement, result);
    Unsubscribe(AdMediationClient::InterstitialShown, shownHandler);
    Unsubscribe(AdMediationClient::InterstitialClosed, closed);
    Unsubscribe(AdMediationClient::InterstitialShowFailed, showFailed);
    SoundService::SetSourceMuted(musicWasMuted, true);
    EndAdWait(AdRequestWaits::kInterstitialWait);
    AnswerAdCaller(callback, result);
}

// The methods listed are those AdHandlerOf binds by name, so a rename has to change the entry here
// and the string at the call together. Of the fields only the pointers are listed; flags and the
// type number are not.
CORVANE_DEFINE_CLASS(AdTypeStarter, GameAssembly, "", "AdTypeStarter", corvane::kClassPublic,
                     CORVANE_FIELD(manager, corvane::kFieldPublic), CORVANE_FIELD(appKey, corvane::kFieldPublic),
                     CORVANE_FIELD(succeeded, corvane::kFieldPublic), CORVANE_FIELD(failed, corvane::kFieldPublic),
                     CORVANE_METHOD(Attempt), CORVANE_METHOD(OnSucceeded), CORVANE_METHOD(OnFailed))
CORVANE_DEFINE_CLASS(RewardedAdRequest, GameAssembly, "", "RewardedAdRequest", corvane::kClassPublic,
                     CORVANE_FIELD(manager, corvane::kFieldPublic), CORVANE_FIELD(callback, corvane::kFieldPublic),
                     CORVANE_FIELD(config, corvane::kFieldPublic), CORVANE_FIELD(state, corvane::kFieldPublic),
                     CORVANE_FIELD(clientPlacement, corvane::kFieldPublic),
                     CORVANE_FIELD(opened, corvane::kFieldPublic), CORVANE_FIELD(closed, corvane::kFieldPublic),
                     CORVANE_FIELD(granted, corvane::kFieldPublic), CORVANE_FIELD(showFailed, corvane::kFieldPublic),
                     CORVANE_METHOD(OnOpened), CORVANE_METHOD(OnRewardGranted), CORVANE_METHOD(OnClosed),
                     CORVANE_METHOD(OnLateRewardWaitOver), CORVANE_METHOD(OnShowFailed), CORVANE_METHOD(OnTimeout))
CORVANE_DEFINE_CLASS(InterstitialAdRequest, GameAssembly, "", "InterstitialAdRequest", corvane::kClassPublic,
                     CORVANE_FIELD(manager, corvane::kFieldPublic), CORVANE_FIELD(callback, corvane::kFieldPublic),
                     CORVANE_FIELD(placement, corvane::kFieldPublic),
                     CORVANE_FIELD(shownHandler, corvane::kFieldPublic), CORVANE_FIELD(closed, corvane::kFieldPublic),
                     CORVANE_FIELD(showFailed, corvane::kFieldPublic), CORVANE_METHOD(OnShown),
                     CORVANE_METHOD(OnClosed), CORVANE_METHOD(OnShowFailed), CORVANE_METHOD(OnTimeout))
