#pragma once

#include "Platform/Services/AdMediationStandIn.h"
#include "Tests/Support/GameFixture.h"

#include <string>
#include <vector>

class AdManager;
class AdPlacementConfig;
class AdResultCallback;
class KeyValueStore;

namespace kestrum::test
{
class FakePlayerLoop;

// A manager on a game object of its own, its fields set before Awake, Start run by one frame of
// the loop.
AdManager* StartAdManager(FakePlayerLoop& loop, const char* appKey, const std::vector<AdPlacementConfig*>& placements);

// Game tests with the ad manager: the settings store registered over the local store, analytics
// tracking allowed, the ad-mediation and crash-reporting stand-ins fresh, the host's reachability
// fixed to a local network, the UTC clock fixed, and everything put back afterwards.
class AdManagerTest : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    AdManager* StartManager(const char* appKey, std::vector<AdPlacementConfig*> placements);
    // Runs frames until the manager's ad types are initialised and the fill reported.
    void RunUntilReady(AdManager* manager, int maxFrames = 200);
    // Runs frames until the seconds have passed on the loop's clock.
    void RunSeconds(double seconds);

    static services::AdMediationStandIn& Client() { return services::AdMediationStandIn::Get(); }
    // The analytics events sent since the test began, as "name json".
    static std::vector<std::string> AnalyticsEvents();
    // The ad events only: their names.
    static std::vector<std::string> AdEventNames();

    KeyValueStore* Settings() const { return m_LocalStore; }

    // A callback that notes every result it is given, in order, into Results().
    static AdResultCallback* NotingCallback();
    static std::vector<int32_t>& Results();

    static constexpr int64_t kStartTicks = 638000000000000000; // a fixed instant of the year 2022
};
}
