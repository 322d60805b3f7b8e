/*
 * Receives ad requests by placement name, decides whether one may be shown, and either answers the
 * callback with a refusal or hands it to a request object that runs the show. The checks read
 * flags on the single running manager, which the ad client's reports set through static handlers
 * subscribed in Init. Awake must claim the instance before Start loads the placement states, and
 * Update then pumps the client. Rewarded requests also need a configured placement with a state
 * that has views left, while interstitials need neither. Changes to the states made here are
 * written to the settings store at once.
 */
#include "Game/Views/Ads/AdManager.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Ads/AdAnalytics.h"
#include "Game/Model/Ads/AdMediationClient.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Model/Ads/AdRequests.h"
#include "Game/Model/Ads/AdService.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

namespace
{
// A null string gives empty text, so log lines can be built from a placement that was never set.
std::string ManagerUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

corvane::String* ManagerText(const std::string& text)
{
    return corvane::String::New(text.c_str(), text.size());
}

void AdManagerSay(const std::string& line)
{
    GameLog::Info(ManagerText("Ads: " + line));
}

// Null matches nothing, not even another null, so a null placement finds neither a config nor a
// state.
bool AdNameIs(corvane::String* name, corvane::String* placement)
{
    return name != nullptr && placement != nullptr && corvane::String::op_Equality(name, placement);
}

// Zero means no connection here; any other value counts as online, whatever the kind of network.
bool AdReachable()
{
    return KestrumEngine::Application::get_internetReachability() != 0;
}

// The view limits are reckoned in UTC, so a change of the device's time zone does not move them.
System::DateTime AdNow()
{
    return System::DateTime::get_UtcNow();
}

// The result travels as its integer value, and a request made without a callback is simply not
// answered.
void AnswerAdRequest(AdResultCallback* callback, AdResult result)
{
    if (callback != nullptr)
        callback->Invoke(static_cast<int32_t>(result));
}

// A request answered without a show: a warning when the device is offline, else a message.
void LogRefusal(const char* kind, corvane::String* placement, AdResult refusal)
{
    // The prefix is left out here because AdManagerSay adds its own; only the warning branch has
    // to add it by hand.
    const std::string line = std::string(kind) + " for " + ManagerUtf8(placement) +
                             " not shown: " + ManagerUtf8(AdAnalytics::ResultName(refusal));
    if (refusal == AdResult::NoInternet)
        GameLog::Warning(ManagerText("Ads: " + line));
    else
        AdManagerSay(line);
}

// The rewarded refusals that come before the show, in the order they are checked; Completed
// stands for none.
AdResult RewardedRefusal(AdManager* manager)
{
    // Being offline is tested first, so an offline device gets NoInternet even when the ad type
    // never started.
    if (!AdReachable())
        return AdResult::NoInternet;
    if (!manager->rewardedInitialised)
        return AdResult::NotInitialized;
    // Before the client's first report nothing is known about videos, which gives
    // AvailabilityUnknown. Once it has reported, a false flag is a real "no" and gives
    // NotAvailable.
    if (!manager->rewardedAvailable)
        return manager->rewardedAvailabilityReported ? AdResult::NotAvailable : AdResult::AvailabilityUnknown;
    return AdResult::Completed;
}

// The same order as for rewarded videos, with the client's cap as the last step. The placement
// must already be the client's name for it, not an empty one, since the cap is looked up by that
// name.
AdResult InterstitialRefusal(AdManager* manager, corvane::String* placement)
{
    if (!AdReachable())
        return AdResult::NoInternet;
    if (!manager->interstitialInitialised)
        return AdResult::NotInitialized;
    // interstitialSeenReady stays set after a show has cleared interstitialReady. A request
    // between two ads therefore gets NotAvailable, and AvailabilityUnknown is kept for the time
    // before the first ad was ready.
    if (!manager->interstitialReady)
        return manager->interstitialSeenReady ? AdResult::NotAvailable : AdResult::AvailabilityUnknown;
    if (AdMediationClient::IsCapped(placement))
        return AdResult::Capped;
    return AdResult::Completed;
}

// The running manager; a request while none runs is answered at once.
AdManager* RequireManager(AdResultCallback* callback, corvane::String* placement)
{
    AdManager* manager = AdManager::get_Instance();
    // The callback is answered here, so a caller that gets null must return without answering
    // again.
    if (manager == nullptr)
    {
        GameLog::Warning(ManagerText(AdManager::kNoManager + ManagerUtf8(placement) + AdManager::kNoManagerAfter));
        AnswerAdRequest(callback, AdResult::NotInitialized);
    }
    return manager;
}
}

