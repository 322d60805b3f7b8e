// The collection reminders over a progress whose collection holds started items, on a zone two
// hours east of UTC, the settable clock and the platform's notification stand-in.

#include "Classes/Kestrum/Notifications.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Reminders/CollectionReminders.h"
#include "Game/Model/Creatures/Reminders/NotificationPlanner.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Views/PlatformServices/LocalNotifications.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Platform/Corvane/System/FixedZoneTest.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace collection_reminders_tests
{
using services::NotificationServiceStandIn;
using System::DateTime;

corvane::String* ReminderTestText(const char* text)
{
    return corvane::String::New(text);
}

// 2026-03-10 (or a day later) at a local hour and minute of the zone two hours east.
DateTime LocalAt(int32_t day, int32_t hour, int32_t minute)
{
    // The local kind leaves the UTC instant to the zone in force when the date is converted: hour
    // 12 is 10:00 UTC under the fixture's zone and another instant under a row that sets its own
    // zone.
    return DateTime::Create(2026, 3, day, hour, minute, 0, 0, DateTime::kLocal);
}

// Gives the expected fire date on the platform's scale, seconds since 2001-01-01 UTC. The date
// goes to UTC first so that both sides of the subtraction are on one clock; 12:00 local is counted
// as 10:00 UTC.
double PlatformSecondsOf(DateTime date)
{
    const DateTime epoch = DateTime::Create(2001, 1, 1, 0, 0, 0, 0, DateTime::kUtc);
    return (date.ToUniversalTime() - epoch).get_TotalSeconds();
}

// A plain copy of a scheduled notice. Absent optional fields become "(none)" or -1, so a notice
// without a text or date fails a comparison instead of being read through an empty optional.
struct ReminderNotice
{
    std::string action;
    std::string body;
    double fireSeconds;
    int64_t badge;
};

std::vector<ReminderNotice> ScheduledReminders()
{
    std::vector<ReminderNotice> notices;
    for (const services::LocalNotification& notice : NotificationServiceStandIn::Get().ScheduledLocalNotifications())
        notices.push_back({notice.alertAction.value_or("(none)"), notice.alertBody.value_or("(none)"),
                           notice.fireDate.value_or(-1.0), notice.applicationIconBadgeNumber});
    return notices;
}

// A game whose clock stands at 12:00 local (10:00 UTC) on 2026-03-10, the local store as the
// settings store, texts for the reminders and the items, and a collection table of a feather and
// an egg of the reminder kind and a scale of another kind.
class CollectionRemindersTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The zone has to stand before the next line, which converts 12:00 local to UTC for the
        // clock; under another zone the clock would not be at 10:00 UTC.
        m_Zone.emplace(kestrum::test::ScopedTimeZone::kTwoHoursEast);
        corvane::SetClockForTests(LocalAt(10, 12, 0).ToUniversalTime().get_Ticks());
        NotificationServiceStandIn::Get().Reset();
        NotificationsClearReceivedLocal();
        LocalNotifications::ResetForNewRun();
        // The reminders keep their cooldown dates in the settings store. Registering m_LocalStore
        // under that name lets a test drop such a date with DeleteKey on the same object.
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        auto* texts = Localization::Texts::New();
        texts->set_Item(ReminderTestText(CollectionReminders::kActionKey), ReminderTestText("Collect"));
        // The $1 is replaced by the item's own text, so the feather's notice reads "The feather is
        // almost ready".
        texts->set_Item(ReminderTestText(CollectionReminders::kAlmostReadyKey), ReminderTestText("$1 is almost ready"));
        texts->set_Item(ReminderTestText(CollectionReminders::kReadyKey), ReminderTestText("$1 is ready"));
        texts->set_Item(ReminderTestText("item_feather"), ReminderTestText("The feather"));
        texts->set_Item(ReminderTestText("item_egg"), ReminderTestText("The egg"));
        texts->set_Item(ReminderTestText("item_scale"), ReminderTestText("The scale"));
        kestrum::test::UseLocalizedTexts(texts);

        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Table = KestrumEngine::ScriptableObject::CreateInstance<CollectionTable>();
        const std::pair<const char*, int32_t> rows[] = {{"feather", 11}, {"egg", 11}, {"scale", 4}};
        // The length is written out apart from the rows above, while the loop runs over the rows;
        // a fourth row needs a longer array too.
        m_Table->items = corvane::Array<CollectionItem*>::New(3);
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            auto* item = static_cast<CollectionItem*>(corvane::NewObject(corvane::ClassOf<CollectionItem>()));
            item->id = ReminderTestText(rows[i].first);
            item->kind = rows[i].second;
            item->order = static_cast<int32_t>(i);
            // Builds the key of the item's text, "item_feather" for "feather". It has to match a
            // key set above, or the expected bodies no longer hold.
            item->nameKey = ReminderTestText((std::string("item_") + rows[i].first).c_str());
            (*m_Table->items)[i] = item;
        }
        // The table goes into the game data before the progress is created and made the running
        // one, so neither step sees the data without its collection.
        m_Installed->data->collectionTable = m_Table;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    // Takes the setup down from the top: the models are released while the game data they were
    // built on still exists, then the running progress is cleared, and then the data goes. Clock
    // and zone are process-wide, so they are given back here for the tests that follow.
    void TearDown() override
    {
        kestrum::test::ReleaseModels(m_Progress);
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        kestrum::test::ForgetLocalization();
        LocalNotifications::ResetForNewRun();
        NotificationServiceStandIn::Get().Reset();
        NotificationsClearReceivedLocal();
        corvane::ClearClockForTests();
        m_Zone.reset();
        GameFixture::TearDown();
    }
    // The item's entry: running from `start` for the seconds.
    void Run(const char* id, DateTime start, double seconds)
    {
        // Sets the entry for the item looked up by id. Tests call this again for the same item to
        // give it a new start and length, so one item can serve a whole table of cases.
        m_Progress->get_Collection()->SetEntry(m_Table->FindItem(ReminderTestText(id)),
                                               CollectionEntry::New(CollectionEntryState::Running, start, seconds));
    }
    // The item's entry: running and ready at `ready`.
    void ReadyAt(const char* id, DateTime ready) { Run(id, ready.AddHours(-2.0), 7200.0); }

    // Held by pointer so that TearDown can end it at a chosen point, after the models are released
    // and before the base fixture is taken down.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    CollectionTable* m_Table = nullptr;
    PlayerProgress* m_Progress = nullptr;

