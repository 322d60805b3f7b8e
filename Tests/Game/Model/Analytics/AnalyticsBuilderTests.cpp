// The builders of the progress, quest, challenge and purchase notifications, the snapshot every
// event carries while the builders are enabled, and the user properties of the player's state.

#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/BuildConstants.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/UpgradeItemTable.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Services/AttributionTrackerStandIns.h"
#include "Tests/Game/Model/Analytics/AnalyticsEventsFixture.h"

namespace analytics_events_tests
{
class AnalyticsBuilderTest : public AnalyticsEventsTest
{
protected:
    // Both notifications are static and would carry their handlers into the next test. They are
    // emptied before the base teardown, which takes off the handlers of the builders.
    void TearDown() override
    {
        services::MeasurementTrackerStandIn::Get().Reset();
        PurchaseManager::ResultReported = nullptr;
        PurchaseFlow::Succeeded = nullptr;
        AnalyticsEventsTest::TearDown();
    }
    static PurchaseResult* Result(bool success, const char* productId, bool ownRequest)
    {
        PurchaseResult* result = PurchaseResult::New(success, nullptr);
        // A null product id makes a result without a record, the input for the case that logs an
        // error instead of sending a grant.
        if (productId != nullptr)
            result->m_Record = PurchaseRecord::New(EventsText(productId), corvane::String::Empty());
        result->m_AnswersOwnRequest = ownRequest;
        return result;
    }
    // The one event of the name; fails the test without exactly one.
    static std::string Only(const char* name)
    {
        // Uses EXPECT because the ASSERT macros need a function returning void. The empty string
        // returned when nothing was sent keeps sent[0] from reading past the end, and the caller's
        // comparison then fails as well.
        const std::vector<std::string> sent = Sent(name);
        EXPECT_EQ(sent.size(), 1u) << name;
        return sent.empty() ? std::string() : sent[0];
    }
};

// Standard parameters of a fresh progress at stage 1, as the builders end with them.
constexpr char kFreshStandard[] = R"("stage_group":"Main","stage":"1","heroes":"0","hero_damage_log":"0",)"
                                  R"("tap_log":"0","currency1":"0","currency0":"0","count0":"0")";

// The probe event has no parameters of its own, so its JSON is exactly what the listener adds.
// Progress is at stage 7 with keyed value 0 set to 2, and both numbers come back as texts in the
// snapshot.
TEST_F(AnalyticsBuilderTest, WhileEnabledEveryEventCarriesTheSnapshotAndDisabledNone)
{
    StartProgress();
    ReachStage(7, true);
    m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), 2);
    AnalyticsEvents::Enable();
    AnalyticsDispatcher::LogEvent(EventsText("probe"), AnalyticsEvents::Parameters::New());
    AnalyticsEvents::Disable();
    AnalyticsDispatcher::LogEvent(EventsText("probe"), AnalyticsEvents::Parameters::New());
    // A progress without a creation version is expected to report the client version, so both
    // version keys then hold the same text.
    const std::string version = m_Progress->get_CreationVersion() != nullptr
                                    ? m_Progress->get_CreationVersion()->ToString()->ToUtf8()
                                    : BuildConstants::kClientVersion;
    const std::vector<std::string> sent = Sent("probe");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "{\"saved_version\":\"" + version + "\",\"app_version\":\"" + BuildConstants::kClientVersion +
                           "\",\"keyed_value0\":\"2\",\"highest_stage\":\"7\"}");
    EXPECT_EQ(sent[1], "{}");
    // Disabling leaves an empty handler as the listener, not null. Enabling again must put back
    // the very same snapshot object, which the pointer comparison checks.
    EXPECT_EQ(AnalyticsDispatcher::listener, AnalyticsEvents::EmptyHandler());
    AnalyticsEvents::Enable();
    EXPECT_EQ(AnalyticsDispatcher::listener, AnalyticsEvents::SnapshotHandler()) << "the one handler, made once";
}

