#include "Classes/Kestrum/Notifications.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroMilestone.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Reminders/GameEventNotice.h"
#include "Game/Model/Creatures/Reminders/NotificationPlanner.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/PlatformServices/LocalNotifications.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Platform/Corvane/System/FixedZoneTest.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using System::DateTime;
using System::TimeSpan;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
using services::NotificationServiceStandIn;

corvane::String* PlanText(const char* text)
{
    return corvane::String::New(text);
}

DateTime Local(int32_t day, int32_t hour, int32_t minute)
{
    return DateTime::Create(2026, 3, day, hour, minute, 0, 0, DateTime::kLocal);
}

// Seconds since 2001-01-01 UTC, as the platform's notifications keep fire dates.
double PlatformSeconds(DateTime date)
{
    const DateTime epoch = DateTime::Create(2001, 1, 1, 0, 0, 0, 0, DateTime::kUtc);
    // Both sides have to be in UTC before they are subtracted; a local 12:00 counts as 10:00 here,
    // or the result would be two hours off.
    return (date.ToUniversalTime() - epoch).get_TotalSeconds();
}

// The two fields the tests compare. A notice lacking one shows as "(none)" or -1 and so fails the
// comparison visibly.
struct ScheduledNotice
{
    std::string body;
    double fireSeconds;
};

std::vector<ScheduledNotice> Scheduled()
{
    std::vector<ScheduledNotice> notices;
    for (const services::LocalNotification& notice : NotificationServiceStandIn::Get().ScheduledLocalNotifications())
        notices.push_back({notice.alertBody.value_or("(none)"), notice.fireDate.value_or(-1.0)});
    return notices;
}

// The fixture installs no localized texts, so the body of a planner notice is its text key, and
// tests compare bodies with the planner's key constants. Event notices carry their own text
// instead.
std::vector<std::string> ScheduledBodies()
{
    std::vector<std::string> bodies;
    for (const ScheduledNotice& notice : Scheduled())
        bodies.push_back(notice.body);
    return bodies;
}

// A game on a zone two hours east of UTC whose clock stands at 10:00 UTC (12:00 local) on
// 2026-03-10, with the local store as the settings store, one hero "Aldric" earning 10 damage a
// second once owned, and a value table whose elapsed-time cap a test may change.
class NotificationPlannerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Taken before a progress exists, so that TearDown can tell whether the models of this
        // test left handlers behind.
        m_ResetHandlersBefore = kestrum::test::CountResetHandlers();
        m_Zone.emplace(kestrum::test::ScopedTimeZone::kTwoHoursEast);
        // Given in UTC, so the instant does not depend on the zone set on the line above.
        corvane::SetClockForTests(DateTime::Create(2026, 3, 10, 10, 0, 0, 0, DateTime::kUtc).get_Ticks());
        NotificationServiceStandIn::Get().Reset();
        NotificationsClearReceivedLocal();
        LocalNotifications::ResetForNewRun();
        // Cooldown dates go to the settings store; with m_LocalStore in that place, tests can read
        // them back and compare its keys.
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);

        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 1);
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {});
        m_Hero = kestrum::test::NewHeroDefinition("Aldric");
        auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        catalog->definitions = corvane::Array<HeroDefinition*>::New(1);
        (*catalog->definitions)[0] = m_Hero;
        HeroCatalog::instance = catalog;
        // Cleared together with the new instance so that lookups do not go through an index built
        // for an earlier catalog.
        HeroCatalog::definitionIndex = nullptr;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        // Just one test sets these, but they are static and would otherwise still hold its notices
        // when a later test plans an event.
        GameEventNotice::Start = GameEventNotice::End = nullptr;
        kestrum::test::ReleaseModels(m_Progress);
        // Has to come after the models are released, since that is when their handlers should go.
        // At most the earlier count is allowed: with 3 before, 3 or 2 pass and 4 fails.
        EXPECT_LE(kestrum::test::CountResetHandlers(), m_ResetHandlersBefore) << "a handler is left on the reset";
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Installed.reset();
        LocalNotifications::ResetForNewRun();
        NotificationServiceStandIn::Get().Reset();
        NotificationsClearReceivedLocal();
        corvane::ClearClockForTests();
        m_Zone.reset();
        GameFixture::TearDown();
    }
    // Sets up both halves of an earning hero: an owned hero at level 1 with computed stats, and
    // the flag the planner knows earning heroes by. The test of the hiring notice does neither.
    void OwnEarningHero()
    {
        m_Progress->get_Heroes()->AddHero(m_Hero, 1)->RecomputeStats();
        m_Progress->get_IdFlags()->Add(NotificationPlanner::kEarningHeroesFlag);
    }
    // Writes into the installed value table in place, so a new cap applies to the next calculation
    // without building the progress again.
    void SetElapsedTimeCap(double value)
    {
        (*m_Installed->values->rows)[Progression::kElapsedTimeCapRow]->value = value;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    // The same object stands in the catalog, is added to the roster and is named by the
    // milestones, so comparisons by pointer hold.
    HeroDefinition* m_Hero = nullptr;
    PlayerProgress* m_Progress = nullptr;
    int32_t m_ResetHandlersBefore = 0;

private:
    std::optional<kestrum::test::ScopedTimeZone> m_Zone;
};