private:
    // Optional because the zone must begin inside SetUp and end inside TearDown, not with the
    // fixture object's own lifetime.
    std::optional<kestrum::test::ScopedTimeZone> m_Zone;
};

// The fire time is the ready time less one hour. If that is ten minutes away or less it moves 30
// minutes on: ready at 13:05 gives 12:05, which becomes 12:35. A fire time at night is not moved
// into the day; the call returns false and schedules nothing.
TEST_F(CollectionRemindersTest, TheAlmostReadyReminderFallsAnHourBeforeTheNextPendingItemInDaytime)
{
    struct Case
    {
        const char* name;
        DateTime ready;
        bool handled;
        // Empty when the row expects no notice at all.
        std::optional<DateTime> fire;
    };
    const Case cases[] = {
        {"ready in three hours", LocalAt(10, 15, 0), true, LocalAt(10, 14, 0)},
        {"ready in 65 minutes: five minutes away, moved by 30", LocalAt(10, 13, 5), true, LocalAt(10, 12, 35)},
        {"exactly ten minutes away is moved", LocalAt(10, 13, 10), true, LocalAt(10, 12, 40)},
        {"eleven minutes away stays", LocalAt(10, 13, 11), true, LocalAt(10, 12, 11)},
        {"ready at 03:30: 02:30 is at night", LocalAt(11, 3, 30), false, std::nullopt},
        {"ready at 23:59: 22:59 is still daytime", LocalAt(10, 23, 59), true, LocalAt(10, 22, 59)},
        {"ready at 09:00: 08:00 is daytime", LocalAt(11, 9, 0), true, LocalAt(11, 8, 0)},
        {"ready at 08:59: 07:59 is not", LocalAt(11, 8, 59), false, std::nullopt},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        NotificationServiceStandIn::Get().Reset();
        m_LocalStore->DeleteKey(corvane::String::Concat(ReminderTestText(NotificationPlanner::kCooldownPrefix),
                                                        ReminderTestText(CollectionReminders::kReminderKey)));
        ReadyAt("feather", row.ready);
        EXPECT_EQ(CollectionReminders::ScheduleAlmostReady(m_Progress), row.handled);
        const std::vector<ReminderNotice> notices = ScheduledReminders();
        // Asserted, not just expected, because the lines below index the first notice; a wrong
        // count ends the test here.
        ASSERT_EQ(notices.size(), row.fire ? 1u : 0u);
        if (!row.fire)
            continue;
        EXPECT_EQ(notices[0].fireSeconds, PlatformSecondsOf(*row.fire));
        EXPECT_EQ(notices[0].action, "Collect");
        EXPECT_EQ(notices[0].body, "The feather is almost ready");
        EXPECT_EQ(notices[0].badge, 1);
    }
}