TEST_F(AnalyticsBuilderTest, ASnapshotThatCannotBeMadeIsLoggedAndTheEventStillGoes)
{
    // No progress was started, so the snapshot has no player state to read. The failure must end
    // in one logged error and the event must still go out with its own parameters, here none.
    AnalyticsEvents::Enable();
    EXPECT_NO_THROW(AnalyticsDispatcher::LogEvent(EventsText("probe"), AnalyticsEvents::Parameters::New()));
    EXPECT_EQ(Sent("probe"), std::vector<std::string>{"{}"});
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 1);
}

TEST_F(AnalyticsBuilderTest, TheVersionNotificationAndSubscriptionPropertiesReadThePlayersState)
{
    StartProgress();
    m_Progress->get_PurchaseState()->SetProductActive(1, true);
    // The last two ids, 17 and -1, lie just beyond either end of the range. They must be skipped
    // without spoiling the bag for the valid ids before them.
    AnalyticsEvents::RefreshProperties({0, 1, 10, 16, 17, -1});
    const auto& properties = ProductAnalyticsStandIn::Get().UserProperties();
    EXPECT_EQ(properties.at(AnalyticsEvents::kSavedVersionKey), AnalyticsEvents::SavedVersionText()->ToUtf8());
    EXPECT_EQ(properties.at(AnalyticsEvents::kApplicationKey), BuildConstants::kClientVersion);
    EXPECT_EQ(properties.at(AnalyticsEvents::kNotificationsKey), GameNotifications::get_Enabled() ? "True" : "False");
    EXPECT_EQ(properties.at(AnalyticsEvents::kSubscriptionKey), "True");
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().back().find("17"), std::string::npos)
        << "ids outside 0 to 16 add nothing";
    // Refreshing the single id 16 after the product is switched off must replace the stored True,
    // which shows that the property is read anew at each refresh.
    m_Progress->get_PurchaseState()->SetProductActive(1, false);
    AnalyticsEvents::RefreshProperty(16);
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserProperties().at(AnalyticsEvents::kSubscriptionKey), "False");
    m_Progress->get_PurchaseState()->Release();
}

// The count of reward choices and the subscription reach the client as a JSON number and a JSON
// boolean; the other properties stay texts.
TEST_F(AnalyticsBuilderTest, TheChoiceCountAndTheSubscriptionGoOutAsANumberAndABoolean)
{
    StartProgress();
    // Two increments give the count 2, expected below without quotes.
    m_Progress->get_KeyedCounts()->Increment(21);
    m_Progress->get_KeyedCounts()->Increment(21);
    // The ids are out of numeric order on purpose of the comparison: 15, 16, 14 come out as
    // count21, subscription, heroes, so the bag keeps the order asked for.
    AnalyticsEvents::RefreshProperties({15, 16, 14});
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().back(),
              R"({"count21":2,"subscription":false,"heroes":"0"})");
    m_Progress->get_PurchaseState()->SetProductActive(1, true);
    AnalyticsEvents::RefreshProperty(16);
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().back(), R"({"subscription":true})");
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserProperties().at(AnalyticsEvents::kCount21Key), "2");
    m_Progress->get_PurchaseState()->Release();
}

