/*
 * Connects the game to the ad-mediation client in both directions. Calls go out through AdClient,
 * which first brings the client's clock up to the game's time. Events come back through
 * RouteAdEvent, which Start installs as the listener and which raises the matching static delegate
 * field. Pump has to keep running for timed events to arrive. The fields are shared by the whole
 * game, and handlers stay in them until they are removed or ClearHandlers runs.
 */
#include "Game/Model/Ads/AdMediationClient.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Services/AdMediationStandIn.h"
#include "ScriptAPI/Services/Time.h"

using services::AdMediationStandIn;

namespace
{
// The client at the game's time: what is asked now is timed from now.
AdMediationStandIn& AdClient()
{
    AdMediationStandIn& client = AdMediationStandIn::Get();
    client.SyncClock(KestrumEngine::Time::get_unscaledTime());
    return client;
}

std::string AdClientUtf8(corvane::String* text)
{
    // The client takes standard strings, so a null text is handed over as an empty one.
    return text != nullptr ? text->ToUtf8() : std::string();
}

AdMediationStandIn::AdType AdClientType(AdMediationClient::AdType type)
{
    // Any value other than Rewarded is treated as interstitial.
    return type == AdMediationClient::Rewarded ? AdMediationStandIn::AdType::kRewarded
                                               : AdMediationStandIn::AdType::kInterstitial;
}

void RaiseAdEvent(System::Action* event)
{
    // A field without handlers is null, so an event nobody listens to is simply dropped.
    if (event != nullptr)
        event->Invoke();
}

void RaiseAdEvent(AdTextHandler* event, const std::string& text)
{
    // The script string is made only when there is a handler to receive it.
    if (event != nullptr)
        event->Invoke(corvane::String::New(text.c_str(), text.size()));
}

// Turns one client event into a call on the field for its kind. The field is read at delivery, so
// the handlers that count are those subscribed now, not those present when the ad was requested.
void RouteAdEvent(const AdMediationStandIn::Event& event)
{
    using Kind = AdMediationStandIn::EventKind;
    // Needed only for the two initialisation results, whose kinds are shared by both ad types.
    const bool rewarded = event.type == AdMediationStandIn::AdType::kRewarded;
    // The try spans the whole switch, so a script exception from any handler is logged here and
    // doesn't travel up into the client. Only ScriptThrow is caught; other C++ exceptions pass
    // through.
    try
    {
        // There is no default case, so a kind without a case here raises nothing.
        switch (event.kind)
        {
        case Kind::kRewardedAvailability:
            // This delegate takes a bool, which neither RaiseAdEvent overload handles, so the null
            // test is written out here.
            if (AdMediationClient::RewardedAvailabilityChanged != nullptr)
                AdMediationClient::RewardedAvailabilityChanged->Invoke(event.available);
            break;
        case Kind::kInterstitialReady: RaiseAdEvent(AdMediationClient::InterstitialReady); break;
        case Kind::kInitSucceeded:
            RaiseAdEvent(rewarded ? AdMediationClient::RewardedInitSucceeded
                                  : AdMediationClient::InterstitialInitSucceeded);
            break;
        case Kind::kInitFailed:
            RaiseAdEvent(rewarded ? AdMediationClient::RewardedInitFailed : AdMediationClient::InterstitialInitFailed,
                         event.text);
            break;
        case Kind::kRewardedOpened: RaiseAdEvent(AdMediationClient::RewardedOpened); break;
        case Kind::kRewardedClosed: RaiseAdEvent(AdMediationClient::RewardedClosed); break;
        case Kind::kRewardGranted: RaiseAdEvent(AdMediationClient::RewardGranted, event.text); break;
        case Kind::kRewardedShowFailed: RaiseAdEvent(AdMediationClient::RewardedShowFailed, event.text); break;
        case Kind::kInterstitialShown: RaiseAdEvent(AdMediationClient::InterstitialShown); break;
        case Kind::kInterstitialClosed: RaiseAdEvent(AdMediationClient::InterstitialClosed); break;
        case Kind::kInterstitialShowFailed: RaiseAdEvent(AdMediationClient::InterstitialShowFailed, event.text); break;
        }
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // A handler's fault is the game's: the client goes on delivering.
        GameLog::LogException(corvane::String::New("Ad client event"), thrown.GetException());
    }
}
}