// The engine's own test is used because a destroyed manager can leave a non-null pointer behind.
// Such a manager counts as none, and a later one can then take its place in Awake.
AdManager* AdManager::get_Instance()
{
    return KestrumEngine::Object::op_Implicit(s_Instance) ? s_Instance : nullptr;
}

// Both the pointer and the client's handlers are static and would otherwise outlive the run. The
// manager's game object itself is not destroyed here.
void AdManager::Reset()
{
    s_Instance = nullptr;
    AdMediationClient::ClearHandlers();
}

void AdManager::Awake()
{
    // A second manager removes its whole game object and returns before Init, so the client is not
    // started twice and the first manager keeps its flags and states.
    if (get_Instance() != nullptr && get_Instance() != this)
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_Instance = this;
    // Lists that came with the scene are kept. Making the missing ones here lets LoadStates walk
    // the placements without a null test.
    if (placements == nullptr)
        placements = Configs::New();
    if (states == nullptr)
        states = States::New();
    // The engine keeps only root objects across scene loads, so a manager placed under a parent
    // lives as long as that parent does.
    if (KestrumEngine::Object::op_Equality(get_transform()->get_parent(), nullptr))
        KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
    Init();
}

// The test matters because LoadStates works on the running manager, not on this object: a
// duplicate would make it replace that manager's states.
void AdManager::Start()
{
    if (s_Instance == this)
        LoadStates();
}

void AdManager::Update()
{
    // A duplicate must not pump the client as well, or it would be pumped twice in one frame.
    if (s_Instance == this)
        AdMediationClient::Pump();
}

void AdManager::OnApplicationPause(bool paused)
{
    AdMediationClient::SetPaused(paused);
}

void AdManager::Init()
{
    GameLog::Verbose(ManagerText("Ads: starting the ad client"));
    AdMediationClient::Start();
    // Without a key neither type is marked initialised, so online requests are answered
    // NotInitialized. The client has been started all the same, and Update goes on pumping it.
    if (corvane::String::IsNullOrEmpty(appKey))
    {
        AdManagerSay("no app key: no ad type is initialised");
        return;
    }
    AdMediationClient::SignalApplicationStart();
    // Each handler is subscribed before its ad type is begun, so a report that comes during the
    // start is not lost. The delegates have no target because the handlers are static and look up
    // the running manager themselves.
    Subscribe(AdMediationClient::RewardedAvailabilityChanged,
              static_cast<AdAvailabilityHandler*>(System::MulticastDelegate::New(
                  corvane::ClassOf<AdAvailabilityHandler>(), nullptr,
                  *corvane::ClassOf<AdManager>().FindMethod("OnRewardedAvailability", 1))));
    AdTypeStarter::Begin(this, AdMediationClient::Rewarded, appKey);
    Subscribe(AdMediationClient::InterstitialReady,
              static_cast<System::Action*>(
                  System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                                 *corvane::ClassOf<AdManager>().FindMethod("OnInterstitialReady", 0))));
    AdTypeStarter::Begin(this, AdMediationClient::Interstitial, appKey);
}

// Called back by the starter when a type is up. Any type other than Rewarded is taken as the
// interstitial one, so a third type would need its own branch.
void AdManager::MarkTypeInitialised(int32_t type)
{
    if (type == AdMediationClient::Rewarded)
        rewardedInitialised = true;
    else
        interstitialInitialised = true;
}

void AdManager::OnRewardedAvailability(bool available)
{
    AdManager* manager = get_Instance();
    if (manager == nullptr)
        return;
    GameLog::Verbose(ManagerText(std::string("Ads: rewarded videos available: ") + (available ? "yes" : "no")));
    // This has to compare with the old flag before it is overwritten. Only a change from available
    // to unavailable is sent; a first report of "no", or a repeated one, sends nothing.
    if (manager->rewardedAvailable && !available)
        AdAnalytics::SendAvailabilityLost(manager->rewardedCloses);
    manager->rewardedAvailable = available;
    manager->rewardedAvailabilityReported = true;
    // The flags are set before the broadcast, so a receiver that asks IsRewardedAvailable at once
    // gets the new answer.
    GameLog::BroadcastToRoots(corvane::String::New(kAvailabilityMessage),
                              corvane::Box(corvane::ClassOf<bool>(), &available));
}