TEST_F(AnalyticsBuilderTest, OnlyASuccessfulPurchaseTheStoreDeliveredUnaskedGivesAGrantFromTheResult)
{
    StartProgress();
    // Enabling and then disabling leaves the empty listener in place, and Subscribe then attaches
    // the handlers alone. The grant events below therefore hold the builder's parameters without
    // the snapshot.
    AnalyticsEvents::Enable();
    AnalyticsEvents::Disable();
    AnalyticsEvents::Subscribe();
    const struct
    {
        const char* label;
        PurchaseResult* result;
        bool granted;
        int32_t errors;
    } cases[] = {
        {"failed", Result(false, "gems.small", false), false, 0},
        {"the player's own buy", Result(true, "gems.small", true), false, 0},
        {"no purchase record", Result(true, nullptr, false), false, 1},
        {"restored or interrupted", Result(true, "gems.big", false), true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Reset also stops the client, so Initialise has to follow before another event can be
        // recorded.
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("events-tests");
        // Log entries pile up over the cases, so each case is judged by how many errors it added
        // and not by the total.
        const int32_t errorsBefore = ErrorsContaining(AnalyticsEvents::kNoRecordError);
        PurchaseManager::ResultReported->Invoke(c.result);
        EXPECT_EQ(Sent(AnalyticsEvents::kItemGrantedEvent).size(), c.granted ? 1u : 0u);
        EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kNoRecordError) - errorsBefore, c.errors);
    }
    // Each pass clears the recorded events, so this reads what the last case left. The granted
    // case has to stay last in the table.
    EXPECT_EQ(Only(AnalyticsEvents::kItemGrantedEvent),
              R"({"grant_id":"gems.big","source":"store","from_result":"True","stage_group":"Main","stage":"1",)"
              R"("currency0":"0","count0":"0"})");

    // Ticks are 100 nanoseconds, so this is 10 seconds after the first grant. The second grant
    // uses the same event name, and the throttle still remembers the first.
    corvane::SetClockForTests(kStart + 10 * 10000000LL);
    ProductAnalyticsStandIn::Get().Reset();
    ProductAnalyticsStandIn::Get().Initialise("events-tests");
    // The other route to a grant: the purchase flow hands over a record directly. Its second text,
    // shop, becomes the source, and from_result turns False.
    PurchaseFlow::Succeeded->Invoke(PurchaseRecord::New(EventsText("gems.small"), EventsText("shop")));
    EXPECT_EQ(Only(AnalyticsEvents::kItemGrantedEvent),
              R"({"grant_id":"gems.small","source":"shop","from_result":"False","stage_group":"Main","stage":"1",)"
              R"("currency0":"0","count0":"0"})");
    const auto& properties = ProductAnalyticsStandIn::Get().UserProperties();
    EXPECT_EQ(properties.count(AnalyticsEvents::kKeyedValueKey), 1u);
    EXPECT_EQ(properties.count(AnalyticsEvents::kTimedStateKey), 1u);
}

// The same notification serves both events and the level decides between them: level 1 gives the
// acquisition, which carries no level, and level 3 gives the upgrade with its level. The two names
// are throttled separately, so both can go at the same instant.
TEST_F(AnalyticsBuilderTest, AnItemsFirstLevelIsItsAcquisitionAndALaterOneAnUpgrade)
{
    StartProgress();
    EnableBuilders();
    UpgradeItem* item = UpgradeItem::New(2, nullptr, 1);
    ItemCollection::ItemChanged->Invoke(item);
    item->set_Level(3);
    ItemCollection::ItemChanged->Invoke(item);
    const std::string name = System::EnumServices::ToString(static_cast<UpgradeItemId>(2))->ToUtf8();
    EXPECT_EQ(Only(AnalyticsEvents::kItemAcquiredEvent), "{\"item\":\"" + name + "\"," + kFreshStandard + "}");
    EXPECT_EQ(Only(AnalyticsEvents::kItemUpgradedEvent),
              "{\"item\":\"" + name + "\",\"level\":\"3\"," + kFreshStandard + "}");
}

TEST_F(AnalyticsBuilderTest, ChallengeEventsTellHowFarThePlayerIsFromTheTargetAndTheTimeLeft)
{
    StartProgress();
    ReachStage(12, true);
    // Stepping back without touching the highest stage leaves current 9 and highest 12, hence
    // behind = 12 - 9 = 3 in the events below.
    ReachStage(9, false);
    EnableBuilders();
    Challenge* ahead = Challenge::New(EventsText("peak"));
    // The gap is counted from the current stage, not from the highest: 15 - 9 = 6. For the passed
    // target 4 - 9 = -5 is reported as 0.
    ahead->targetStage = 15;
    Challenge* passed = Challenge::New(EventsText("valley"));
    passed->targetStage = 4;
    Challenge::Started->Invoke(ahead);
    Challenge::Failed->Invoke(passed);
    EXPECT_EQ(Only(AnalyticsEvents::kChallengeStartedEvent),
              R"({"challenge":"peak","stage_gap":"6","current_stage":"9","behind":"3"})");
    EXPECT_EQ(Only(AnalyticsEvents::kChallengeExpiredEvent),
              R"({"challenge":"valley","stage_gap":"0","current_stage":"9","behind":"3"})")
        << "a target below the current stage is no gap";

    const struct
    {
        double secondsRun;
        const char* remaining;
    } timers[] = {{60.5, "1740"}, {61.5, "1738"}, {1799.5, "0"}, {4000.0, "0"}};
    for (const auto& t : timers)
    {
        SCOPED_TRACE(t.secondsRun);
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("events-tests");
        // Every pass sends the same event name at the same clock time, so the throttle has to
        // forget the previous pass or the send could be held back.
        AnalyticsEvents::throttle = nullptr;
        Challenge* done = Challenge::New(EventsText("peak"));
        done->timer = Countdown::New(0, Challenge::kMinutes, 0, 0);
        // The start is moved into the past while the clock stays at kStart. For 60.5 seconds that
        // is 605,000,000 ticks earlier.
        done->timer->set_StartTime(System::DateTime::FromTicks(kStart - static_cast<int64_t>(t.secondsRun * 10000000.0),
                                                               System::DateTime::kUtc));
        Challenge::Completed->Invoke(done);
        EXPECT_EQ(Only(AnalyticsEvents::kChallengeCompletedEvent),
                  std::string(R"({"challenge":"peak","current_stage":"9","behind":"3","remaining":")") + t.remaining +
                      "\"}");
    }
}