void AdAvailabilityHandler::Invoke(bool available)
{
    // A value argument is passed by its address. That address belongs to this call's parameter, so
    // it is valid only until Invoke returns.
    void* arguments[] = {&available};
    MulticastDelegate::Invoke(arguments);
}

void AdTextHandler::Invoke(corvane::String* text)
{
    // A reference argument goes in as the object pointer itself, unlike the bool above, whose
    // address is taken.
    void* arguments[] = {text};
    MulticastDelegate::Invoke(arguments);
}

void AdMediationClient::Start()
{
    // The listener is set before the client starts, so events raised during the start already have
    // a route to the game.
    AdClient().SetListener(&RouteAdEvent);
    AdClient().Start();
}

void AdMediationClient::SignalApplicationStart()
{
    AdClient().SignalApplicationStart();
}

void AdMediationClient::Initialise(AdType type, corvane::String* appKey, corvane::String* userId)
{
    // The outcome isn't returned; it arrives through the InitSucceeded or InitFailed field of the
    // same ad type.
    AdClient().Initialise(AdClientType(type), AdClientUtf8(appKey), AdClientUtf8(userId));
}

void AdMediationClient::LoadInterstitial()
{
    // InterstitialReady tells the game when an ad has become ready.
    AdClient().LoadInterstitial();
}

void AdMediationClient::ShowRewarded(corvane::String* placement)
{
    // Returns without a result: progress and outcome come through RewardedOpened, RewardedClosed,
    // RewardGranted and RewardedShowFailed, so handlers should be subscribed before this call.
    AdClient().ShowRewarded(AdClientUtf8(placement));
}

void AdMediationClient::ShowInterstitial(corvane::String* placement)
{
    // The outcome comes through InterstitialShown, InterstitialClosed or InterstitialShowFailed.
    AdClient().ShowInterstitial(AdClientUtf8(placement));
}

bool AdMediationClient::IsCapped(corvane::String* placement)
{
    // Answered directly, unlike the show calls, so it can be asked before showing an ad.
    return AdClient().IsCapped(AdClientUtf8(placement));
}

void AdMediationClient::SetPaused(bool paused)
{
    // AdClient syncs the clock first, so the change of pause state takes effect at the current
    // game time.
    AdClient().SetPaused(paused);
}

void AdMediationClient::Pump()
{
    // Uses Get and not AdClient, so that Advance alone moves the clock here, the step that also
    // delivers the events now due. Unscaled time keeps ad timing independent of a slowed or
    // stopped game.
    AdMediationStandIn::Get().Advance(KestrumEngine::Time::get_unscaledTime());
}

void AdMediationClient::ClearHandlers()
{
    // Only the fields are emptied; the listener stays installed, so later events find null and are
    // dropped until handlers subscribe again. A new event field must be cleared here too, or its
    // handlers would carry over into the next run.
    RewardedAvailabilityChanged = nullptr;
    InterstitialReady = nullptr;
    RewardedInitSucceeded = nullptr;
    RewardedInitFailed = nullptr;
    InterstitialInitSucceeded = nullptr;
    InterstitialInitFailed = nullptr;
    RewardedOpened = nullptr;
    RewardedClosed = nullptr;
    RewardGranted = nullptr;
    RewardedShowFailed = nullptr;
    InterstitialShown = nullptr;
    InterstitialClosed = nullptr;
    InterstitialShowFailed = nullptr;
}

// Each handler type describes Invoke by its signature, one taking a bool and the other a text. Of
// the client's own methods, only Start and Pump are listed in its record below.
CORVANE_DEFINE_CLASS(AdAvailabilityHandler, GameAssembly, "", "AdAvailabilityHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(AdTextHandler, GameAssembly, "", "AdTextHandler", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(AdMediationClient, GameAssembly, "", "AdMediationClient", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(RewardedAvailabilityChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(InterstitialReady, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(RewardedInitSucceeded, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(RewardedInitFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(InterstitialInitSucceeded, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(InterstitialInitFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(RewardedOpened, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(RewardedClosed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(RewardGranted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(RewardedShowFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(InterstitialShown, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(InterstitialClosed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(InterstitialShowFailed, corvane::kFieldPublic), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Pump))
