/*
 * Plays one rewarded video from offer to claim against a scripted mediation client. One behaviour
 * hands the scene's values to the client in Awake; the other polls the ad manager in Update until
 * the placement can be shown, then shows it with a callback to itself. The callback logs the
 * result, claims the reward for a completed view and ends the run.
 */
#include "Samples/Scripts/AdSampleProbe.h"

#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Ads/AdAnalytics.h"
#include "Game/Views/Ads/AdManager.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/AdMediationStandIn.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace Showcase
{
namespace
{
void AdProbeSay(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("AdSampleProbe: " + line).c_str()));
}
}

// Runs in Awake so that the script is in place before the first Update asks for an ad. The one
// failure count goes to both rewarded and interstitial ads: with 2, each type has two failed
// starts.
void AdMediationScript::Awake()
{
    services::AdMediationStandIn::Script script;
    script.fill = fill;
    script.rewardedInitFailures = initFailures;
    script.interstitialInitFailures = initFailures;
    script.openSeconds = openSeconds;
    script.watchSeconds = watchSeconds;
    services::AdMediationStandIn::Get().SetScript(script);
}

// Stores that already exist are kept; the default ones are made only when the settings store is
// not found.
void AdSampleProbe::Awake()
{
    // This sample runs without the game's session: the ad manager's settings store is made here.
    if (StoreRegistry::Find(StoreRegistry::SettingsStoreName()) == nullptr)
        StoreRegistry::CreateDefaultStores();
}

void AdSampleProbe::Update()
{
    // Polled each frame, since the client may need several attempts to start. Once offered is set,
    // no second video is requested.
    if (offered || !AdManager::IsRewardedAvailable(placement) || !AdManager::HasViewsLeft(placement))
        return;
    offered = true;
    // Whole seconds of the run: the client's failed starts are retried 10 s apart before this.
    const int32_t seconds = static_cast<int32_t>(KestrumEngine::Time::get_unscaledTime());
    AdProbeSay("offered " + placement->ToUtf8() + " after " + std::to_string(seconds) + " s, views left " +
               std::to_string(AdManager::GetViewsLeft(placement)));
    // The callback is looked up by name and argument count, so OnAdResult must stay in the method
    // table at the end of the file with its one parameter.
    AdManager::ShowRewarded(static_cast<AdResultCallback*>(System::MulticastDelegate::New(
                                corvane::ClassOf<AdResultCallback>(), this,
                                *corvane::ClassOf<AdSampleProbe>().FindMethod("OnAdResult", 1))),
                            placement);
}

void AdSampleProbe::OnAdResult(int32_t result)
{
    AdProbeSay("watched " + placement->ToUtf8() + ": " +
               AdAnalytics::ResultName(static_cast<AdResult>(result))->ToUtf8());
    // Other results skip the record and the claim, so they use up no view here.
    if (result == static_cast<int32_t>(AdResult::Completed))
    {
        // The view is recorded first, and the count is read after the claim, so the logged number
        // already includes this view.
        AdManager::RecordView(placement);
        const bool claimed = AdManager::ClaimReward(placement);
        AdProbeSay(std::string("reward claimed ") + (claimed ? "yes" : "no") + ", views left " +
                   std::to_string(AdManager::GetViewsLeft(placement)));
    }
    // Reached for every result, so an unfinished video ends the run too.
    KestrumEngine::Application::Quit();
}
}

CORVANE_DEFINE_CLASS(Showcase::AdMediationScript, SamplesAssembly, "Showcase", "AdMediationScript",
                     corvane::kClassPublic, CORVANE_FIELD(initFailures, corvane::kFieldPublic),
                     CORVANE_FIELD(fill, corvane::kFieldPublic), CORVANE_FIELD(openSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(watchSeconds, corvane::kFieldPublic), CORVANE_METHOD(Awake))
CORVANE_DEFINE_CLASS(Showcase::AdSampleProbe, SamplesAssembly, "Showcase", "AdSampleProbe", corvane::kClassPublic,
                     CORVANE_FIELD(placement, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(Update),
                     CORVANE_METHOD(OnAdResult))