void AdManager::OnInterstitialReady()
{
    AdManager* manager = get_Instance();
    if (manager == nullptr)
        return;
    GameLog::Verbose(ManagerText("Ads: an interstitial is ready"));
    // The first flag is cleared again through MarkInterstitialUsed; the second stays set for the
    // rest of this manager's life.
    manager->interstitialReady = true;
    manager->interstitialSeenReady = true;
    GameLog::BroadcastToRoots(corvane::String::New(kInterstitialReadyMessage));
}

// Null entries are skipped, and the first of several configs with the same name wins.
AdPlacementConfig* AdManager::FindConfig(corvane::String* placement)
{
    if (placements != nullptr)
        for (AdPlacementConfig* config : *placements)
            if (config != nullptr && AdNameIs(config->name, placement))
                return config;
    return nullptr;
}

AdPlacementState* AdManager::FindState(corvane::String* placement)
{
    if (states != nullptr)
        for (AdPlacementState* state : *states)
            if (state != nullptr && AdNameIs(state->name, placement))
                return state;
    return nullptr;
}

// A missing config also gets the default, so availability can be asked for a placement that is not
// configured.
corvane::String* AdManager::RewardedClientPlacement(AdPlacementConfig* config)
{
    if (config == nullptr || corvane::String::IsNullOrEmpty(config->clientPlacement))
        return corvane::String::New(kDefaultRewardedPlacement);
    return config->clientPlacement;
}

corvane::String* AdManager::InterstitialClientPlacement(corvane::String* placement)
{
    return corvane::String::IsNullOrEmpty(placement) ? corvane::String::New(kDefaultInterstitialPlacement) : placement;
}

bool AdManager::IsAdAvailable(corvane::String* placement)
{
    return IsRewardedAvailable(placement) || IsInterstitialAvailable(placement);
}

// Looks only at the client's readiness and its cap. The placement's config and views left are
// checked by ShowRewarded, so a true answer here can still end in NotAllowed.
bool AdManager::IsRewardedAvailable(corvane::String* placement)
{
    AdManager* manager = get_Instance();
    if (manager == nullptr || !manager->rewardedAvailable)
        return false;
    return !AdMediationClient::IsCapped(RewardedClientPlacement(manager->FindConfig(placement)));
}

bool AdManager::IsInterstitialAvailable(corvane::String* placement)
{
    AdManager* manager = get_Instance();
    if (manager == nullptr || !manager->interstitialReady)
        return false;
    return !AdMediationClient::IsCapped(InterstitialClientPlacement(placement));
}

// The kind is chosen once, by rewarded availability. If ShowRewarded then refuses, for example
// because no views are left, the request ends there and no interstitial is tried.
void AdManager::ShowAd(AdResultCallback* callback, corvane::String* placement)
{
    if (IsRewardedAvailable(placement))
        ShowRewarded(callback, placement);
    else
        ShowInterstitial(callback, placement);
}

void AdManager::ShowRewarded(AdResultCallback* callback, corvane::String* placement)
{
    AdManager* manager = RequireManager(callback, placement);
    if (manager == nullptr)
        return;
    AdManagerSay("rewarded video asked for " + ManagerUtf8(placement));
    AdPlacementConfig* config = manager->FindConfig(placement);
    AdPlacementState* state = manager->FindState(placement);
    // Both are needed: the config holds the limits and the state holds what has been used of them.
    if (config == nullptr || state == nullptr)
    {
        GameLog::Error(ManagerText(kNoConfigError + ManagerUtf8(placement)));
        AnswerAdRequest(callback, AdResult::NotAllowed);
        return;
    }
    // The state must be brought up to the present before HasViews, or views regained since the
    // last look would not count.
    state->Refresh(config, AdNow());
    if (!state->HasViews())
    {
        AdManagerSay("no views left for " + ManagerUtf8(placement));
        // Spent views send two events, the refused result and the reached limit. This comes before
        // the reachability test, so an offline player without views gets NotAllowed, not
        // NoInternet.
        AdAnalytics::SendRewardedResult(config->name, AdResult::NotAllowed, state->totalViews);
        AdAnalytics::SendLimitReached(config->name, state->totalViews);
        AnswerAdRequest(callback, AdResult::NotAllowed);
        return;
    }
    AdResult refusal = RewardedRefusal(manager);
    corvane::String* clientPlacement = RewardedClientPlacement(config);
    // The cap is asked only when nothing else refused, so an earlier reason such as NoInternet is
    // not replaced by Capped.
    if (refusal == AdResult::Completed && AdMediationClient::IsCapped(clientPlacement))
        refusal = AdResult::Capped;
    if (refusal != AdResult::Completed)
    {
        LogRefusal("rewarded video", placement, refusal);
        AdAnalytics::SendRewardedResult(config->name, refusal, state->totalViews);
        AnswerAdRequest(callback, refusal);
        return;
    }
    // From here the request object holds the callback, so nothing may answer it after this call.
    RewardedAdRequest::Show(manager, callback, config, state, clientPlacement);
}

