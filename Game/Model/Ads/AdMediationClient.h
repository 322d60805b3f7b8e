#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

namespace System
{
class Action;
}

// Takes a rewarded-availability report.
class AdAvailabilityHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(AdAvailabilityHandler, System::MulticastDelegate)
    void Invoke(bool available);
};

// Takes the client's error text, or the placement information of a reward.
class AdTextHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(AdTextHandler, System::MulticastDelegate)
    void Invoke(corvane::String* text);
};

// The ad-mediation client as the game's code sees it: its calls, and its events as delegate fields
// that handlers combine into and remove from. Pump, once a frame, moves the client's clock to the
// game's unscaled time and delivers what fell due, so every event runs on the main thread.
class AdMediationClient : public corvane::Object
{
    CORVANE_CLASS(AdMediationClient, corvane::Object)

    enum AdType : int32_t
    {
        Rewarded = 0,
        Interstitial = 1,
    };

    // Starts the client and routes its events to the fields below.
    static void Start();
    static void SignalApplicationStart();
    static void Initialise(AdType type, corvane::String* appKey, corvane::String* userId);
    static void LoadInterstitial();
    static void ShowRewarded(corvane::String* placement);
    static void ShowInterstitial(corvane::String* placement);
    static bool IsCapped(corvane::String* placement);
    static void SetPaused(bool paused);
    static void Pump();
    // Drops every handler (a new run).
    static void ClearHandlers();

    static inline AdAvailabilityHandler* RewardedAvailabilityChanged = nullptr;
    static inline System::Action* InterstitialReady = nullptr;
    static inline System::Action* RewardedInitSucceeded = nullptr;
    static inline AdTextHandler* RewardedInitFailed = nullptr;
    static inline System::Action* InterstitialInitSucceeded = nullptr;
    static inline AdTextHandler* InterstitialInitFailed = nullptr;
    static inline System::Action* RewardedOpened = nullptr;
    static inline System::Action* RewardedClosed = nullptr;
    static inline AdTextHandler* RewardGranted = nullptr;
    static inline AdTextHandler* RewardedShowFailed = nullptr;
    static inline System::Action* InterstitialShown = nullptr;
    static inline System::Action* InterstitialClosed = nullptr;
    static inline AdTextHandler* InterstitialShowFailed = nullptr;
};

// Combines a handler into one of the client's event fields, and removes it again.
template<class D>
void Subscribe(D*& event, D* handler)
{
    event = static_cast<D*>(System::MulticastDelegate::Combine(event, handler));
}
template<class D>
void Unsubscribe(D*& event, D* handler)
{
    event = static_cast<D*>(System::MulticastDelegate::Remove(event, handler));
}