// Daytime runs from 08:00 up to but not including 23:00, local time. Earlier hours move to eight
// on the same day and 23:xx to eight on the next, so 23:40 on the 10th becomes 08:40 on the 11th.
TEST_F(NotificationPlannerTest, DatesOutsideTheDaytimeMoveToEightOClockKeepingTheirMinutes)
{
    struct Case
    {
        DateTime date;
        DateTime shifted;
        bool daytime;
    };
    // The last row is given in UTC: 22:30 is 00:30 local on the 11th, hence 08:30 that day. Read
    // without conversion it would pass for daytime.
    const Case cases[] = {
        {Local(10, 23, 40), Local(11, 8, 40), false},
        {Local(10, 5, 15), Local(10, 8, 15), false},
        {Local(10, 0, 0), Local(10, 8, 0), false},
        {Local(10, 7, 59), Local(10, 8, 59), false},
        {Local(10, 8, 0), Local(10, 8, 0), true},
        {Local(10, 22, 59), Local(10, 22, 59), true},
        {DateTime::Create(2026, 3, 10, 22, 30, 0, 0, DateTime::kUtc), Local(11, 8, 30), false},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.date.get_Ticks());
        const DateTime shifted = NotificationPlanner::ShiftIntoDaytime(row.date);
        EXPECT_EQ(shifted.get_Ticks(), row.shifted.get_Ticks());
        // Equal ticks do not show the kind, so it is checked apart; the result is local even for
        // the UTC row.
        EXPECT_EQ(shifted.get_Kind(), DateTime::kLocal);
        EXPECT_EQ(NotificationPlanner::IsDaytime(row.date), row.daytime);
        // A shifted date must itself count as daytime, so the two methods have to agree on the
        // limits.
        EXPECT_TRUE(NotificationPlanner::IsDaytime(shifted));
    }
}

TEST_F(NotificationPlannerTest, ACooldownAllowsOncePerSpanAndAFutureDateIsReplaced)
{
    corvane::String* name = PlanText("items");
    const DateTime start = Local(10, 12, 0);
    struct Step
    {
        int minutesAfterStart;
        bool allowed;
        int storedMinutesAfterStart;
    };
    // The steps build on each other, so their order matters. Minute 120 is allowed and stored;
    // minute 60 then lies before it, is refused, but takes its place. Minute 120 is now only 60
    // minutes on and refused, and 180 is exactly 120 on and allowed.
    const Step steps[] = {
        {0, true, 0},    {119, false, 0},  {120, true, 120}, {180, false, 120},
        {60, false, 60}, {120, false, 60}, {180, true, 180},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.minutesAfterStart);
        EXPECT_EQ(NotificationPlanner::TryStartCooldown(name, start.AddMinutes(step.minutesAfterStart), 120.0),
                  step.allowed);
        // A missing key reads as the minimum date, which no step expects, so a date that was never
        // stored fails the comparison below.
        const DateTime stored = m_LocalStore->GetDateTime(
            corvane::String::Concat(PlanText(NotificationPlanner::kCooldownPrefix), name), DateTime::get_MinValue());
        EXPECT_EQ(stored.ToLocalTime().get_Ticks(), start.AddMinutes(step.storedMinutesAfterStart).get_Ticks())
            << "a date before the stored one replaces it, so a clock moved back cannot silence the reminder";
    }
    EXPECT_FALSE(NotificationPlanner::TryStartCooldown(corvane::String::Empty(), start.AddDays(5), 120.0));
    EXPECT_TRUE(NotificationPlanner::TryStartCooldown(PlanText("other"), start, -5.0)) << "another name, its own date";

    // With a store, an unused name and a span of zero would be allowed, as the first step shows,
    // so the refusal comes from the missing store alone.
    StoreRegistry::Clear();
    EXPECT_FALSE(NotificationPlanner::TryStartCooldown(PlanText("fresh"), start, 0.0)) << "no store refuses";
}

