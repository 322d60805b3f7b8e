#include "Classes/Kestrum/Notifications.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Views/PlatformServices/LocalNotifications.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/iOS/LocalNotification.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using KestrumEngine::GameObject;
using services::LocalNotification;
using services::NotificationServiceStandIn;
using services::PlatformValue;

corvane::String* NoticeWord(const char* text)
{
    return corvane::String::New(text);
}

NotificationServiceStandIn& Service()
{
    return NotificationServiceStandIn::Get();
}

// The optional keeps "no user information" (nullopt) apart from an empty dictionary; the sweep
// test schedules one notice of each.
LocalNotification NoticeWithInfo(const char* body, std::optional<PlatformValue> userInfo)
{
    LocalNotification notice;
    notice.alertBody = body;
    notice.userInfo = std::move(userInfo);
    return notice;
}

// Bodies come back in the order the service holds them, so a comparison also checks order. A
// notice without a body shows as "(none)" and still counts.
std::vector<std::string> ScheduledBodies()
{
    std::vector<std::string> bodies;
    for (const LocalNotification& notice : Service().ScheduledLocalNotifications())
        bodies.push_back(notice.alertBody.value_or("(none)"));
    return bodies;
}

// The settings store is the local one, the progress store the progress one.
class LocalNotificationsTest : public kestrum::test::GameFixture
{
protected:
    // The base set-up runs first and the base tear-down last, so these resets happen inside the
    // base fixture's life.
    void SetUp() override
    {
        GameFixture::SetUp();
        Service().Reset();
        NotificationsClearReceivedLocal();
        LocalNotifications::ResetForNewRun();
        AppSettings::s_Instance = nullptr;
    }
    void TearDown() override
    {
        // Set only when DeferPrompt ran. The game object is destroyed, which takes the component
        // with it, before the static pointer to it is dropped.
        if (m_Settings != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Settings->get_gameObject());
        AppSettings::s_Instance = nullptr;
        LocalNotifications::ResetForNewRun();
        Service().Reset();
        NotificationsClearReceivedLocal();
        GameFixture::TearDown();
    }
    // Kept out of SetUp so that a test can choose to run with no store registered.
    void RegisterStores()
    {
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        StoreRegistry::Register(StoreRegistry::GameStoreName(), m_ProgressStore);
    }
    // Fills in the settings completely before publishing them through s_Instance, so whoever reads
    // the instance finds a data object with the prompt deferred.
    void DeferPrompt()
    {
        m_Settings = GameObject::New(NoticeWord("Settings"))->AddComponent<AppSettings>();
        m_Settings->data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
        m_Settings->data->deferPermissionPrompt = true;
        AppSettings::s_Instance = m_Settings;
    }
    // Pass the opposite of the expected value as the fallback. A key that was never written then
    // fails the check: expecting true with fallback false proves that true was stored.
    bool Stored(KeyValueStore* store, const char* key, bool fallback)
    {
        return store->GetPrimitive(NoticeWord(key), fallback);
    }
    // The component does its start-up work while it is being added: callers check the registration
    // straight afterwards, with no frame run in between.
    LocalNotifications* Place()
    {
        return GameObject::New(NoticeWord("Notifications"))->AddComponent<LocalNotifications>();
    }

    AppSettings* m_Settings = nullptr;
};

