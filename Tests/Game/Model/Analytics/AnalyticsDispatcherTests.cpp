#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gtest/gtest.h>

using services::ProductAnalyticsStandIn;

namespace
{
class AnalyticsDispatcherTest : public kestrum::test::GameFixture
{
protected:
    // Clears the dispatcher's kept properties and its listener, so no value or snapshot handler
    // from an earlier test reaches the JSON compared here. The client is left unstarted.
    void SetUp() override
    {
        GameFixture::SetUp();
        ProductAnalyticsStandIn::Get().Reset();
        AnalyticsDispatcher::userProperties = nullptr;
        AnalyticsDispatcher::listener = nullptr;
        BackendSessionState::Reset();
    }
    void TearDown() override
    {
        ProductAnalyticsStandIn::Get().Reset();
        BackendSessionState::AdvertisingTrackingEnabled = false;
        GameFixture::TearDown();
    }
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }
    static std::string Property(const char* name)
    {
        const auto& properties = ProductAnalyticsStandIn::Get().UserProperties();
        auto found = properties.find(name);
        // A marker instead of an empty text tells a property that was not set from one set to
        // nothing.
        return found != properties.end() ? found->second : "<none>";
    }
};

TEST_F(AnalyticsDispatcherTest, WithTrackingOffEventsStayHomeWhileUserPropertiesStillGo)
{
    ProductAnalyticsStandIn::Get().Initialise("key-1");
    for (const bool tracking : {false, true})
    {
        SCOPED_TRACE(tracking);
        // Reset empties the recorded events and properties but also stops the client, so it has to
        // be started again in each pass.
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("key-1");
        BackendSessionState::AdvertisingTrackingEnabled = tracking;
        auto* parameters = EventParameters::New();
        parameters->Add(Str("level"), Str("3"));
        AnalyticsDispatcher::LogEvent(Str("level_up"), parameters);
        AnalyticsDispatcher::SetUserProperty(Str("coins"), Str("12"));
        // ASSERT guards the index below: without an event, Events()[0] would read past the end.
        ASSERT_EQ(ProductAnalyticsStandIn::Get().Events().size(), tracking ? 1u : 0u);
        if (tracking)
        {
            EXPECT_EQ(ProductAnalyticsStandIn::Get().Events()[0].second, R"({"level":"3"})");
        }
        EXPECT_EQ(Property("coins"), "12");
    }
}

// The prefix goes together with its trailing dot, at the start, in the middle or repeated:
// pack.kestrum.game.big becomes pack.big. An id without it comes back unchanged.
TEST_F(AnalyticsDispatcherTest, EveryOccurrenceOfTheProductPrefixIsRemoved)
{
    const struct
    {
        const char* id;
        const char* stripped;
    } rows[] = {
        {"kestrum.game.coins_100", "coins_100"},
        {"pack.kestrum.game.big", "pack.big"},
        {"kestrum.game.kestrum.game.x", "x"},
        {"plain", "plain"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(AnalyticsDispatcher::StripProductPrefix(Str(row.id))->ToUtf8(), row.stripped);
    }
}

TEST_F(AnalyticsDispatcherTest, TheSocialLoginsOutcomesSetTheFriendCount)
{
    ProductAnalyticsStandIn::Get().Initialise("key-1");
    // The steps build on each other. A successful start alone sets nothing, a failed one sets -1,
    // a failed friends request leaves -1, and a successful one without a list gives 0.
    AnalyticsDispatcher::OnSocialInitialised(true);
    EXPECT_EQ(Property(AnalyticsDispatcher::kFriendCountKey), "<none>");
    AnalyticsDispatcher::OnSocialInitialised(false);
    EXPECT_EQ(Property(AnalyticsDispatcher::kFriendCountKey), "-1");
    AnalyticsDispatcher::OnFriendsReceived(false);
    EXPECT_EQ(Property(AnalyticsDispatcher::kFriendCountKey), "-1");
    AnalyticsDispatcher::OnFriendsReceived(true);
    EXPECT_EQ(Property(AnalyticsDispatcher::kFriendCountKey), "0") << "no friends list counts none";
    // The count is a number, a boxed 32-bit integer, not its text.
    corvane::Object* kept = nullptr;
    ASSERT_TRUE(
        AnalyticsDispatcher::get_UserProperties()->TryGetValue(Str(AnalyticsDispatcher::kFriendCountKey), &kept));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(&kept->GetClass(), &corvane::ClassOf<int32_t>());
    EXPECT_EQ(*static_cast<int32_t*>(corvane::Unbox(kept)), 0);
}
}

namespace
{
// Coins goes through 12, 40 and 41 in three separate calls. The recorded calls must keep all of
// them in order, while the property map shows just the last value.
TEST_F(AnalyticsDispatcherTest, EachPropertyCallSendsItsBagAtOnceAndALaterValueReplacesTheEarlier)
{
    ProductAnalyticsStandIn::Get().Initialise("key-1");
    AnalyticsDispatcher::SetUserProperty(Str("coins"), Str("12"));
    AnalyticsDispatcher::SetUserProperties(AnalyticsDispatcher::PropertyBag::New());
    auto* bag = AnalyticsDispatcher::PropertyBag::New();
    bag->Add(Str("stage"), Str("7"));
    bag->Add(Str("coins"), Str("40"));
    AnalyticsDispatcher::SetUserProperties(bag);
    AnalyticsDispatcher::SetUserProperty(Str("coins"), Str("41"));
    EXPECT_EQ(
        ProductAnalyticsStandIn::Get().UserPropertyCalls(),
        (std::vector<std::string>{R"({"coins":"12"})", "{}", R"({"stage":"7","coins":"40"})", R"({"coins":"41"})"}))
        << "one call per bag, the empty one too, nothing merged";
    EXPECT_EQ(Property("coins"), "41");
    EXPECT_EQ(Property("stage"), "7");
}

TEST_F(AnalyticsDispatcherTest, AnUnstartedClientKeepsNoPropertyAndTheLineNamesOnlyTheKeys)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    // The client was not started, so the property is dropped with a log line. The value is a
    // distinctive text so that a search of the log would find it. The line may name the key
    // install_id but not what it held.
    AnalyticsDispatcher::SetUserProperty(Str("install_id"), Str("INSTALL-SECRET-1"));
    EXPECT_TRUE(ProductAnalyticsStandIn::Get().UserPropertyCalls().empty());
    EXPECT_EQ(EntriesContaining(std::string(AnalyticsDispatcher::kPropertiesNotKept) + "install_id"), 1);
    EXPECT_EQ(EntriesContaining("INSTALL-SECRET-1"), 0);
}
}
