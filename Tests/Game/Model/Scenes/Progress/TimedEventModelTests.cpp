/*
 * Checks how the current timed event is chosen, stored and answered for by handlers, and how the
 * named counters and the content lookup behave beside it. A table of three adjoining events is
 * laid out in days from a fixed origin, and SetNow moves the device's clock and, if wanted, the
 * backend's. Choosing an event depends on the backend's time, while a reference works out its
 * running state and remaining time from the device's clock. What was saved is checked by loading a
 * second model from the same store.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/NamedCounterModel.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace timed_event_model_tests
{
corvane::String* EventText(const char* text)
{
    return corvane::String::New(text);
}

// Answers for the coin-boost kind with content of a chosen kind, available as told.
class BoostEventHandler : public TimedEventHandler
{
    CORVANE_CLASS(BoostEventHandler, TimedEventHandler)

public:
    // Both fields are written after NewObject, so a test picks the content kind and the
    // availability independently of each other.
    static BoostEventHandler* New(int32_t contentKind, bool available)
    {
        auto* handler = static_cast<BoostEventHandler*>(corvane::NewObject(corvane::ClassOf<BoostEventHandler>()));
        handler->contentKind = contentKind;
        handler->available = available;
        return handler;
    }
    // The kind under which the model files this handler; two of these in one model are therefore
    // duplicates.
    int32_t get_EventType() override { return static_cast<int32_t>(TimedEventType::CoinBoost); }
    // Builds new content at each call and ignores the reference, so the multiplier 2.5 marks
    // content that came from this handler.
    corvane::Object* CreateContent(TimedEventRef*) override { return TimedEventContent::New(contentKind, 2.5); }
    bool IsAvailable(PlayerProgress*) override { return available; }

    int32_t contentKind = 0;
    bool available = true;
};

// One day in ticks of 100 nanoseconds: 24 * 3600 * 10,000,000.
constexpr int64_t kEventDay = 864000000000;

// Also the base of the counter tests below, whose last test needs the same events and clocks.
class TimedEventModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The earliest event time is static; it is kept here and put back in TearDown, so other
        // tests see the value they expect.
        m_SavedEarliest = TimedEventModel::earliestEventTime;
        m_Origin = System::DateTime::Create(2030, 1, 1).get_Ticks();
        // Needs m_Origin, which Day adds to. At day 0 it raises none of the times used below,
        // except where a test moves it.
        TimedEventModel::earliestEventTime = Day(0);
        // Each test begins without a known backend time, whatever ran before.
        ServerClock::Reset();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        // Three events, one after the other, ending on days 1, 3 and 5; the last is a coin boost.
        auto* table = static_cast<TimedEventTable*>(corvane::NewObject(corvane::ClassOf<TimedEventTable>()));
        table->rows = corvane::Array<TimedEventRow*>::New(3);
        // Neighbours share a bound: day 3 is both the end of the second event and the start of the
        // third.
        const int64_t bounds[][2] = {{0, 1}, {1, 3}, {3, 5}};
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* row = static_cast<TimedEventRow*>(corvane::NewObject(corvane::ClassOf<TimedEventRow>()));
            row->id = i;
            row->startDate = Day(bounds[i][0]).get_Ticks();
            row->endDate = Day(bounds[i][1]).get_Ticks();
            // Rows 0 and 1 are of kind 0, the standard event, which leaves the boost handler just
            // the last row to answer for.
            row->eventType = i == 2 ? static_cast<int32_t>(TimedEventType::CoinBoost) : 0;
            (*table->rows)[static_cast<size_t>(i)] = row;
        }
        m_GameData->data->timedEventTable = table;
    }
    void TearDown() override
    {
        ServerClock::Reset();
        corvane::ClearClockForTests();
        TimedEventModel::earliestEventTime = m_SavedEarliest;
        m_GameData.reset();
        GameFixture::TearDown();
    }

    // Takes fractions as well: 3.5 is noon on the fourth day from the origin.
    System::DateTime Day(double days)
    {
        return System::DateTime::FromTicks(m_Origin + static_cast<int64_t>(days * kEventDay));
    }
    // The device's clock at the day; with known set, the backend's time is learnt there too.
    void SetNow(double days, bool known)
    {
        corvane::SetClockForTests(Day(days).get_Ticks());
        // The reset matters in tests that call this repeatedly, since a backend time learnt
        // earlier would otherwise still count as known.
        if (known)
            ServerClock::SetServerTime(Day(days));
        else
            ServerClock::Reset();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    System::DateTime m_SavedEarliest{};
    int64_t m_Origin = 0;
};

// Two conditions must meet before the selection moves: the backend's time is known, and the held
// event is over or absent. Even then it moves only if the table has an event for that time, so on
// day 6 the event already held stays. At day 3, which two windows share, the earlier row wins.
TEST_F(TimedEventModelTest, TheCurrentEventChangesOnlyOnceItIsOverAndTheBackendTimeIsKnown)
{
    const struct
    {
        const char* name;
        std::optional<int32_t> held; // the event selected before, none for an empty reference
        double now;
        bool known;
        std::optional<int32_t> expected; // none: no definition
    } cases[] = {
        {"no backend time keeps the empty reference", std::nullopt, 2.0, false, std::nullopt},
        {"no backend time keeps an over event", 0, 2.0, false, 0},
        {"day 2 selects the second event", std::nullopt, 2.0, true, 1},
        {"an over event gives way on day 2", 0, 2.0, true, 1},
        {"a running event stays", 1, 2.0, true, 1},
        {"day 4 selects the third event", 1, 4.0, true, 2},
        {"day 6 finds nothing and the over event stays", 2, 6.0, true, 2},
        {"day 6 from nothing finds nothing", std::nullopt, 6.0, true, std::nullopt},
        {"the end itself still belongs to the event", std::nullopt, 3.0, true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetNow(c.now, c.known);
        // A new model for each case, so no selection is carried over from the one before.
        TimedEventModel* model = TimedEventModel::New(m_ProgressStore, true);
        // Set directly, without the schedule, so that a case can hold an event that is already
        // over.
        if (c.held.has_value())
            model->current = TimedEventRef::New(*c.held);
        TimedEventRef* current = model->GetCurrentEvent();
        // Having no event means an empty reference, not a null one, so callers can ask it for its
        // definition.
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->get_HasDefinition(), c.expected.has_value());
        if (c.expected.has_value())
        {
            EXPECT_EQ(current->get_Index(), *c.expected);
            // The reference hands out the row of the installed table itself and not a copy.
            EXPECT_EQ(current->get_Definition(), (*m_GameData->data->timedEventTable->rows)[*c.expected]);
        }
    }
}

TEST_F(TimedEventModelTest, ABackendTimeBeforeTheEarliestEventTimeIsRaisedToIt)
{
    // The backend says day 0.5, but the choice is made for the later of the two times, day 4,
    // which lies in the window from 3 to 5.
    TimedEventModel::earliestEventTime = Day(4.0);
    SetNow(0.5, true);
    TimedEventModel* model = TimedEventModel::New(m_ProgressStore, true);
    EXPECT_EQ(model->GetCurrentEvent()->get_Index(), 2) << "day 4 counts, not day 0.5";
    EXPECT_FALSE(model->GetCurrentEvent()->get_IsRunning()) << "the device's day 0.5 is before its start";
    // From the device's day 0.5 to the start on day 3 there are 2.5 days to wait.
    EXPECT_GT(model->GetCurrentEvent()->get_TimeToStart().get_Ticks(), 0);
    // Before the start the time left is zero, not the span to the end.
    EXPECT_EQ(model->GetCurrentEvent()->get_TimeLeft().get_Ticks(), 0);
}

TEST_F(TimedEventModelTest, TheEventRunsInsideItsWindowWithItsTimeLeft)
{
    SetNow(2.0, true);
    TimedEventModel* model = TimedEventModel::New(m_ProgressStore, true);
    TimedEventRef* current = model->GetCurrentEvent();
    EXPECT_TRUE(current->get_IsRunning());
    EXPECT_FALSE(current->get_IsOver());
    // The window ends on day 3 and it is day 2, so exactly one day is left.
    EXPECT_EQ(current->get_TimeLeft().get_Ticks(), kEventDay);
    EXPECT_EQ(current->get_TimeToStart().get_Ticks(), 0);
    // The same reference is read again without asking the model. Its answers follow the clock at
    // each reading, and half a day past the end the time left is zero instead of negative.
    SetNow(3.5, true);
    EXPECT_FALSE(current->get_IsRunning());
    EXPECT_TRUE(current->get_IsOver());
    EXPECT_EQ(current->get_TimeLeft().get_Ticks(), 0);
    // An empty reference neither runs nor has time; it counts as over.
    TimedEventRef* empty = TimedEventRef::New();
    EXPECT_FALSE(empty->get_IsRunning());
    EXPECT_TRUE(empty->get_IsOver());
    EXPECT_EQ(empty->get_TimeLeft().get_Ticks(), 0);
}

TEST_F(TimedEventModelTest, TheEventIsStoredByNameAndFoundAgainByIt)
{
    SetNow(2.0, true);
    TimedEventModel* model = TimedEventModel::New(m_ProgressStore, true);
    // This call also makes the selection; a model that was never asked would write an empty one.
    ASSERT_EQ(model->GetCurrentEvent()->get_Index(), 1);
    model->Write();
    TimedEventModel* reloaded = TimedEventModel::New(m_ProgressStore, true);
    reloaded->Load();
    // Reads the field and not GetCurrentEvent, because the schedule could select the same event
    // and hide a failed load.
    EXPECT_EQ(reloaded->current->get_Index(), 1);
    EXPECT_EQ(System::EnumServices::ToString<TimedEventId>(TimedEventId::FrostNights)->ToUtf8(),
              reloaded->current->get_Name()->ToUtf8());
    EXPECT_TRUE(reloaded->current->get_IsRunning());

    // A stored index that disagrees with the name: the name decides.
    TimedEventRef* stale = TimedEventRef::New(0);
    // The index says 0 while this name belongs to row 2.
    stale->name = EventText("SunTrial");
    // Put into the store directly, since Write would save the model's own selection.
    m_ProgressStore->Set<TimedEventRef*>(EventText(TimedEventModel::storeKey), stale);
    reloaded->Load();
    EXPECT_EQ(reloaded->current->get_Index(), 2);

    // A name that is no member leaves nothing selected, with a warning.
    stale->name = EventText("GoneEvent");
    m_ProgressStore->Set<TimedEventRef*>(EventText(TimedEventModel::storeKey), stale);
    reloaded->Load();
    // The index falls back to 0, which is also the first event's index, so only the definition
    // tells an empty selection from a real one.
    EXPECT_FALSE(reloaded->current->get_HasDefinition());
    EXPECT_EQ(reloaded->current->get_Index(), 0);
    EXPECT_EQ(EntriesContaining("GoneEvent"), 1);

    // Deleting empties the selection in memory and in the store; the second model shows the
    // latter.
    reloaded->Delete();
    EXPECT_FALSE(reloaded->current->get_HasDefinition());
    TimedEventModel* afterDelete = TimedEventModel::New(m_ProgressStore, true);
    afterDelete->Load();
    EXPECT_FALSE(afterDelete->current->get_HasDefinition());
}

TEST_F(TimedEventModelTest, ANewPlayersEmptySelectionIsStoredAndReadBackWithoutAWarning)
{
    // Without a backend time nothing can be selected, so Write stores the empty reference.
    SetNow(2.0, false);
    TimedEventModel* model = TimedEventModel::New(m_ProgressStore, true);
    model->Write();
    TimedEventModel* reloaded = TimedEventModel::New(m_ProgressStore, true);
    reloaded->Load();
    EXPECT_FALSE(reloaded->current->get_HasDefinition());
    // An empty stored name is the normal state of a new player and must not be logged like an
    // unknown one.
    EXPECT_EQ(EntriesContaining(TimedEventRef::kBadNameBefore), 0);
    // Once the backend's time is known the schedule still chooses.
    SetNow(2.0, true);
    // Loading an empty selection doesn't block the schedule: day 2 gives the second event.
    EXPECT_EQ(reloaded->GetCurrentEvent()->get_Index(), 1);
}

TEST_F(TimedEventModelTest, ADuplicateHandlerKindWarnsAndKeepsTheFirst)
{
    // Day 4 lies in the coin boost's window, so the registered handler is the one asked.
    SetNow(4.0, true);
    TimedEventModel* model = TimedEventModel::New(m_ProgressStore, true);
    BoostEventHandler* first = BoostEventHandler::New(0, true);
    model->Register(first);
    // Differs from the first in both content kind and availability, so the answers below tell
    // which of the two was kept.
    model->Register(BoostEventHandler::New(7, false));
    // A null handler is passed over and adds no second warning.
    model->Register(nullptr);
    EXPECT_EQ(EntriesContaining("CoinBoost"), 1);
    EXPECT_EQ(model->GetHandlerForCurrent(true), first);
    EXPECT_TRUE(model->IsCurrentAvailable());
    // An available event is the very reference the model holds, not a new one.
    EXPECT_EQ(model->GetAvailableEvent(), model->current);
    auto* content = dynamic_cast<TimedEventContent*>(model->GetCurrentContent());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->kind, 0);
}

TEST_F(TimedEventModelTest, AnIndexOutsideTheTableWarnsAndSelectsNothing)
{
    SetNow(2.0, true);
    // The table ends at index 2. The reference is still created, without a definition, and the log
    // gets one entry.
    TimedEventRef* event = TimedEventRef::New(7);
    EXPECT_FALSE(event->get_HasDefinition());
    EXPECT_EQ(EntriesContaining("No timed event "), 1);
    TimedEventModel* model = TimedEventModel::New(m_ProgressStore, true);
    // Neither an event without a definition nor a null one has a handler, not even a default one.
    EXPECT_EQ(model->FindHandler(event, false), nullptr);
    EXPECT_EQ(model->FindHandler(nullptr, false), nullptr);
}

TEST_F(TimedEventModelTest, HandlersAnswerOnlyForRunningEventsOfTheirKind)
{
    SetNow(2.0, true);
    TimedEventModel* model = TimedEventModel::New(m_ProgressStore, true);
    // This handler refuses, so an available event on day 2 can only be the answer of another
    // handler.
    model->Register(BoostEventHandler::New(0, false));
    // Day 2: the standard event runs; its default handler gives no content and is available.
    EXPECT_NE(model->GetHandlerForCurrent(true), nullptr);
    EXPECT_EQ(model->GetCurrentContent(), nullptr);
    EXPECT_TRUE(model->IsCurrentAvailable());
    // Day 4: the boost event runs but its handler says it is not available.
    SetNow(4.0, true);
    // Content is given even when the handler refuses; availability has to be asked separately.
    EXPECT_NE(model->GetCurrentContent(), nullptr);
    EXPECT_FALSE(model->IsCurrentAvailable());
    EXPECT_EQ(model->GetAvailableEvent(), nullptr);
    // Day 6: over; no running handler, nothing available.
    SetNow(6.0, true);
    // The argument asks for a running event. On day 6 the last event is still selected but over,
    // so true finds no handler and false finds one.
    EXPECT_EQ(model->GetHandlerForCurrent(true), nullptr);
    EXPECT_NE(model->GetHandlerForCurrent(false), nullptr);
    EXPECT_EQ(model->GetCurrentContent(), nullptr);
    // A handler asked about an event of another kind gives nothing.
    EXPECT_EQ(BoostEventHandler::New(0, true)->GetContent(TimedEventRef::New(0)), nullptr);
}

class NamedCounterModelTest : public TimedEventModelTest
{
protected:
    // Reads the counters through a new model, so a test sees what reached the store and not what
    // the first model holds in memory.
    NamedCounterModel* Reloaded()
    {
        NamedCounterModel* other = NamedCounterModel::New(m_ProgressStore, true);
        other->Load();
        return other;
    }
};

TEST_F(NamedCounterModelTest, CountersStartAtZeroAndAreStoredUnbounded)
{
    NamedCounterModel* model = NamedCounterModel::New(m_ProgressStore, true);
    EXPECT_EQ(model->GetCount(EventText("drops.7")), 0);
    // A counter that was never set counts as 0 and may go below it. The change is stored at once;
    // no Write is called before the reload.
    model->Decrement(EventText("drops.7"));
    EXPECT_EQ(model->GetCount(EventText("drops.7")), -1);
    EXPECT_EQ(Reloaded()->GetCount(EventText("drops.7")), -1);

    model->Increment(EventText("drops.8"));
    model->Increment(EventText("drops.8"));
    EXPECT_EQ(Reloaded()->GetCount(EventText("drops.8")), 2);
    // Writes a zero instead of removing the key, which is why the counter is still listed after a
    // reload.
    model->ResetCount(EventText("drops.8"));
    NamedCounterModel* reloaded = Reloaded();
    EXPECT_EQ(reloaded->GetCount(EventText("drops.8")), 0);
    EXPECT_TRUE(reloaded->counters->ContainsKey(EventText("drops.8"))) << "a reset count stays stored";

    // The largest 32-bit value; the next step wraps to the smallest. That one is written as
    // -2147483647 - 1 because 2147483648 doesn't fit an int before the minus sign applies.
    EXPECT_EQ(model->SetCount(EventText("big"), 2147483647), 2147483647);
    model->Increment(EventText("big"));
    EXPECT_EQ(model->GetCount(EventText("big")), -2147483647 - 1) << "the count wraps as the game's integers do";
}

TEST_F(NamedCounterModelTest, ANewRunStartsOnlyTheRunCounterAgain)
{
    NamedCounterModel* model = NamedCounterModel::New(m_ProgressStore, true);
    corvane::String* run = NamedCounterModel::KeyOf(NamedCounter::RunAttempts);
    corvane::String* missed = NamedCounterModel::KeyOf(NamedCounter::MissedDrops);
    model->SetCount(run, 4);
    model->SetCount(missed, 3);
    model->SetCount(EventText("drops.2"), 9);
    // Of the three counters only the run's attempts go back to 0; the missed drops keep their 3
    // and the free key its 9.
    model->Reset();
    EXPECT_EQ(model->GetCount(run), 0);
    EXPECT_EQ(model->GetCount(missed), 3);
    EXPECT_EQ(model->GetCount(EventText("drops.2")), 9);
    model->Write();
    EXPECT_EQ(Reloaded()->GetCount(run), 0);
    // Unlike Reset this clears the stored counters too, so the missed drops read 0 after a reload.
    model->Delete();
    EXPECT_EQ(Reloaded()->GetCount(missed), 0);
}

TEST_F(NamedCounterModelTest, ContentOfAKindComesOnlyFromTheRunningEvent)
{
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
    ContentLookupModel* lookup = progress->get_ContentLookup();
    ASSERT_NE(lookup, nullptr);
    // Registered with the progress's own events, which is where the lookup finds the running event
    // and its handler.
    progress->get_TimedEvents()->Register(BoostEventHandler::New(0, true));
    // Day 2 belongs to a standard event, so the boost handler isn't asked although it is
    // registered and available.
    SetNow(2.0, true);
    EXPECT_EQ(lookup->GetContentOfKind(0), nullptr) << "the standard event gives no content";
    SetNow(4.0, true);
    auto* content = dynamic_cast<TimedEventContent*>(lookup->GetContentOfKind(0));
    ASSERT_NE(content, nullptr);
    EXPECT_DOUBLE_EQ(content->multiplier, 2.5);
    // The event runs and has content, but of kind 0, and the lookup gives it only to a caller
    // asking for that kind.
    EXPECT_EQ(lookup->GetContentOfKind(1), nullptr) << "content of another kind";
    SetNow(6.0, true);
    EXPECT_EQ(lookup->GetContentOfKind(0), nullptr) << "no running event";
    // Made without a player progress, so it has no events to ask and gives null even on day 4,
    // when the boost runs.
    ContentLookupModel* detached = ContentLookupModel::New(m_ProgressStore, true);
    SetNow(4.0, true);
    EXPECT_EQ(detached->GetContentOfKind(0), nullptr);
}
}

// No methods are listed, since the tests call this handler through its virtual functions and never
// look one up by name.
CORVANE_DEFINE_CLASS(timed_event_model_tests::BoostEventHandler, GameAssembly, "Tests", "BoostEventHandler",
                     corvane::kClassPublic)
