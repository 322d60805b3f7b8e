#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

class AdPlacementConfig;
class AdPlacementState;
class AdResultCallback;
class AdAvailabilityHandler;
class AdTextHandler;
enum class AdResult : int32_t;
namespace KestrumEngine
{
class CorvaneBehaviour;
}
namespace System
{
class Action;
}

// The waits of the ad requests: the named waits the busy indicator shows while an ad runs, the
// time after which an ad that never opened is given up, the wait for a reward that comes after the
// close, and the time between two attempts to bring up an ad type.
struct AdRequestWaits
{
    static constexpr float kShowTimeoutSeconds = 25.0f;
    static constexpr float kInitRetrySeconds = 10.0f;
    static constexpr float kLateRewardSeconds = 1.0f;
    static constexpr char kRewardedWait[] = "Rewarded ad";
    static constexpr char kInterstitialWait[] = "Interstitial ad";
};

// Brings up one ad type: an initialisation attempt with the app key and the player's user id at
// that time, again every 10 seconds after a failure (the first failure alone is a warning) until
// the client reports success.
class AdTypeStarter : public corvane::Object
{
    CORVANE_CLASS(AdTypeStarter, corvane::Object)

    // Subscribes the type's success and failure handlers and makes the first attempt.
    // The manager implements IAdRequestOwner, as for every request below.
    static AdTypeStarter* Begin(KestrumEngine::CorvaneBehaviour* manager, int32_t type, corvane::String* appKey);
    void Attempt();
    void OnSucceeded();
    void OnFailed(corvane::String* error);

    KestrumEngine::CorvaneBehaviour* manager = nullptr;
    int32_t type = 0;
    corvane::String* appKey = nullptr;
    bool attemptLogged = false;
    bool failureLogged = false;
    System::Action* succeeded = nullptr;
    AdTextHandler* failed = nullptr;
};

// One rewarded request from the show to its one result: its handlers of the client's events, the
// flags they set, and the music mute it restores.
class RewardedAdRequest : public corvane::Object
{
    CORVANE_CLASS(RewardedAdRequest, corvane::Object)

    static RewardedAdRequest* Show(KestrumEngine::CorvaneBehaviour* manager, AdResultCallback* callback,
                                   AdPlacementConfig* config, AdPlacementState* state,
                                   corvane::String* clientPlacement);
    void OnOpened();
    void OnRewardGranted(corvane::String* information);
    void OnClosed();
    void OnLateRewardWaitOver();
    void OnShowFailed(corvane::String* error);
    void OnTimeout();
    void Finish(AdResult result);

    KestrumEngine::CorvaneBehaviour* manager = nullptr;
    AdResultCallback* callback = nullptr;
    AdPlacementConfig* config = nullptr;
    AdPlacementState* state = nullptr;
    corvane::String* clientPlacement = nullptr;
    // Opened: the time-out no longer acts.
    bool started = false;
    bool finished = false;
    bool rewardGranted = false;
    bool musicWasMuted = false;
    System::Action* opened = nullptr;
    System::Action* closed = nullptr;
    AdTextHandler* granted = nullptr;
    AdTextHandler* showFailed = nullptr;
};

// One interstitial request from the show to its one result.
class InterstitialAdRequest : public corvane::Object
{
    CORVANE_CLASS(InterstitialAdRequest, corvane::Object)

    static InterstitialAdRequest* Show(KestrumEngine::CorvaneBehaviour* manager, AdResultCallback* callback,
                                       corvane::String* placement);
    void OnShown();
    void OnClosed();
    void OnShowFailed(corvane::String* error);
    void OnTimeout();
    void Finish(AdResult result);

    KestrumEngine::CorvaneBehaviour* manager = nullptr;
    AdResultCallback* callback = nullptr;
    corvane::String* placement = nullptr;
    bool shown = false;
    bool finished = false;
    bool musicWasMuted = false;
    System::Action* shownHandler = nullptr;
    System::Action* closed = nullptr;
    AdTextHandler* showFailed = nullptr;
};