TEST_F(NotificationPlannerTest, EarningsBelowAHundredCoinsScheduleNothing)
{
    OwnEarningHero();
    struct Case
    {
        double capValue;
        bool scheduled;
    };
    // Ten damage a second earns a coin a second up to the cap.
    const Case cases[] = {{98.0, false}, {99.0, true}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.capValue);
        NotificationServiceStandIn::Get().Reset();
        SetElapsedTimeCap(row.capValue);
        const DateTime now = DateTime::get_Now();
        // A day is 86400 seconds, far more than either cap, so the cap and not the span decides
        // the sum.
        const double coins = m_Progress->get_Heroes()->GetCoinsBetween(now, now.AddHours(24));
        EXPECT_EQ(coins, row.scheduled ? 100.0 : 99.0);
        NotificationPlanner::ScheduleEarnings(m_Progress, 24);
        if (!row.scheduled)
        {
            EXPECT_THAT(Scheduled(), IsEmpty());
            continue;
        }
        const std::vector<ScheduledNotice> notices = Scheduled();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].body, NotificationPlanner::kEarningsCappedKey) << "a day is past the cap";
        // The clock's 12:00 plus the 24 hours asked for, which is in daytime already.
        EXPECT_EQ(notices[0].fireSeconds, PlatformSeconds(Local(11, 12, 0)));
    }
}

// Of the two calls, the one for 48 hours gives the notice and the one for 0 hours gives none; the
// exact list of one body checks both at once.
TEST_F(NotificationPlannerTest, WithoutEarningHeroesTheEarningsNoticeInvitesToHireOne)
{
    NotificationPlanner::ScheduleEarnings(m_Progress, 48);
    NotificationPlanner::ScheduleEarnings(m_Progress, 0);
    EXPECT_THAT(ScheduledBodies(), ElementsAre(NotificationPlanner::kNoHeroesKey)) << "under an hour is nothing";
}

TEST_F(NotificationPlannerTest, WithNotificationsOffNothingIsScheduledOrStored)
{
    OwnEarningHero();
    SetElapsedTimeCap(500.0);
    GameNotifications::set_Enabled(false);
    // Read after notifications are switched off, so a key written by the switch itself is not
    // taken for one written by the planner. Equal keys afterwards mean that no new cooldown was
    // started.
    const std::set<std::string> keysBefore = KeysOf(m_LocalStore);
    NotificationPlanner::ScheduleAll(m_Progress);
    EXPECT_THAT(Scheduled(), IsEmpty());
    EXPECT_EQ(KeysOf(m_LocalStore), keysBefore);

    GameNotifications::set_Enabled(true);
    // The same progress with notifications on does schedule, which shows that the silence above
    // came from the switch and not from a setup with nothing to announce.
    NotificationPlanner::ScheduleAll(m_Progress);
    const std::vector<std::string> bodies = ScheduledBodies();
    for (const char* key : {NotificationPlanner::kEarningsFullKey, NotificationPlanner::kEarningsCappedKey,
                            NotificationPlanner::kThreeDaysKey, NotificationPlanner::kSevenDaysKey})
        EXPECT_THAT(bodies, Contains(std::string(key)));
}

TEST_F(NotificationPlannerTest, ComeBackRemindersFallOnTheThirdAndSeventhDayInDaytime)
{
    // It is 00:30 local on the 11th at this instant, so three and seven days on are the 14th and
    // 18th at 00:30, both at night and both moved to 08:30.
    corvane::SetClockForTests(DateTime::Create(2026, 3, 10, 22, 30, 0, 0, DateTime::kUtc).get_Ticks());
    NotificationPlanner::ScheduleComeBack();
    const std::vector<ScheduledNotice> notices = Scheduled();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].body, NotificationPlanner::kThreeDaysKey);
    EXPECT_EQ(notices[0].fireSeconds, PlatformSeconds(Local(14, 8, 30))) << "00:30 local moves to 08:30";
    EXPECT_EQ(notices[1].body, NotificationPlanner::kSevenDaysKey);
    EXPECT_EQ(notices[1].fireSeconds, PlatformSeconds(Local(18, 8, 30)));
}