void AdManager::ShowInterstitial(AdResultCallback* callback, corvane::String* placement)
{
    AdManager* manager = RequireManager(callback, placement);
    if (manager == nullptr)
        return;
    // The default name is filled in first, so the cap, the log, the analytics and the show all use
    // the same placement.
    corvane::String* clientPlacement = InterstitialClientPlacement(placement);
    AdManagerSay("interstitial asked for " + ManagerUtf8(clientPlacement));
    const AdResult refusal = InterstitialRefusal(manager, clientPlacement);
    if (refusal != AdResult::Completed)
    {
        LogRefusal("interstitial", clientPlacement, refusal);
        AdAnalytics::SendInterstitialResult(clientPlacement, refusal);
        AnswerAdRequest(callback, refusal);
        return;
    }
    InterstitialAdRequest::Show(manager, callback, clientPlacement);
}

namespace
{
// The placement's state; a warning and null when there is none (or no manager).
AdPlacementState* AdStateOrWarn(corvane::String* placement)
{
    AdManager* manager = AdManager::get_Instance();
    AdPlacementState* state = manager != nullptr ? manager->FindState(placement) : nullptr;
    if (state == nullptr)
        GameLog::Warning(ManagerText(AdManager::kNoStateWarning + ManagerUtf8(placement)));
    return state;
}
}

bool AdManager::IsRewardPending(corvane::String* placement)
{
    AdPlacementState* state = AdStateOrWarn(placement);
    return state != nullptr && state->rewardPending;
}

// The flag is cleared and saved before true is returned, so a second claim gets false and a reward
// is not given twice. Unlike IsRewardPending, an unknown placement is refused without a warning.
bool AdManager::ClaimReward(corvane::String* placement)
{
    AdManager* manager = get_Instance();
    AdPlacementState* state = manager != nullptr ? manager->FindState(placement) : nullptr;
    if (state == nullptr || !state->rewardPending)
        return false;
    state->rewardPending = false;
    SaveStates();
    return true;
}

void AdManager::SetAuxiliaryFlag(corvane::String* placement, bool value)
{
    if (AdPlacementState* state = AdStateOrWarn(placement))
    {
        state->auxiliaryFlag = value;
        SaveStates();
    }
}

bool AdManager::GetAuxiliaryFlag(corvane::String* placement)
{
    AdPlacementState* state = AdStateOrWarn(placement);
    return state != nullptr && state->auxiliaryFlag;
}

// May give null when the store is not registered; the callers here each deal with that.
KeyValueStore* AdManager::SettingsStore()
{
    return StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}

void AdManager::LoadStates()
{
    AdManager* manager = get_Instance();
    if (manager == nullptr)
        return;
    States* read = nullptr;
    try
    {
        // A missing store raises here too, so it ends in the same catch as a failed read: logged,
        // then treated as nothing stored.
        read = corvane::Required(SettingsStore()).GetList<AdPlacementState*>(corvane::String::New(kStatesKey));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(kLoadContext), thrown.GetException());
        read = nullptr;
    }
    // The new list follows the configured placements. With A and B configured and B and C stored,
    // A gets a fresh state, B keeps its stored one and C is dropped.
    auto* loaded = States::New();
    for (AdPlacementConfig* config : *manager->placements)
    {
        if (config == nullptr)
            continue;
        // The search does not stop at a match, so the last stored state of a name is the one kept.
        AdPlacementState* found = nullptr;
        if (read != nullptr)
            for (AdPlacementState* state : *read)
                if (state != nullptr && AdNameIs(state->name, config->name))
                    found = state;
        loaded->Add(found != nullptr ? found : AdPlacementState::NewFor(config));
    }
    manager->states = loaded;
}

void AdManager::SaveStates()
{
    AdManager* manager = get_Instance();
    KeyValueStore* store = SettingsStore();
    if (manager == nullptr || store == nullptr)
    {
        GameLog::Error(corvane::String::New("Ads: the placement states cannot be saved without the settings store"));
        return;
    }
    store->SetArray(corvane::String::New(kStatesKey), manager->states);
    store->Save();
}

