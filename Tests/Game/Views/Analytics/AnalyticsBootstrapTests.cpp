#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Views/Analytics/AnalyticsBootstrap.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

using services::ProductAnalyticsStandIn;

namespace
{
class AnalyticsBootstrapTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ProductAnalyticsStandIn::Get().Reset();
        AnalyticsDispatcher::userProperties = nullptr;
        AnalyticsDispatcher::ClientInitialised = nullptr;
        BackendSessionState::Reset();
    }
    void TearDown() override
    {
        ProductAnalyticsStandIn::Get().Reset();
        AnalyticsDispatcher::ClientInitialised = nullptr;
        SocialLogin::Reset();
        GameFixture::TearDown();
    }
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }
    static AnalyticsBootstrap* MakeBootstrap()
    {
        return KestrumEngine::GameObject::New(Str("Analytics"))->AddComponent<AnalyticsBootstrap>();
    }
    static std::string Property(const char* name)
    {
        const auto& properties = ProductAnalyticsStandIn::Get().UserProperties();
        auto found = properties.find(name);
        // The marker keeps a property that was never set apart from one set to an empty string.
        return found != properties.end() ? found->second : "<none>";
    }
};

TEST_F(AnalyticsBootstrapTest, AnEmptyClientKeyLeavesTheClientUnstartedAndNothingRaised)
{
    auto* bootstrap = MakeBootstrap();
    bootstrap->Start();
    EXPECT_FALSE(ProductAnalyticsStandIn::Get().IsInitialised());
    AnalyticsDispatcher::SetUserProperty(Str("install_id"), Str("I-1"));
    EXPECT_TRUE(ProductAnalyticsStandIn::Get().UserProperties().empty()) << "an unstarted client keeps nothing";
    // The same bootstrap is started again, so an attempt with an empty key must not block a later
    // one.
    bootstrap->clientKey = Str("key-2");
    bootstrap->Start();
    EXPECT_TRUE(ProductAnalyticsStandIn::Get().IsInitialised());
    EXPECT_EQ(Property(AnalyticsBootstrap::kNativeIdKey), "") << "this host's native side has no identifier";
}

TEST_F(AnalyticsBootstrapTest, TheStartedClientReachesTheDispatcherOnlyOnceItListens)
{
    for (const bool listening : {false, true})
    {
        SCOPED_TRACE(listening);
        ProductAnalyticsStandIn::Get().Reset();
        AnalyticsDispatcher::ClientInitialised = nullptr;
        // Init comes before Start because the client's start is announced during Start, and a
        // dispatcher that subscribed later would miss it.
        if (listening)
            AnalyticsDispatcher::Init();
        auto* bootstrap = MakeBootstrap();
        bootstrap->clientKey = Str("key-3");
        bootstrap->Start();
        // The dispatcher answers the client's start with the identity bag, sent at once.
        EXPECT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().empty(), !listening);
    }
}
}