// Registration at start is held back only when the prompt is deferred and neither flag is stored,
// which is the second of the five rows. A stored "asked" or "wanted" flag overrides the deferral.
TEST_F(LocalNotificationsTest, RegistrationFollowsTheDeferredPromptAndTheStoredFlags)
{
    struct Case
    {
        bool deferred;
        bool asked;
        bool wanted;
        bool registersAtStart;
    };
    for (const Case& c : {Case{false, false, false, true}, Case{true, false, false, false},
                          Case{true, true, false, true}, Case{true, false, true, true}, Case{false, true, true, true}})
    {
        SCOPED_TRACE(testing::Message() << "deferred " << c.deferred << ", asked " << c.asked << ", wanted "
                                        << c.wanted);
        // The rows share one fixture, so each undoes the one before. The flags are deleted by hand
        // because a row ends with the permission marked as asked: left in place, the first row's
        // flag would let the second row register at start.
        StoreRegistry::Clear();
        m_ProgressStore->DeleteKey(NoticeWord(GameNotifications::kPermissionAskedKey));
        m_ProgressStore->DeleteKey(NoticeWord(GameNotifications::kPermissionWantedKey));
        RegisterStores();
        LocalNotifications::ResetForNewRun();
        Service().Reset();
        if (m_Settings != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Settings->get_gameObject());
        // Cleared along with the destroyed object, since TearDown destroys whatever this still
        // points to.
        m_Settings = nullptr;
        AppSettings::s_Instance = nullptr;
        if (c.deferred)
            DeferPrompt();
        // The flags have to be in the store before Place, because the component decides on
        // registration as it is added.
        if (c.asked)
            m_ProgressStore->SetPrimitive(NoticeWord(GameNotifications::kPermissionAskedKey), true);
        if (c.wanted)
            m_ProgressStore->SetPrimitive(NoticeWord(GameNotifications::kPermissionWantedKey), true);

        LocalNotifications* placed = Place();
        EXPECT_EQ(LocalNotifications::IsRegistered(), c.registersAtStart);
        if (!c.registersAtStart)
        {
            // The deferred row first proves that nothing reached the service and that the
            // permission does not count as asked, then lets the request do what the start did not.
            EXPECT_TRUE(Service().RegistrationHistory().empty());
            EXPECT_FALSE(GameNotifications::WasPermissionAsked());
            GameNotifications::RequestPermission();
            EXPECT_TRUE(LocalNotifications::IsRegistered()) << "the request registers at once";
            EXPECT_TRUE(Stored(m_ProgressStore, GameNotifications::kPermissionWantedKey, false));
        }
        // Checked for both routes. Whether the start or the later request registered, the service
        // sees the same two registrations and a single remote one.
        EXPECT_EQ(Service().RegistrationHistory(), (std::vector<uint32_t>{7u, 7u}))
            << "local first, then with remote registration";
        EXPECT_EQ(Service().RemoteRegistrationCount(), 1);
        EXPECT_TRUE(GameNotifications::WasPermissionAsked());
        EXPECT_FALSE(SavesOf(m_ProgressStore).empty());
        // A repeated call finds the run already registered, so the history stays at two entries.
        GameNotifications::RegisterIfPresent();
        EXPECT_EQ(Service().RegistrationHistory().size(), 2u) << "once per run";
        // Removes this row's component so that the next row has just its own.
        KestrumEngine::Object::DestroyImmediate(placed->get_gameObject());
    }
}

// With no component placed, the request cannot register anything, but the wanted flag survives. A
// component placed later picks it up, as the row with only "wanted" set shows in the test above.
TEST_F(LocalNotificationsTest, WithoutTheComponentARequestOnlyStoresItsFlag)
{
    RegisterStores();
    GameNotifications::RequestPermission();
    EXPECT_TRUE(Stored(m_ProgressStore, GameNotifications::kPermissionWantedKey, false));
    EXPECT_FALSE(LocalNotifications::IsRegistered());
    EXPECT_TRUE(Service().RegistrationHistory().empty());
}

TEST_F(LocalNotificationsTest, GameNotificationsCarryBadgeOneAndTheGameKeyAndTheSweepKeepsOnlyTheKeptKinds)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    GameNotifications::Schedule(NoticeWord("Play"), NoticeWord("Your heroes miss you"),
                                System::DateTime::get_Now().AddHours(3.0));
    std::vector<LocalNotification> scheduled = Service().ScheduledLocalNotifications();
    // An assertion rather than an expectation, because the lines below index the first element.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].applicationIconBadgeNumber, 1);
    EXPECT_EQ(scheduled[0].alertAction, std::optional<std::string>("Play"));
    ASSERT_TRUE(scheduled[0].userInfo.has_value());
    const PlatformValue* origin = scheduled[0].userInfo->Find(GameNotifications::kUserInfoKey);
    // Find gives a null pointer for a key that is not there, so the test has to stop here before
    // reading the text.
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->Text(), GameNotifications::kUserInfoValue);

    // Each dictionary holds the same value "1", so the sweep can tell these notices apart by their
    // key alone.
    auto holding = [](const char* key) {
        return PlatformValue::Dictionary({{PlatformValue::String(key), PlatformValue::String("1")}});
    };
    // Kept and cancelled notices alternate, so the sweep must carry on after keeping one and after
    // cancelling one. The set also covers a notice with an empty dictionary, one with no
    // dictionary and one with an unrelated key.
    Service().ScheduleLocalNotification(NoticeWithInfo("event", holding(GameNotifications::kKeepEventKey)));
    Service().ScheduleLocalNotification(NoticeWithInfo("empty", PlatformValue::Dictionary()));
    Service().ScheduleLocalNotification(NoticeWithInfo("adventure", holding(GameNotifications::kKeepAdventureKey)));
    Service().ScheduleLocalNotification(NoticeWithInfo("no information", std::nullopt));
    Service().ScheduleLocalNotification(NoticeWithInfo("other key", holding("elsewhere")));

    GameNotifications::CancelGameNotifications();
    // The "Play" notice goes too: the game's own key marks where it came from but does not protect
    // it.
    EXPECT_EQ(ScheduledBodies(), (std::vector<std::string>{"event", "adventure"}));
    // Six is the one notice from Schedule plus the five added directly.
    EXPECT_EQ(EntriesContaining("Notifications: 6 scheduled"), 1);
    EXPECT_EQ(EntriesContaining("Notifications: cancelling Play: Your heroes miss you"), 1);
    // This notice has no alert action, so nothing stands before the second colon.
    EXPECT_EQ(EntriesContaining("Notifications: cancelling : no information"), 1) << "the sweep went on past it";
}