// Once the key is gone, LoadStates finds no stored states and makes fresh ones. Those stay in
// memory until something calls SaveStates.
void AdManager::ResetStates()
{
    if (KeyValueStore* store = SettingsStore())
    {
        store->DeleteKey<States*>(corvane::String::New(kStatesKey));
        store->Save();
    }
    LoadStates();
}

int32_t AdManager::GetViewsLeft(corvane::String* placement)
{
    AdManager* manager = get_Instance();
    AdPlacementState* state = manager != nullptr ? manager->FindState(placement) : nullptr;
    AdPlacementConfig* config = manager != nullptr ? manager->FindConfig(placement) : nullptr;
    if (state == nullptr || config == nullptr)
        return 0;
    state->Refresh(config, AdNow());
    // Both limits must allow a view, so the smaller one counts: 3 stored views with 1 left for the
    // day give 1.
    return std::min(state->storedViews, state->dailyLeft);
}

bool AdManager::HasViewsLeft(corvane::String* placement)
{
    return GetViewsLeft(placement) > 0;
}

int32_t AdManager::GetViewCount(corvane::String* placement)
{
    AdManager* manager = get_Instance();
    AdPlacementState* state = manager != nullptr ? manager->FindState(placement) : nullptr;
    return state != nullptr ? state->totalViews : 0;
}

System::TimeSpan AdManager::GetTimeUntilNextView(corvane::String* placement)
{
    AdManager* manager = get_Instance();
    AdPlacementState* state = manager != nullptr ? manager->FindState(placement) : nullptr;
    AdPlacementConfig* config = manager != nullptr ? manager->FindConfig(placement) : nullptr;
    if (state == nullptr || config == nullptr)
        return System::TimeSpan::get_Zero();
    // One reading of the clock serves both calls, so the wait is measured from the same moment the
    // state was refreshed to.
    const System::DateTime now = AdNow();
    state->Refresh(config, now);
    return state->TimeUntilNext(config, now);
}

// Counts a view without showing an ad and saves it at once. Views left are not tested first.
void AdManager::RecordView(corvane::String* placement)
{
    AdManager* manager = get_Instance();
    AdPlacementState* state = manager != nullptr ? manager->FindState(placement) : nullptr;
    AdPlacementConfig* config = manager != nullptr ? manager->FindConfig(placement) : nullptr;
    if (state == nullptr || config == nullptr)
    {
        GameLog::Error(ManagerText(kNoConfigError + ManagerUtf8(placement) + kViewNotRecorded));
        return;
    }
    state->RegisterView(config, AdNow());
    SaveStates();
}

namespace
{
// The models ask for ads through AdService. Installed before main: the game's layer is linked
// whole, so every program with the models has this file too.
struct AdServiceRegistrar
{
    // Static members fit plain function pointers, so the models may call them before a manager
    // exists: the first two then answer false, and a show request gets NotInitialized.
    AdServiceRegistrar()
    {
        AdService::isAdAvailable = &AdManager::IsAdAvailable;
        AdService::claimReward = &AdManager::ClaimReward;
        AdService::showRewarded = &AdManager::ShowRewarded;
    }
} s_AdServiceRegistrar;
}

// Init looks up the two report handlers by name and parameter count in this table, so their
// entries must stay and a rename must change both places.
CORVANE_DEFINE_CLASS(AdManager, GameAssembly, "", "AdManager", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_FIELD(appKey, corvane::kFieldPublic), CORVANE_FIELD(placements, corvane::kFieldPublic),
                     CORVANE_FIELD(states, corvane::kFieldPrivate),
                     CORVANE_FIELD(interstitialReady, corvane::kFieldPrivate),
                     CORVANE_FIELD(interstitialSeenReady, corvane::kFieldPrivate),
                     CORVANE_FIELD(interstitialInitialised, corvane::kFieldPrivate),
                     CORVANE_FIELD(rewardedAvailable, corvane::kFieldPrivate),
                     CORVANE_FIELD(rewardedAvailabilityReported, corvane::kFieldPrivate),
                     CORVANE_FIELD(rewardedInitialised, corvane::kFieldPrivate),
                     CORVANE_FIELD(rewardedCloses, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(OnApplicationPause),
                     CORVANE_METHOD(IsAdAvailable), CORVANE_METHOD(HasViewsLeft), CORVANE_METHOD(IsRewardPending),
                     CORVANE_METHOD(ClaimReward), CORVANE_METHOD(ShowRewarded), CORVANE_METHOD(ShowInterstitial),
                     CORVANE_METHOD(OnRewardedAvailability), CORVANE_METHOD(OnInterstitialReady))
