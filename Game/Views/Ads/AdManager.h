#pragma once

#include "Game/Model/Ads/AdRequestOwner.h"
#include "Game/Model/Ads/AdRequests.h"
#include "Game/Model/Ads/AdResult.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AdPlacementConfig;
class AdPlacementState;
class KeyValueStore;

// The game's one owner of advertising, a behaviour that lives for the whole run. It starts the
// ad-mediation client, brings up rewarded videos and interstitials (retrying a failed start every
// 10 seconds), and keeps their readiness from the client's reports. Screens ask it whether an ad
// can be shown for a placement and ask it to show one; every request calls back exactly once with
// an AdResult. Around a show it checks reachability, the ad type, the client's capping and, for
// rewarded videos, the placement's own view limits; it mutes the music while the ad runs, keeps a
// named wait (the busy indicator) and gives up after 25 seconds when the ad never opens. A reward
// the client grants stays pending for its placement, also across runs, until the game claims it.
class AdManager : public KestrumEngine::CorvaneBehaviour, public IAdRequestOwner
{
    CORVANE_CLASS(AdManager, KestrumEngine::CorvaneBehaviour)

public:
    using Configs = System::Collections::Generic::List<AdPlacementConfig*>;
    using States = System::Collections::Generic::List<AdPlacementState*>;

    void Awake();
    void Start();
    void Update();
    void OnApplicationPause(bool paused);
    void Init();

    // The running manager; null when none runs.
    static AdManager* get_Instance();
    // Forgets the manager and the client's handlers (a new run).
    static void Reset();

    static bool IsAdAvailable(corvane::String* placement);
    static bool IsRewardedAvailable(corvane::String* placement);
    static bool IsInterstitialAvailable(corvane::String* placement);
    static void ShowAd(AdResultCallback* callback, corvane::String* placement);
    static void ShowRewarded(AdResultCallback* callback, corvane::String* placement);
    static void ShowInterstitial(AdResultCallback* callback, corvane::String* placement);
    static bool IsRewardPending(corvane::String* placement);
    // Clears a pending reward and saves; true when one was pending.
    static bool ClaimReward(corvane::String* placement);
    static float get_ShowTimeout() { return AdRequestWaits::kShowTimeoutSeconds; }
    static void SetAuxiliaryFlag(corvane::String* placement, bool value);
    static bool GetAuxiliaryFlag(corvane::String* placement);

    // The placements' view limits, kept in the settings store.
    static void LoadStates();
    static void SaveStates();
    static void ResetStates();
    static int32_t GetViewsLeft(corvane::String* placement);
    static bool HasViewsLeft(corvane::String* placement);
    static int32_t GetViewCount(corvane::String* placement);
    static System::TimeSpan GetTimeUntilNextView(corvane::String* placement);
    static void RecordView(corvane::String* placement);

    // The client's reports that hold for the whole run.
    static void OnRewardedAvailability(bool available);
    static void OnInterstitialReady();

    AdPlacementConfig* FindConfig(corvane::String* placement);
    AdPlacementState* FindState(corvane::String* placement);
    // The client's placement of a rewarded request: the configured one, or the default.
    static corvane::String* RewardedClientPlacement(AdPlacementConfig* config);
    static corvane::String* InterstitialClientPlacement(corvane::String* placement);
    static KeyValueStore* SettingsStore();

    // What the running requests tell it.
    void MarkTypeInitialised(int32_t type) override;
    void CountRewardedClose() override { ++rewardedCloses; }
    void MarkInterstitialUsed() override { interstitialReady = false; }
    void SavePlacementStates() override { SaveStates(); }

    static constexpr char kDefaultRewardedPlacement[] = "DefaultRewardedVideo";
    static constexpr char kDefaultInterstitialPlacement[] = "DefaultInterstitial";
    static constexpr char kStatesKey[] = "AdPlacementStates";
    static constexpr char kLoadContext[] = "Reading the ad placement states";
    static constexpr char kAvailabilityMessage[] = "OnRewardedAdAvailability";
    static constexpr char kInterstitialReadyMessage[] = "OnInterstitialAdReady";
    static constexpr char kNoManager[] = "No ad manager runs; the ad request for ";
    static constexpr char kNoManagerAfter[] = " is not shown";
    static constexpr char kNoStateWarning[] = "No ad placement state for ";
    static constexpr char kNoConfigError[] = "No ad placement is configured as ";
    static constexpr char kViewNotRecorded[] = "; the view is not recorded";

    static inline AdManager* s_Instance = nullptr;

    corvane::String* appKey = nullptr;
    Configs* placements = nullptr;
    States* states = nullptr;
    bool interstitialReady = false;
    bool interstitialSeenReady = false;
    bool interstitialInitialised = false;
    bool rewardedAvailable = false;
    bool rewardedAvailabilityReported = false;
    bool rewardedInitialised = false;
    int32_t rewardedCloses = 0;
};