TEST_F(AnalyticsBuilderTest, QuestsAreReportedByTheirKindWhenAddedCompletedAndClaimed)
{
    StartProgress();
    auto* tasks = KestrumEngine::ScriptableObject::CreateInstance<TaskTable>();
    // The two rows have different kinds so that the expected DefeatBosses can come only from row
    // 1, the row the quest's Id names.
    tasks->Definitions = corvane::Array<QuestDefinition*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        (*tasks->Definitions)[i] =
            static_cast<QuestDefinition*>(corvane::NewObject(corvane::ClassOf<QuestDefinition>()));
        (*tasks->Definitions)[i]->Type =
            i == 0 ? static_cast<int32_t>(QuestId::RaiseHero) : static_cast<int32_t>(QuestId::DefeatBosses);
    }
    // The builders look the quest up in the installed game data, so the table has to be there
    // before the first notification.
    m_Installed->data->taskTable = tasks;
    EnableBuilders();
    TaskEntry* quest = TaskEntry::New();
    quest->Id = 1;
    TaskBoardModel::EntryAdded->Invoke(quest);
    TaskEntry::Completed->Invoke(quest);
    TaskEntry::Claimed->Invoke(quest, nullptr);
    const std::string expected = std::string("{\"quest_kind\":\"DefeatBosses\",") + kFreshStandard + "}";
    EXPECT_EQ(Only(AnalyticsEvents::kQuestAvailableEvent), expected);
    EXPECT_EQ(Only(AnalyticsEvents::kQuestCompletedEvent), expected);
    EXPECT_EQ(Only(AnalyticsEvents::kQuestClaimedEvent), expected);

    // Id 9 is beyond the two rows. The lookup fails inside the builder, which logs one error, and
    // the count stays at the one event sent earlier.
    quest->Id = 9;
    TaskEntry::Completed->Invoke(quest);
    EXPECT_EQ(Sent(AnalyticsEvents::kQuestCompletedEvent).size(), 1u) << "a task the table does not hold sends nothing";
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 1);
    m_Installed->data->taskTable = nullptr;
}