TEST_F(LocalNotificationsTest, ClearingSchedulesTheBadgeResetNowAndSetsTheBadgeToZero)
{
    // Gives the history a first entry of 4, so the 0 after it can be put down to ClearAll.
    Service().SetApplicationIconBadgeNumber(4);
    GameNotifications::Schedule(NoticeWord("Play"), NoticeWord("Come back"), System::DateTime::get_Now().AddHours(1.0));
    NotificationsAddReceivedLocal(NoticeWithInfo("delivered", std::nullopt));
    GameNotifications::ClearAll();
    std::vector<LocalNotification> scheduled = Service().ScheduledLocalNotifications();
    // The notice due in an hour is gone, and the one left was scheduled by ClearAll itself.
    ASSERT_EQ(scheduled.size(), 1u) << "only the badge reset";
    EXPECT_EQ(scheduled[0].applicationIconBadgeNumber, GameNotifications::kClearingBadge);
    // The body is present but empty, which is not the same as a missing one: comparing with
    // nullopt would fail.
    EXPECT_EQ(scheduled[0].alertBody, std::optional<std::string>(""));
    ASSERT_TRUE(scheduled[0].fireDate.has_value());
    // The current time goes through a conversion to seconds so that it can be compared with the
    // stored fire date. It is taken after ClearAll, and the five-second tolerance covers the time
    // spent in between.
    const double now = KestrumEngine::iOS::LocalNotification::SecondsFromFireDate(System::DateTime::get_Now());
    EXPECT_NEAR(*scheduled[0].fireDate, now, 5.0) << "it fires now";
    EXPECT_TRUE(NotificationsReceivedLocal().empty()) << "the delivered ones are gone";
    EXPECT_EQ(Service().BadgeHistory(), (std::vector<int64_t>{4, 0}));
}

// Follows the switch through off, restart, on and restart. Switching off writes to the store and
// clears notices, delivered ones and the badge; switching on only writes.
TEST_F(LocalNotificationsTest, TheSwitchIsStoredClearsEverythingWhenOffAndIsReadBackAfterARestart)
{
    RegisterStores();
    EXPECT_TRUE(GameNotifications::get_Enabled()) << "on by default";
    GameNotifications::Schedule(NoticeWord("Play"), NoticeWord("Come back"), System::DateTime::get_Now().AddHours(1.0));
    NotificationsAddReceivedLocal(NoticeWithInfo("delivered", std::nullopt));

    GameNotifications::set_Enabled(false);
    // Read with fallback true, so a missing key would fail the check.
    EXPECT_FALSE(Stored(m_LocalStore, GameNotifications::kEnabledKey, true));
    EXPECT_FALSE(SavesOf(m_LocalStore).empty());
    EXPECT_TRUE(Service().ScheduledLocalNotifications().empty()) << "the badge reset went with the sweep";
    EXPECT_TRUE(NotificationsReceivedLocal().empty());
    EXPECT_EQ(Service().BadgeHistory(), (std::vector<int64_t>{0}));
    EXPECT_FALSE(GameNotifications::get_Enabled());

    // Drops the state held for the run, so the next read has to come from the store.
    LocalNotifications::ResetForNewRun();
    EXPECT_FALSE(GameNotifications::get_Enabled()) << "read back from the store";

    GameNotifications::set_Enabled(true);
    EXPECT_TRUE(Stored(m_LocalStore, GameNotifications::kEnabledKey, false));
    EXPECT_TRUE(Service().ScheduledLocalNotifications().empty()) << "switching on schedules nothing";
    // Still the single entry that switching off made, so switching on left the badge alone.
    EXPECT_EQ(Service().BadgeHistory().size(), 1u);
    LocalNotifications::ResetForNewRun();
    EXPECT_TRUE(GameNotifications::get_Enabled());
}

// No store is registered here. The write is dropped altogether: it is not remembered in memory,
// and it does not trigger the clearing that switching off does when a store exists.
TEST_F(LocalNotificationsTest, WithoutASettingsStoreTheSwitchReadsOnAndWritesAreIgnored)
{
    GameNotifications::Schedule(NoticeWord("Play"), NoticeWord("Come back"), System::DateTime::get_Now().AddHours(1.0));
    GameNotifications::set_Enabled(false);
    EXPECT_TRUE(GameNotifications::get_Enabled());
    EXPECT_EQ(Service().ScheduledLocalNotifications().size(), 1u) << "nothing cleared";
    EXPECT_TRUE(Service().BadgeHistory().empty());
}
}
