// The customer-support entry over the support client's stand-in: install, the unread count as a
// plugin message and its broadcast, the screens and the player's identifier, a malformed count,
// and an absent client.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Views/PlatformServices/SupportDesk.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SupportClientStandIn.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace SupportDeskTestScripts
{
// A root object that hears the unread-count broadcast.
class UnreadHeard : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UnreadHeard, KestrumEngine::CorvaneBehaviour)
    void OnSupportUnreadCount(int32_t count) { s_Heard.push_back(count); }
    // Static, so it outlives the listener object and must be cleared between tests.
    static inline std::vector<int32_t> s_Heard;
};
}

// The method is listed here because the broadcast finds its receivers by method name.
CORVANE_DEFINE_CLASS(SupportDeskTestScripts::UnreadHeard, GameAssembly, "Tests", "SupportUnreadHeard",
                     corvane::kClassPublic, CORVANE_METHOD(OnSupportUnreadCount))

namespace
{
using SupportDeskTestScripts::UnreadHeard;

// The first test searches the log for this text, so it must not occur in an unrelated entry.
constexpr char kSupportApiKey[] = "support-key-51e0";

class SupportDeskTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Forget();
        // The broadcast looks up the listener's method by this name. If the two drifted apart the
        // listener would hear nothing, so the match is checked at compile time.
        static_assert(std::string_view(SupportDesk::kUnreadMessage) == "OnSupportUnreadCount");
        KestrumEngine::GameObject::New(corvane::String::New("Listener"))->AddComponent<UnreadHeard>();
        // The desk takes the player's identifier from this account; the tests expect it back from
        // the client.
        BackendSessionState::Account = PlayerListEntry::New();
        BackendSessionState::Account->PlayerId = corvane::String::New("player-42");
    }
    void TearDown() override
    {
        Forget();
        BackendSessionState::Account = nullptr;
        GameFixture::TearDown();
    }
    static void Forget()
    {
        // Drained before the list is cleared, since a leftover count message could still broadcast
        // and add an entry.
        DrainPluginMessages(GetPluginMessageQueue());
        services::SupportClientStandIn::Get().Reset();
        SupportDesk::s_Instance = nullptr;
        UnreadHeard::s_Heard.clear();
    }
    static SupportDesk* MakeDesk()
    {
        KestrumEngine::GameObject* object = KestrumEngine::GameObject::New(corvane::String::New("Support"));
        // Waking the desk is what installs the client, so the key and the application id must be
        // in place before the object becomes active.
        object->SetActive(false);
        auto* desk = object->AddComponent<SupportDesk>();
        desk->apiKey = corvane::String::New(kSupportApiKey);
        desk->applicationId = corvane::String::New("app-1");
        object->SetActive(true);
        return desk;
    }
    // Counts wait in the plugin queue until it is drained, so a test can look at the state before
    // and after delivery.
    static void Deliver() { DrainPluginMessages(GetPluginMessageQueue()); }
};

TEST_F(SupportDeskTest, TheCountArrivesAsAMessageAndAConversationBroadcastsZeroAnyway)
{
    // Set before the desk wakes, so the count fetched with the install is 3.
    services::SupportClientStandIn::Get().SetUnreadCount(3);
    SupportDesk* desk = MakeDesk();
    EXPECT_TRUE(services::SupportClientStandIn::Get().IsInstalled());
    EXPECT_EQ(services::SupportClientStandIn::Get().InstalledDomain(), SupportDesk::kDefaultDomain);
    EXPECT_TRUE(UnreadHeard::s_Heard.empty()) << "the count comes by message";
    Deliver();
    EXPECT_EQ(UnreadHeard::s_Heard, std::vector<int32_t>{3});
    EXPECT_EQ(desk->unreadCount, 3);

    // The client reports 5 after the conversation was opened: 0 was broadcast all the same.
    services::SupportClientStandIn::Get().SetUnreadCount(5);
    // Queues the 5 without delivering it. OpenConversation then broadcasts its 0 directly, ahead
    // of the queued message, which gives 3, 0, 5 in the end.
    services::SupportClientStandIn::Get().RequestUnreadCount(true);
    SupportDesk::OpenConversation(nullptr);
    EXPECT_EQ(UnreadHeard::s_Heard, (std::vector<int32_t>{3, 0}));
    Deliver();
    EXPECT_EQ(UnreadHeard::s_Heard, (std::vector<int32_t>{3, 0, 5}));
    const auto screens = services::SupportClientStandIn::Get().ScreensShown();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].kind, "conversation");
    EXPECT_EQ(screens[0].userIdentifier, "player-42");
    EXPECT_EQ(EntriesContaining(kSupportApiKey), 0) << "the install's values are never logged";
}

TEST_F(SupportDeskTest, AnEmptyFaqIdShowsTheListAndAnIdItsFaq)
{
    MakeDesk();
    auto* options = SupportDesk::Options::New();
    options->Add(corvane::String::New("tag"), corvane::String::New("help"));
    SupportDesk::Open(options, SupportFaqReference::New(corvane::String::New("")));
    // A null reference falls back to the list as well, so a caller without a particular FAQ need
    // not build one.
    SupportDesk::Open(options, nullptr);
    SupportDesk::Open(options, SupportFaqReference::New(corvane::String::New("faq-12")));
    const auto screens = services::SupportClientStandIn::Get().ScreensShown();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].kind, "faqs");
    EXPECT_EQ(screens[1].kind, "faqs");
    EXPECT_EQ(screens[2].kind, "faq");
    EXPECT_EQ(screens[2].faqId, "faq-12");
    // The options dictionary reaches the client as a JSON object, here with its one pair.
    EXPECT_EQ(screens[2].optionsJson, "{\"tag\":\"help\"}");
    EXPECT_EQ(services::SupportClientStandIn::Get().UserIdentifier(), "player-42");
}

TEST_F(SupportDeskTest, AMalformedCountChangesNothingAndNoClientOpensNothing)
{
    SupportDesk* desk = MakeDesk();
    // The install has queued a count of its own; delivering and forgetting it leaves just the
    // three direct calls below to be recorded.
    Deliver();
    UnreadHeard::s_Heard.clear();
    desk->OnUnreadCount(corvane::String::New("7"));
    desk->OnUnreadCount(corvane::String::New("seven"));
    desk->OnUnreadCount(nullptr);
    // Three calls give two broadcasts and one bad-count entry, so a null text does not crash and a
    // text that is no number does not stop the desk.
    EXPECT_EQ(UnreadHeard::s_Heard, (std::vector<int32_t>{7, 0}));
    EXPECT_EQ(EntriesContaining(SupportDesk::kBadCount), 1);

    Forget();
    services::SupportClientStandIn::Get().SetAvailable(false);
    MakeDesk();
    EXPECT_FALSE(services::SupportClientStandIn::Get().IsInstalled());
    SupportDesk::Open(nullptr, nullptr);
    SupportDesk::OpenConversation(nullptr);
    EXPECT_TRUE(services::SupportClientStandIn::Get().ScreensShown().empty());
    // Two attempts to open a screen, two errors: a missing client is reported and neither call
    // raises.
    EXPECT_EQ(ErrorsContaining(SupportDesk::kNoClient), 2);
}
}