// The cooldown is measured between fire times, not between calls: the clock stays at 12:00
// throughout. A suppressed reminder still returns true, which sets it apart from the first call,
// where nothing is pending.
TEST_F(CollectionRemindersTest, ARepeatWithinFortyFiveMinutesIsSuppressedAndStillCountsAsHandled)
{
    EXPECT_FALSE(CollectionReminders::ScheduleAlmostReady(m_Progress)) << "nothing pending";
    ReadyAt("feather", LocalAt(10, 16, 0));
    ASSERT_TRUE(CollectionReminders::ScheduleAlmostReady(m_Progress));
    ASSERT_EQ(ScheduledReminders().size(), 1u);

    // Clears the notices but not the stored 15:00, the fire time of the item ready at 16:00.
    NotificationServiceStandIn::Get().Reset();
    ReadyAt("feather", LocalAt(10, 16, 40));
    EXPECT_TRUE(CollectionReminders::ScheduleAlmostReady(m_Progress)) << "40 minutes after the stored time";
    EXPECT_TRUE(ScheduledReminders().empty());

    // Fires at 15:45, 45 minutes after the stored 15:00. It passes only because the suppressed
    // 15:40 did not replace that date; counted from 15:40 it would be five minutes.
    ReadyAt("feather", LocalAt(10, 16, 45));
    EXPECT_TRUE(CollectionReminders::ScheduleAlmostReady(m_Progress));
    ASSERT_EQ(ScheduledReminders().size(), 1u) << "45 minutes after it";
    EXPECT_EQ(ScheduledReminders()[0].fireSeconds, PlatformSecondsOf(LocalAt(10, 15, 45)));
}

TEST_F(CollectionRemindersTest, TheReadyReminderAnnouncesTheFirstReadyItemOfItsKindAnHourOnInDaytime)
{
    EXPECT_FALSE(CollectionReminders::ScheduleReady(m_Progress)) << "nothing ready";
    ReadyAt("scale", LocalAt(10, 11, 0));
    // Started at 11:00 for two hours, so it is ready at 13:00, an hour after the clock.
    Run("egg", LocalAt(10, 11, 0), 7200.0);
    EXPECT_FALSE(CollectionReminders::ScheduleReady(m_Progress)) << "the scale is of another kind, the egg not ready";
    EXPECT_TRUE(ScheduledReminders().empty());

    struct Case
    {
        const char* name;
        DateTime ready;
        DateTime fire;
    };
    // The fire time is the ready time plus one hour, and here a time at night is moved to the hour
    // of eight with its minutes kept: 22:10 gives 23:10, which becomes 08:10 on the next day.
    const Case cases[] = {
        {"an hour on", LocalAt(10, 11, 30), LocalAt(10, 12, 30)},
        {"23:10 moves to 08:10 the next day", LocalAt(9, 22, 10), LocalAt(10, 8, 10)},
        {"05:20 moves to 08:20", LocalAt(10, 4, 20), LocalAt(10, 8, 20)},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        // No cooldown date is dropped between these rows, although 08:10 and 08:20 lie ten minutes
        // apart: the ready reminder is expected each time.
        NotificationServiceStandIn::Get().Reset();
        ReadyAt("feather", row.ready);
        EXPECT_TRUE(CollectionReminders::ScheduleReady(m_Progress));
        const std::vector<ReminderNotice> notices = ScheduledReminders();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].fireSeconds, PlatformSecondsOf(row.fire));
        EXPECT_EQ(notices[0].action, "Collect");
        EXPECT_EQ(notices[0].body, "The feather is ready");
    }
}