TEST_F(NotificationPlannerTest, TheFreeRewardIsAnnouncedOnceUnlockedSoonWhenReadyElseWhenItsWaitEnds)
{
    NotificationPlanner::ScheduleFreeReward(m_Progress);
    EXPECT_THAT(Scheduled(), IsEmpty()) << "not unlocked yet";
    // A count of 1 under this key is what unlocks the reward; without it the call above scheduled
    // nothing.
    m_Progress->get_KeyedCounts()->Set(FreeRewardModel::kUnlockKey, 1);
    FreeRewardModel* reward = m_Progress->get_FreeReward();
    // A wait of 13 hours that has not been started, so the reward counts as ready and is announced
    // five minutes after the clock.
    reward->set_Countdown(Countdown::New(0, 0, 13, 0));
    NotificationPlanner::ScheduleFreeReward(m_Progress);
    std::vector<ScheduledNotice> notices = Scheduled();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].body, NotificationPlanner::kFreeRewardReadyKey);
    EXPECT_EQ(notices[0].fireSeconds, PlatformSeconds(Local(10, 12, 5))) << "five minutes on, not shifted";

    // Once started, the wait ends at 12:00 plus 13 hours, 01:00 on the 11th. The planner then uses
    // the waiting text, and that time at night moves to 08:00.
    ASSERT_TRUE(reward->get_Countdown()->Start());
    NotificationServiceStandIn::Get().Reset();
    NotificationPlanner::ScheduleFreeReward(m_Progress);
    notices = Scheduled();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].body, NotificationPlanner::kFreeRewardWaitingKey);
    EXPECT_EQ(notices[0].fireSeconds, PlatformSeconds(Local(11, 8, 0))) << "01:00 moves into the daytime";
}

TEST_F(NotificationPlannerTest, TheItemsReminderWaitsForFiveUpgradableItemsAndTheCoinsOfTheCheapestLevel)
{
    OwnEarningHero();
    // Far above the 600 seconds of earning the last row needs, so the cap does not cut the
    // forecast short.
    SetElapsedTimeCap(100000.0);
    struct Case
    {
        const char* name;
        int32_t upgradable;
        double coins;
        // Minutes past 12:00 at which the reminder fires, or empty for none. With no coins, 600
        // coins at one a second take 600 seconds, hence 10; with 570 coins just 30 seconds remain.
        std::optional<int32_t> fireMinute;
    };
    // Every item costs 600 coins a level and the hero earns a coin a second; a sixth item stands
    // at its maximum level and a seventh is not owned, so neither counts.
    const Case cases[] = {
        {"four items are too few", 4, 0.0, std::nullopt},
        {"an affordable level needs no reminder", 5, 600.0, std::nullopt},
        {"thirty seconds away is too soon", 5, 570.0, std::nullopt},
        {"ten minutes of earning", 5, 0.0, 10},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        NotificationServiceStandIn::Get().Reset();
        ItemCollection* items = m_Progress->get_OwnedItems();
        auto* definitions = corvane::Array<ItemDefinition*>::New(7);
        for (int32_t i = 0; i < 7; ++i)
        {
            auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
            definition->baseValue = 600.0;
            // The item at index 5 has a maximum of 1 and is put at level 1 below, so it is owned
            // but cannot be upgraded.
            definition->maxLevel = i == 5 ? 1 : 4;
            (*definitions)[i] = definition;
        }
        items->SetDefinitions(definitions);
        // Level 1 goes to the first items up to the row's count and to index 5, level 0 to the
        // rest. For a count of 4 the items at 0 to 3 and 5 are owned, while 4 and 6 are not.
        for (int32_t i = 0; i < 7; ++i)
            items->SetLevel(items->GetItem(i), i < row.upgradable || i == 5 ? 1 : 0);
        Currency* coins = m_Progress->get_Wallet()->get_Coins();
        // The wallet is shared by the rows, so it is emptied before the row's coins are added.
        coins->ResetAmount();
        coins->Add(row.coins);
        // Confirms the arrangement itself, so a wrong count of items is not mistaken for a fault
        // of the planner.
        EXPECT_EQ(items->CountUpgradable(), row.upgradable);

        NotificationPlanner::ScheduleItems(m_Progress);
        if (!row.fireMinute)
        {
            EXPECT_THAT(Scheduled(), IsEmpty());
            continue;
        }
        const std::vector<ScheduledNotice> notices = Scheduled();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].body, NotificationPlanner::kItemsKey);
        EXPECT_EQ(notices[0].fireSeconds, PlatformSeconds(Local(10, 12, *row.fireMinute)));
        // The call above stored its cooldown date, so this one adds nothing. The rows do not clear
        // that date; this works because the row that fires comes last, and a further firing row
        // would have to drop the key first.
        NotificationPlanner::ScheduleItems(m_Progress);
        EXPECT_EQ(Scheduled().size(), 1u) << "a second reminder within two hours is held back";
    }
}