TEST_F(AnalyticsBuilderTest, AResetEntryIsReportedWithItsLevelAndValueAndTheActiveEntries)
{
    StartProgress();
    EnableBuilders();
    LevelledEntriesModel* model = m_Progress->get_LevelledEntries();
    model->EnsureEntries();
    LevelledEntry* entry = model->GetEntry(0);
    ASSERT_NE(entry, nullptr);
    LevelledEntryDefinition* definition = FrostSigilDefinition();
    // The value is this factor times the prices of the levels above the first: (191 + 2641) * 0.5
    // = 1416 at level 3. The first level's price of 33 is left out, so level 1 is worth 0, just
    // like level 0.
    definition->resetFactor = 0.5;
    entry->definition = definition;
    // Levels 2 and 3 cost 191 and 2641; half of their sum is the value.
    const struct
    {
        int32_t level;
        const char* value;
    } cases[] = {{3, "1416"}, {1, "0"}, {0, "0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Neither the clock nor the throttle is touched between passes, so three events of one
        // name at one instant also show that resets are not rate limited.
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("events-tests");
        // An entry counts as active from level 1 up, which is why active_entries drops to 0 only
        // in the last case.
        entry->level = c.level;
        LevelledEntriesModel::EntryReset->Invoke(entry);
        EXPECT_EQ(Only(AnalyticsEvents::kEntryResetEvent),
                  "{\"reset_level\":\"" + std::to_string(c.level) + "\",\"entry_value\":\"" + c.value +
                      "\",\"entry_kind\":\"FrostSigil\",\"active_entries\":\"" + (c.level > 0 ? "1" : "0") +
                      "\",\"count0\":\"0\"}");
    }
}

TEST_F(AnalyticsBuilderTest, ANewHighestStageIsMeasuredByTheFirstTrackerOnlyOnceItIsStarted)
{
    StartProgress();
    AnalyticsEvents::Enable();
    auto& tracker = services::MeasurementTrackerStandIn::Get();
    // The tracker is one shared object. Clearing it makes the empty list below mean that nothing
    // was sent in this test.
    tracker.Reset();
    ReachStage(4, true);
    StageProgressModel::HighestStageChanged->Invoke();
    EXPECT_TRUE(tracker.Events().empty()) << "not started";
    tracker.SetInitialised(true);
    // A new stage is needed here, because a highest stage already reported is not reported again.
    // The single event with level 5 also shows that stage 4, reached before the tracker started,
    // is not sent later.
    ReachStage(5, true);
    corvane::SetClockForTests(kStart + 10 * 10000000LL);
    StageProgressModel::HighestStageChanged->Invoke();
    ASSERT_EQ(tracker.Events().size(), 1u);
    EXPECT_EQ(tracker.Events()[0].name, AnalyticsEvents::kLevelReachedMeasure);
    EXPECT_EQ(tracker.Events()[0].level, 5);
}

TEST_F(AnalyticsBuilderTest, TheSavedProgressSummaryGoesAtOnceWithItsFourCounts)
{
    // Neither a game nor enabled builders are needed for this event. Two calls at the same clock
    // time must both go out, and the counts 0 and -1 pass through as they are.
    for (int i = 0; i < 2; ++i)
        AnalyticsEvents::LogSavedProgressSummary({3, 0, -1, 12});
    const std::vector<std::string> sent = Sent(AnalyticsEvents::kSavedProgressEvent);
    ASSERT_EQ(sent.size(), 2u) << "no rate limit";
    EXPECT_EQ(sent[0], R"({"saved_count1":"3","saved_count2":"0","saved_count3":"-1","saved_count4":"12"})");
    EXPECT_GE(EntriesContaining(AnalyticsEvents::kSavedProgressLine), 2);
}
}

namespace analytics_events_tests
{
TEST_F(AnalyticsBuilderTest, AHeroOfTheRosterIsReportedWithItsRowAndTheFlag)
{
    StartProgress();
    EnableBuilders();
    m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
    // Hero row 0 lists the upgrade rows 1 and 2, which get the keys 41 and 42 below, so the key in
    // the event tells which one was picked.
    m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {1, 2});
    (*m_Installed->bonusTable->rows)[1]->key = 41;
    (*m_Installed->bonusTable->rows)[2]->key = 42;
    HeroState* hero = HeroState::New(kestrum::test::NewHeroDefinition("Aldric"), 12);
    // The hero_level parameter carries the row's key and not the level. Level 12 has passed 10 but
    // not 25, so one milestone is done and index 1 of the list {1, 2} names row 2.
    HeroState::TierCompleted->Invoke(hero, true);
    // Level 12 is past the first milestone (10): the second upgrade row of the hero's list (key 42).
    EXPECT_EQ(Only(AnalyticsEvents::kHeroChangedEvent),
              std::string(R"({"hero":"Aldric","hero_level":"42","hero_flag":"True",)") + kFreshStandard + "}");
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserProperties().count(AnalyticsEvents::kHeroCountKey), 1u);
    // This hero has no definition to take a name or row from. The builder's failure is caught and
    // logged, so Invoke returns normally.
    HeroState::TierCompleted->Invoke(HeroState::New(1), false);
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 1) << "a hero without a definition loses its event";
}
}
