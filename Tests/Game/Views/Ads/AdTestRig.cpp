#include "Tests/Game/Model/Ads/AdTestRig.h"

#include "Classes/Kestrum/DeviceFacts.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Views/Ads/AdManager.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Services/CrashReporterStandIn.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

#include <gtest/gtest.h>

namespace ad_test_rig
{
// The results a noting callback was given.
class AdResultNotes : public corvane::Object
{
    CORVANE_CLASS(AdResultNotes, corvane::Object)
    static void Noted(int32_t result) { s_Results.push_back(result); }
    // Static because Noted has no instance to write to, so the list is shared by every callback
    // made here and has to be cleared between tests.
    static inline std::vector<int32_t> s_Results;
};
}

CORVANE_DEFINE_CLASS(ad_test_rig::AdResultNotes, GameAssembly, "Tests", "AdResultNotes", corvane::kClassPublic,
                     CORVANE_METHOD(Noted))

namespace kestrum::test
{
AdResultCallback* AdManagerTest::NotingCallback()
{
    // The target is null because Noted is static. It is found by name, so it must stay in the
    // class registration above.
    return static_cast<AdResultCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<AdResultCallback>(), nullptr,
                                       *corvane::ClassOf<ad_test_rig::AdResultNotes>().FindMethod("Noted", 1)));
}

std::vector<int32_t>& AdManagerTest::Results()
{
    return ad_test_rig::AdResultNotes::s_Results;
}

void AdManagerTest::SetUp()
{
    GameFixture::SetUp();
    StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
    BackendSessionState::AdvertisingTrackingEnabled = true;
    services::ProductAnalyticsStandIn::Get().Reset();
    services::ProductAnalyticsStandIn::Get().Initialise("ad-tests");
    services::CrashReporterStandIn::Get().Reset();
    services::CrashReporterStandIn::Get().Start();
    Client().Reset();
    AdManager::Reset();
    WaitTracker::Clear();
    SetInternetReachabilityForTests(kReachableViaLocalAreaNetwork);
    corvane::SetClockForTests(kStartTicks);
    Results().clear();
}

void AdManagerTest::TearDown()
{
    // A test need not have started a manager, so a null instance is skipped. The whole game object
    // is destroyed, not just the component.
    if (AdManager* manager = AdManager::get_Instance())
        KestrumEngine::Object::DestroyImmediate(manager->get_gameObject());
    if (GameAudio::get_IsInitialized())
        KestrumEngine::Object::DestroyImmediate(GameAudio::s_Instance->get_gameObject());
    // Cleared even when the branch above did not run, so no later test meets a pointer left from
    // this one.
    GameAudio::s_Instance = nullptr;
    GameAudio::s_Recording = nullptr;
    AdManager::Reset();
    Client().Reset();
    WaitTracker::Clear();
    ClearInternetReachabilityForTests();
    corvane::ClearClockForTests();
    BackendSessionState::AdvertisingTrackingEnabled = false;
    services::ProductAnalyticsStandIn::Get().Reset();
    services::CrashReporterStandIn::Get().Reset();
    GameFixture::TearDown();
}

AdManager* AdManagerTest::StartManager(const char* appKey, std::vector<AdPlacementConfig*> placements)
{
    return StartAdManager(*m_Loop, appKey, placements);
}

AdManager* StartAdManager(FakePlayerLoop& loop, const char* appKey, const std::vector<AdPlacementConfig*>& placements)
{
    auto* host = KestrumEngine::GameObject::New(corvane::String::New("Ads"));
    // The host stays inactive until appKey and placements are set, so that whatever runs on
    // activation finds them filled in.
    host->SetActive(false);
    auto* manager = host->AddComponent<AdManager>();
    manager->appKey = corvane::String::New(appKey);
    manager->placements = AdManager::Configs::New();
    for (AdPlacementConfig* config : placements)
        manager->placements->Add(config);
    host->SetActive(true);
    // One frame only: the manager returned may still be initialising, which is what RunUntilReady
    // waits for.
    loop.RunFrame();
    return manager;
}

void AdManagerTest::RunUntilReady(AdManager* manager, int maxFrames)
{
    // Without fill no interstitial becomes ready, so waiting for one would use up maxFrames and
    // fail. The other three conditions are needed either way.
    const bool fill = Client().GetScript().fill;
    EXPECT_TRUE(RunFramesUntil(
        [&] {
            return manager->rewardedInitialised && manager->interstitialInitialised &&
                   manager->rewardedAvailabilityReported && (!fill || manager->interstitialReady);
        },
        maxFrames));
}

void AdManagerTest::RunSeconds(double seconds)
{
    const double end = KestrumEngine::Time::get_unscaledTime() + seconds;
    // The small slack absorbs rounding in the summed frame times. Ten steps of 0.1 add up to just
    // under 1.0, and an exact comparison would run an eleventh frame. Zero seconds runs none.
    while (KestrumEngine::Time::get_unscaledTime() < end - 1e-4)
        m_Loop->RunFrame();
}

std::vector<std::string> AdManagerTest::AnalyticsEvents()
{
    std::vector<std::string> events;
    for (const auto& [name, json] : services::ProductAnalyticsStandIn::Get().Events())
        events.push_back(name + " " + json);
    return events;
}

std::vector<std::string> AdManagerTest::AdEventNames()
{
    std::vector<std::string> names;
    // Searching backwards from position 0 can match only at the start, so "ad_x" is kept and
    // "load_ad_x" is not.
    for (const auto& [name, json] : services::ProductAnalyticsStandIn::Get().Events())
        if (name.rfind("ad_", 0) == 0)
            names.push_back(name);
    return names;
}
}