TEST_F(NotificationPlannerTest, TheGameEventsStartNoticeComesBeforeItsEndNotice)
{
    NotificationPlanner::ScheduleEvent(m_Progress);
    EXPECT_THAT(Scheduled(), IsEmpty()) << "no event, nothing";
    // The end lies two days ahead and the start an hour before the clock, so the end notice is the
    // one left to schedule.
    GameEventNotice::End = GameEventNotice::New(PlanText("The event ends"), Local(12, 9, 0));
    GameEventNotice::Start = GameEventNotice::New(PlanText("The event started"), Local(10, 11, 0));
    NotificationPlanner::ScheduleEvent(m_Progress);
    EXPECT_THAT(ScheduledBodies(), ElementsAre("The event ends")) << "a start already past schedules nothing";
    NotificationServiceStandIn::Get().Reset();
    // Now both dates lie ahead, and still just the start is announced: a start to come takes the
    // place of the end notice.
    GameEventNotice::Start = GameEventNotice::New(PlanText("The event starts"), Local(11, 9, 0));
    NotificationPlanner::ScheduleEvent(m_Progress);
    EXPECT_THAT(ScheduledBodies(), ElementsAre("The event starts"));
}

TEST_F(NotificationPlannerTest, TheUpgradeChoiceTakesTheMostValuableOfferOrOneReadyFarSooner)
{
    const DateTime now = Local(10, 12, 0);
    // The milestones all belong to the one hero, so cost, damage and ready time are what tells
    // them apart.
    const auto offer = [this](double cost, double damage) { return HeroMilestone::New(m_Hero, cost, damage, 0.0f); };
    // An offer together with its ready time in minutes from now; an empty time stands for one that
    // is never ready.
    struct Offer
    {
        HeroMilestone* milestone;
        std::optional<int> readyMinutes;
    };
    struct Case
    {
        const char* name;
        std::vector<Offer> offers;
        int chosen; // index, -1 for none
    };
    // Coins 100, earnings 1000 by the limit, damage 10, factor 2: values above 20 count.
    const Case cases[] = {
        {"cost below the coins", {{offer(50.0, 100.0), 60}}, -1},
        {"cost above what is earned", {{offer(1101.0, 100.0), 60}}, -1},
        {"value not above the factor", {{offer(200.0, 20.0), 60}}, -1},
        {"ready within five minutes", {{offer(200.0, 100.0), 5}}, -1},
        {"never ready", {{offer(200.0, 100.0), std::nullopt}}, -1},
        {"first candidate", {{offer(200.0, 100.0), 60}}, 0},
        {"more value wins", {{offer(200.0, 100.0), 60}, {offer(300.0, 150.0), 120}}, 1},
        {"less value, ready 20 minutes sooner", {{offer(200.0, 100.0), 60}, {offer(300.0, 50.0), 40}}, 1},
        {"less value, ready 10 minutes sooner", {{offer(200.0, 100.0), 60}, {offer(300.0, 50.0), 50}}, 0},
        {"less value, ready later", {{offer(200.0, 100.0), 60}, {offer(300.0, 50.0), 90}}, 0},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        auto* offers = NotificationPlanner::OfferList::New();
        std::vector<std::optional<DateTime>> ready;
        for (const Offer& entry : row.offers)
        {
            offers->Add(entry.milestone);
            // The ready times run parallel to the offers by index, so an offer that is never ready
            // still adds an empty entry; leaving it out would shift the times of those after it.
            ready.push_back(entry.readyMinutes ? std::optional<DateTime>(now.AddMinutes(*entry.readyMinutes))
                                               : std::nullopt);
        }
        HeroMilestone* chosen =
            NotificationPlanner::ChooseUpgradeOffer(offers, ready, nullptr, 100.0, 1000.0, 10.0, 2.0, now);
        // Compares the milestone object itself, so an offer with equal numbers would not pass for
        // the expected one.
        EXPECT_EQ(chosen, row.chosen < 0 ? nullptr : row.offers[static_cast<size_t>(row.chosen)].milestone);
    }

    // The same numbers as the "first candidate" row, which is chosen there. The one difference is
    // the list of notified heroes, so that list must be the reason for the null result.
    auto* single = NotificationPlanner::OfferList::New();
    single->Add(offer(200.0, 100.0));
    auto* notified = NotificationPlanner::HeroList::New();
    notified->Add(m_Hero);
    EXPECT_EQ(
        NotificationPlanner::ChooseUpgradeOffer(single, {now.AddHours(1)}, notified, 100.0, 1000.0, 10.0, 2.0, now),
        nullptr)
        << "a hero notified already is skipped";
}
}