TEST_F(CollectionRemindersTest, ThePlannerAsksForTheAlmostReadyReminderFirstAndTheReadyOneOtherwise)
{
    ReadyAt("feather", LocalAt(10, 11, 0));
    ReadyAt("egg", LocalAt(10, 18, 0));
    NotificationPlanner::ScheduleAll(m_Progress);
    // Counts single bodies instead of comparing the whole list, since ScheduleAll also asks for
    // reminders that have nothing to do with the collection.
    std::vector<std::string> bodies;
    for (const ReminderNotice& notice : ScheduledReminders())
        bodies.push_back(notice.body);
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), "The egg is almost ready"), 1);
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), "The feather is ready"), 0);

    NotificationServiceStandIn::Get().Reset();
    // A collected egg is no longer pending, so Schedule finds no almost-ready reminder and turns
    // to the feather, ready since 11:00.
    m_Progress->get_Collection()->SetEntry(m_Table->FindItem(ReminderTestText("egg")),
                                           CollectionEntry::New(CollectionEntryState::Collected, LocalAt(10, 9, 0), 0));
    EXPECT_TRUE(CollectionReminders::Schedule(m_Progress));
    ASSERT_EQ(ScheduledReminders().size(), 1u);
    EXPECT_EQ(ScheduledReminders()[0].body, "The feather is ready");
}
}

namespace collection_reminders_tests
{
// The same UTC ready times fall in or out of the daytime by the player's zone.
TEST_F(CollectionRemindersTest, TheDaytimeRulesFollowThePlayersZone)
{
    struct Case
    {
        const char* zone;
        bool almostReadyHandled;
        // The local time on 2026-03-10 of the ready reminder.
        int32_t readyHour;
        int32_t readyMinute;
    };
    // Zone names follow the POSIX form, where the number counts hours west: "XST-2" is two hours
    // east of UTC and "XCT6" six hours west. The egg's reminder is due at 00:30 UTC and the
    // feather's at 05:10 UTC in each row.
    const Case cases[] = {
        {"XST-2", false, 8, 10}, // reminder at 02:30 local; ready + 1 h at 07:10 local
        {"XCT6", true, 8, 10},   // 18:30 local; 23:10 local the day before
        {"XET-9", true, 14, 10}, // 09:30 local; 14:10 local
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.zone);
        // Replaces the fixture's zone for one row. The clock was set in UTC ticks, so it does not
        // move with the zone.
        kestrum::test::ScopedTimeZone zone(row.zone);
        NotificationServiceStandIn::Get().Reset();
        // The second and third rows remind at the same UTC instant, so a date kept from the second
        // would suppress the third.
        m_LocalStore->DeleteKey(corvane::String::Concat(ReminderTestText(NotificationPlanner::kCooldownPrefix),
                                                        ReminderTestText(CollectionReminders::kReminderKey)));
        // The clock stands at 10:00 UTC on 2026-03-10.
        ReadyAt("egg", DateTime::Create(2026, 3, 11, 1, 30, 0, 0, DateTime::kUtc));
        EXPECT_EQ(CollectionReminders::ScheduleAlmostReady(m_Progress), row.almostReadyHandled);
        EXPECT_EQ(ScheduledReminders().size(), row.almostReadyHandled ? 1u : 0u);

        NotificationServiceStandIn::Get().Reset();
        ReadyAt("feather", DateTime::Create(2026, 3, 10, 4, 10, 0, 0, DateTime::kUtc));
        ASSERT_TRUE(CollectionReminders::ScheduleReady(m_Progress));
        ASSERT_EQ(ScheduledReminders().size(), 1u);
        // The expected local date is converted under the row's zone, so this must run while that
        // zone is still in scope.
        EXPECT_EQ(
            ScheduledReminders()[0].fireSeconds,
            PlatformSecondsOf(DateTime::Create(2026, 3, 10, row.readyHour, row.readyMinute, 0, 0, DateTime::kLocal)));
    }
}
}
