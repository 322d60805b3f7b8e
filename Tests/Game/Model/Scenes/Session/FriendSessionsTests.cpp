/*
 * Drives the friends service through login, refresh, queued requests and logout, with a scripted
 * reader in place of the batched backend read. The reader holds each completion until the test
 * answers it, so a test can look at the state while a read is outstanding. A login normally sends
 * the refresh and then the purchase read, and since answers go to the oldest read first, many
 * tests settle those two before their own request. The reader, events, friend groups and clock are
 * static state that SetUp prepares and TearDown clears.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/Backend/SyncedStoreReads.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/FriendDataRequest.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Scenes/Session/ZoneTimesRequest.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The friends' sessions: which friends exist, when their data is read again, how queued requests
// run one at a time, and what an answer that cannot be used leaves behind.

namespace friend_sessions_tests
{
corvane::String* Str(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// The batched read as the backend would answer it: each read is noted and waits until the test
// answers it, the oldest first.
class ScriptedStoreReader : public SyncedStoreReader
{
    CORVANE_CLASS(ScriptedStoreReader, SyncedStoreReader)

public:
    using Completions = System::Collections::Generic::List<SyncedStoresRead*>;
    using FieldLists = System::Collections::Generic::List<Texts*>;

    // The lists start as null and are made here, so a reader has to come from New before Read can
    // note anything.
    static ScriptedStoreReader* New()
    {
        auto* reader = static_cast<ScriptedStoreReader*>(corvane::NewObject(corvane::ClassOf<ScriptedStoreReader>()));
        reader->pending = Completions::New();
        reader->stores = Texts::New();
        reader->fields = FieldLists::New();
        return reader;
    }
    void Read(corvane::String* playerAccountId, corvane::String* storeName, Texts* asked, Texts* accountIds,
              int32_t batchSize, SyncedStoresRead* completion) override
    {
        // Nothing is completed here, so the caller's request stays outstanding until Answer. The
        // stores and fields lists keep an entry for each read, while the last* fields hold the
        // newest one's values.
        ++reads;
        lastPlayer = playerAccountId;
        stores->Add(storeName);
        fields->Add(asked);
        lastIds = accountIds;
        lastBatchSize = batchSize;
        pending->Add(completion);
    }
    bool HasPending() { return pending->get_Count() > 0; }
    // Counts from 0 over all reads since the reader was made, answered ones included, because the
    // list never shrinks.
    std::string StoreOfRead(int32_t read) { return stores->get_Item(read)->ToUtf8(); }
    // Answers the oldest outstanding read with one record per (id, data) and one status per code.
    void Answer(std::initializer_list<std::pair<const char*, std::string>> records,
                std::initializer_list<int32_t> codes)
    {
        // A failed check leaves this function only; the calling test runs on.
        ASSERT_TRUE(HasPending());
        auto* answered = SyncedStoresRead::Records::New();
        for (const auto& [id, data] : records)
            answered->Add(SyncedStoreRecord::New(Str(id), Str(data)));
        auto* statuses = SyncedStoresRead::Statuses::New();
        for (int32_t code : codes)
            statuses->Add(BackendResponse::New(Str("http://backend.test/stores"), code, Str("{}"), nullptr));
        SyncedStoresRead* completion = pending->get_Item(0);
        // The completion may start the next queued request, which calls Read and appends to this
        // list. Taking the entry out first keeps index 0 the oldest unanswered read meanwhile.
        pending->RemoveAt(0);
        completion->Invoke(answered, statuses);
    }
    // Every outstanding read answered with success and nothing read.
    void AnswerAllEmpty()
    {
        // Checked again after each answer, because an answer can let the next queued request send
        // its own read.
        while (HasPending())
            Answer({}, {200});
    }

    // The newest read has the index reads - 1 in stores and fields.
    int32_t reads = 0;
    corvane::String* lastPlayer = nullptr;
    Texts* stores = nullptr;
    FieldLists* fields = nullptr;
    Texts* lastIds = nullptr;
    int32_t lastBatchSize = 0;
    Completions* pending = nullptr;
};

// Counts the refreshes the service announces.
class RefreshCounter : public corvane::Object
{
    CORVANE_CLASS(RefreshCounter, corvane::Object)

public:
    static RefreshCounter* New()
    {
        return static_cast<RefreshCounter*>(corvane::NewObject(corvane::ClassOf<RefreshCounter>()));
    }
    void OnRefreshed() { ++refreshed; }
    // Counts failed requests too, since the service raises the event for them as well.
    void OnZoneCompleted(ZoneTimesRequest* request)
    {
        lastCompleted = request;
        ++completed;
    }

    int32_t refreshed = 0;
    int32_t completed = 0;
    ZoneTimesRequest* lastCompleted = nullptr;
};
}

// The listed fields are those that hold runtime objects; the plain counters are left out. The
// counter's two methods are registered under the names SetUp looks up.
CORVANE_DEFINE_CLASS(friend_sessions_tests::ScriptedStoreReader, GameAssembly, "Tests", "ScriptedStoreReader",
                     corvane::kClassPublic, CORVANE_FIELD(lastPlayer, corvane::kFieldPublic),
                     CORVANE_FIELD(stores, corvane::kFieldPublic), CORVANE_FIELD(fields, corvane::kFieldPublic),
                     CORVANE_FIELD(lastIds, corvane::kFieldPublic), CORVANE_FIELD(pending, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(friend_sessions_tests::RefreshCounter, GameAssembly, "Tests", "FriendRefreshCounter",
                     corvane::kClassPublic, CORVANE_FIELD(lastCompleted, corvane::kFieldPublic),
                     CORVANE_METHOD(OnRefreshed), CORVANE_METHOD(OnZoneCompleted))

namespace friend_sessions_tests
{
using System::DateTime;

// Two friends ("f-1" Ada, "f-2" Bo) in the backend session's friend list, the player signed in as
// "acc-1", the clock at a fixed instant and the batched read scripted.
class FriendSessionsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // With the clock standing still, ages come out exact; time moves on through
        // AdvanceSeconds.
        corvane::SetClockForTests(m_Now.get_Ticks());
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(80);
        AccountRecord::get_Instance()->accountId = Str("acc-1");
        // Drops the groups an earlier test may have left, so that the two friends below are the
        // whole list.
        BackendSessionState::groups = nullptr;
        PlayerListGroup* group = PlayerListGroup::New(FriendSessions::kFriendListKind);
        group->Entries->Add(Entry("f-1", "Ada"));
        group->Entries->Add(Entry("f-2", "Bo"));
        BackendSessionState::StoreGroup(group);
        m_Reader = ScriptedStoreReader::New();
        // Has to be in place before a login, which reads at once.
        SyncedStoreReader::set_Installed(m_Reader);
        m_Counter = RefreshCounter::New();
        // Bound to the counter object, unlike a static handler, so the counts start at 0 with each
        // new counter.
        FriendSessions::Refreshed = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), m_Counter,
                                           *corvane::ClassOf<RefreshCounter>().FindMethod("OnRefreshed", 0)));
        ZoneTimesRequest::Completed = static_cast<ZoneTimesRequestHandler*>(
            System::MulticastDelegate::New(corvane::ClassOf<ZoneTimesRequestHandler>(), m_Counter,
                                           *corvane::ClassOf<RefreshCounter>().FindMethod("OnZoneCompleted", 1)));
        // The first name is the primary store, read for stages and purchases; the second holds the
        // zone times. No session exists until a login.
        m_Friends = FriendSessions::New(Str("progress"), Str("zones"));
    }
    void TearDown() override
    {
        // The service lets go of its events before the state it works with is taken away.
        m_Friends->Unsubscribe();
        SyncedStoreReader::set_Installed(nullptr);
        FriendSessions::Refreshed = nullptr;
        FriendSessions::RefreshStarted = nullptr;
        ZoneTimesRequest::Completed = nullptr;
        ZoneTimesRequest::Began = nullptr;
        FriendDataRequest::Completed = nullptr;
        SessionBase::Changed = nullptr;
        BackendSessionState::groups = nullptr;
        corvane::ClearClockForTests();
        // Released by hand because the member would otherwise live until the fixture object is
        // destroyed, after the base class has torn down.
        m_GameData.reset();
        GameFixture::TearDown();
    }
    static PlayerListEntry* Entry(const char* id, const char* name)
    {
        PlayerListEntry* entry = PlayerListEntry::New();
        entry->Kind = FriendSessions::kFriendListKind;
        entry->PlayerId = Str(id);
        entry->DisplayName = Str(name);
        return entry;
    }
    void AdvanceSeconds(double seconds)
    {
        // The member and the installed clock move together, so tests can compare times with m_Now.
        m_Now = m_Now.AddSeconds(seconds);
        corvane::SetClockForTests(m_Now.get_Ticks());
    }
    // Logs in: the service syncs at once, which reads the friends and queues their purchase state.
    void LogIn() { m_Friends->OnSocialLoginDone(true); }
    // The saved data of a player whose highest stage is the given one, as the store writes it.
    static std::string StageData(int32_t highest)
    {
        // A store of its own over a plain dictionary: the real model writes its own format, and
        // none of it reaches the fixture's stores.
        auto* entries = DictionaryBackend::New(DictionaryBackend::Entries::New());
        StageProgressModel* stage = StageProgressModel::New(KeyValueStore::New(entries), true);
        stage->highestStage = highest;
        stage->currentStage = highest;
        stage->Write();
        return DictListJson::Serialize(entries->get_Entries())->ToUtf8();
    }
    // The saved zone record of zone 1 with the highest mark given.
    static std::string ZoneData(int32_t highest)
    {
        auto* entries = DictionaryBackend::New(DictionaryBackend::Entries::New());
        ZoneBestTimes* times = ZoneBestTimes::New(KeyValueStore::New(entries), true);
        ZoneTimeRecord* record = ZoneTimeRecord::New();
        record->bestTime = 12.0f;
        record->highest = highest;
        // Setting the record puts it straight into the dictionary, so this needs no separate write
        // before the text is made.
        times->records->Set(ZoneId::Woods, record);
        return DictListJson::Serialize(entries->get_Entries())->ToUtf8();
    }
    // The saved timed purchase of a player, running until the time given.
    static std::string PurchaseData(DateTime until)
    {
        auto* entries = DictionaryBackend::New(DictionaryBackend::Entries::New());
        // The key comes from the same KeyOf call that names the field the service asks for, so the
        // two cannot drift apart.
        KeyValueStore::New(entries)->Set<DateTime>(PurchaseStateModel::KeyOf(SessionBase::kTimedPurchaseId), until);
        return DictListJson::Serialize(entries->get_Entries())->ToUtf8();
    }
    RemotePlayerSession* FriendNamed(const char* id)
    {
        // Null for an id without a session, and also for a session that is not a remote player's.
        return dynamic_cast<RemotePlayerSession*>(m_Friends->FindSession(Str(id)));
    }
    // Completes the kind-A read the login queued after the refresh.
    void AnswerPurchaseRead() { m_Reader->Answer({}, {200}); }

    DateTime m_Now = DateTime::Create(2026, 3, 1, 12, 0, 0, 0, DateTime::kUtc);
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    ScriptedStoreReader* m_Reader = nullptr;
    RefreshCounter* m_Counter = nullptr;
    FriendSessions* m_Friends = nullptr;
};

TEST_F(FriendSessionsTest, TheLoginMakesOneSessionPerFriendAndReadsTheirStages)
{
    LogIn();
    ASSERT_EQ(m_Friends->get_SessionList()->get_Count(), 2);
    EXPECT_EQ(FriendNamed("f-1")->GetDisplayName()->ToUtf8(), "Ada");
    EXPECT_FALSE(FriendNamed("f-1")->get_IsLocalPlayer());
    // The refresh and the friends' purchase state go out together, both from the primary store.
    ASSERT_EQ(m_Reader->reads, 2);
    EXPECT_EQ(m_Reader->lastPlayer->ToUtf8(), "acc-1");
    EXPECT_EQ(m_Reader->StoreOfRead(0), "progress");
    EXPECT_EQ(m_Reader->StoreOfRead(1), "progress");
    // The refresh asks for the stage progress, which is what the highest stages below are read
    // from.
    EXPECT_EQ(m_Reader->fields->get_Item(0)->get_Item(0)->ToUtf8(), StageProgressModel::storeKey);
    EXPECT_EQ(m_Reader->lastBatchSize, 5);
    ASSERT_EQ(m_Reader->lastIds->get_Count(), 2);
    EXPECT_EQ(m_Reader->lastIds->get_Item(1)->ToUtf8(), "f-2");
    EXPECT_TRUE(m_Friends->get_IsRefreshing());

    // Goes to the refresh, the older of the two reads; the purchase read stays outstanding, which
    // is why its request still runs below.
    m_Reader->Answer({{"f-1", StageData(40)}, {"f-2", StageData(7)}}, {200, 200});
    EXPECT_FALSE(m_Friends->get_IsRefreshing());
    EXPECT_EQ(FriendNamed("f-1")->GetHighestStage(), 40);
    EXPECT_EQ(FriendNamed("f-2")->GetHighestStage(), 7);
    EXPECT_EQ(m_Counter->refreshed, 1);
    // The sync is stamped with the installed clock, so it matches m_Now to the tick.
    EXPECT_EQ(m_Friends->get_LastSyncAt().get_Ticks(), m_Now.get_Ticks());
    FriendDataRequest* purchase = m_Friends->FindKindA(FriendSessions::kPurchaseValue);
    ASSERT_NE(purchase, nullptr);
    EXPECT_TRUE(purchase->get_IsRunning());
    AnswerPurchaseRead();
    EXPECT_TRUE(purchase->get_IsDone());
}

TEST_F(FriendSessionsTest, AnUnforcedSyncWaitsFiveMinutesAfterTheLastRefresh)
{
    LogIn();
    // Completes the login's refresh at 0 s, the moment the waiting time below is counted from.
    m_Reader->AnswerAllEmpty();

    // Seconds moved on, whether the sync is forced, whether it reads; the last refresh completed
    // at 0 s, then at 299 s.
    struct Step
    {
        double advance;
        bool force;
        bool reads;
    };
    // 10 s and 10 + 289 = 299 s are too early. The forced sync at 299 s starts the wait anew, so
    // 299 s more is again too early, and one further second makes the full 300, which is enough.
    const Step steps[] = {
        {10.0, false, false}, {289.0, false, false}, {0.0, true, true}, {299.0, false, false}, {1.0, false, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.advance);
        AdvanceSeconds(step.advance);
        const int32_t before = m_Reader->reads;
        m_Friends->SyncSessions(step.force);
        EXPECT_EQ(m_Reader->reads > before, step.reads);
        // A refresh left outstanding would make the next sync do nothing, whatever its time.
        m_Reader->AnswerAllEmpty();
    }
}

TEST_F(FriendSessionsTest, ASecondRefreshWhileOneIsOutstandingDoesNothing)
{
    LogIn();
    // Taken while the login's own refresh is still unanswered, so both calls below meet a refresh
    // in progress.
    const int32_t reads = m_Reader->reads;
    m_Friends->Refresh();
    m_Friends->Refresh();
    EXPECT_EQ(m_Reader->reads, reads);
    m_Reader->AnswerAllEmpty();
    EXPECT_EQ(m_Counter->refreshed, 1);
}

TEST_F(FriendSessionsTest, AFailedStatusLeavesTheFriendsAsTheyWereAndStillCompletesTheRefresh)
{
    LogIn();
    m_Reader->Answer({{"f-1", StageData(40)}}, {200});
    AnswerPurchaseRead();
    // More than the five minutes, so the unforced sync really reads again.
    AdvanceSeconds(400.0);
    m_Friends->SyncSessions(false);
    // One failed status spoils the whole answer: 55 is dropped although the other status is 200,
    // and 40 stays.
    m_Reader->Answer({{"f-1", StageData(55)}}, {200, 500});
    EXPECT_EQ(FriendNamed("f-1")->GetHighestStage(), 40);
    EXPECT_EQ(m_Counter->refreshed, 2);
    EXPECT_TRUE(m_Friends->get_HasSynced());
    // The last successful read stays the one that counts: the next sync is due at once.
    EXPECT_TRUE(m_Friends->IsSyncDue());
}

TEST_F(FriendSessionsTest, UnreadableFriendDataIsIgnoredAndAnUnknownAccountOnlyWarns)
{
    LogIn();
    // The first text is no JSON at all, the second is valid JSON of the wrong shape, and the third
    // is good data for an account without a session. That last one gets a warning of its own and
    // is not counted as unreadable.
    m_Reader->Answer({{"f-1", "{{{not json"}, {"f-2", "[1, 2]"}, {"stranger", StageData(9)}}, {200});
    EXPECT_EQ(FriendNamed("f-1")->GetHighestStage(), 0);
    EXPECT_EQ(FriendNamed("f-2")->GetHighestStage(), 0);
    EXPECT_EQ(m_Friends->FindSession(Str("stranger")), nullptr);
    EXPECT_EQ(EntriesContaining(FriendSessions::kUnreadableRecord), 2);
    EXPECT_EQ(EntriesContaining("unknown account 'stranger'"), 1);
    EXPECT_EQ(m_Counter->refreshed, 1);
}

TEST_F(FriendSessionsTest, AZoneRequestReadsTheSecondaryStoreAndStoresTheFriendsRecords)
{
    LogIn();
    // Requests run one at a time, so the login's refresh and purchase read are settled first; the
    // zone request then starts as soon as it is queued.
    m_Reader->Answer({}, {200});
    AnswerPurchaseRead();
    // Zone number 1 is ZoneId::Woods, the zone ZoneData writes.
    m_Friends->EnqueueZoneTimes(1);
    ZoneTimesRequest* request = m_Friends->FindZoneTimes(1);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->get_IsRunning());
    const int32_t last = m_Reader->reads - 1;
    EXPECT_EQ(m_Reader->StoreOfRead(last), "zones");
    // One field is asked for per stored key of the zone, so a change to those keys carries over to
    // this read.
    EXPECT_EQ(m_Reader->fields->get_Item(last)->get_Count(), ZoneBestTimes::GetStoredKeys(ZoneId::Woods)->get_Count());
    m_Reader->Answer({{"f-2", ZoneData(6)}}, {200});
    // The count shown for the friend is the highest mark that ZoneData stored.
    EXPECT_EQ(FriendNamed("f-2")->GetRecordCount(1), 6);
    EXPECT_TRUE(request->get_IsDone());
    EXPECT_EQ(m_Counter->lastCompleted, request);
    // Completing the request frees the queue.
    EXPECT_EQ(m_Friends->get_ActiveRequest(), nullptr);
}

TEST_F(FriendSessionsTest, AFailedRequestCompletesWithFalseAndMayRunAgainAtOnce)
{
    LogIn();
    m_Reader->Answer({}, {200});
    AnswerPurchaseRead();
    m_Friends->EnqueueZoneTimes(1);
    // The record itself is good, so the 0 below comes from the 403 alone.
    m_Reader->Answer({{"f-2", ZoneData(6)}}, {403});
    ZoneTimesRequest* request = m_Friends->FindZoneTimes(1);
    EXPECT_EQ(FriendNamed("f-2")->GetRecordCount(1), 0);
    EXPECT_FALSE(request->get_IsDone());
    // The event is raised for a failure too, so listeners are not left waiting.
    EXPECT_EQ(m_Counter->completed, 1);
    // A failed run does not start the maximum age, so the request may be queued again without a
    // wait.
    EXPECT_TRUE(request->get_IsValid());
}

TEST_F(FriendSessionsTest, ARequestOfARegisteredKeyQueuesTheRegisteredOneAndWaitsItsMaximumAge)
{
    LogIn();
    m_Reader->Answer({}, {200});
    AnswerPurchaseRead();
    m_Friends->EnqueueZoneTimes(2);
    ZoneTimesRequest* first = m_Friends->FindZoneTimes(2);
    m_Reader->Answer({}, {200});
    const int32_t reads = m_Reader->reads;

    // Another object for the same zone has the same key, and the service goes by the key, not the
    // object.
    ZoneTimesRequest* second = ZoneTimesRequest::New(2);
    m_Friends->Enqueue(second);
    EXPECT_EQ(m_Reader->reads, reads) << "a fresh request is not asked again";
    EXPECT_EQ(m_Friends->FindZoneTimes(2), first);

    // Moves on by exactly the maximum age, which is already enough for the request to be asked
    // again.
    AdvanceSeconds(ZoneTimesRequest::kMaxAgeSeconds);
    m_Friends->Enqueue(second);
    EXPECT_EQ(m_Reader->reads, reads + 1);
    // The registered object runs; the one passed in serves to find it and never starts itself.
    EXPECT_EQ(m_Friends->get_ActiveRequest(), first);
    EXPECT_FALSE(second->get_IsRunning());
}

TEST_F(FriendSessionsTest, RequestsWaitForTheSocialLoginAndRunOneAtATime)
{
    // Queued before the login: both requests are kept with a warning and nothing is sent.
    m_Friends->EnqueueZoneTimes(0);
    m_Friends->EnqueueZoneTimes(1);
    EXPECT_EQ(m_Reader->reads, 0);
    EXPECT_EQ(m_Friends->get_QueuedCount(), 2);
    EXPECT_GE(EntriesContaining(FriendSessions::kNotReadyWarning), 2);

    LogIn();
    // The refresh goes out beside the queue; the first queued request starts with it, the second
    // only when the first completed.
    EXPECT_EQ(m_Friends->get_ActiveRequest(), m_Friends->FindZoneTimes(0));
    // The refresh and the request for zone 0. The login's purchase request joined the queue behind
    // the two zones and is still waiting.
    EXPECT_EQ(m_Reader->reads, 2);
    // Answers the refresh, which takes no place in the queue; the answer after it completes zone 0
    // and so starts zone 1 as read number 2.
    m_Reader->Answer({}, {200});
    m_Reader->Answer({}, {200});
    EXPECT_EQ(m_Friends->get_ActiveRequest(), m_Friends->FindZoneTimes(1));
    EXPECT_EQ(m_Reader->StoreOfRead(2), "zones");
}

TEST_F(FriendSessionsTest, ALogoutForgetsEveryFriendAndTheLoginIsNotReadyUntilItSucceedsAgain)
{
    LogIn();
    m_Reader->AnswerAllEmpty();
    // A state other than the logged-out one leaves the friends alone.
    m_Friends->OnLoginStateChanged(2);
    EXPECT_EQ(m_Friends->get_SessionList()->get_Count(), 2);
    m_Friends->OnLoginStateChanged(FriendSessions::kLoggedOut);
    EXPECT_EQ(m_Friends->get_SessionList()->get_Count(), 0);
    // The list and the lookup are both emptied, so no friend stays reachable through either.
    EXPECT_EQ(m_Friends->get_Sessions()->get_Count(), 0);
    EXPECT_FALSE(m_Friends->get_SocialReady());
    // A login that failed does not make the service ready.
    m_Friends->OnSocialLoginDone(false);
    EXPECT_FALSE(m_Friends->get_SocialReady());
}

TEST_F(FriendSessionsTest, WithoutFriendsARefreshCompletesAtOnceWithAWarning)
{
    // Has to come before the login, which looks at the friends at once.
    BackendSessionState::groups = nullptr;
    LogIn();
    EXPECT_EQ(m_Reader->reads, 0);
    EXPECT_FALSE(m_Friends->get_IsRefreshing());
    EXPECT_EQ(m_Counter->refreshed, 1);
    EXPECT_GE(EntriesContaining(FriendSessions::kNoFriendsWarning), 1);
    // The purchase read completed at once too, without success.
    FriendDataRequest* purchase = m_Friends->FindKindA(FriendSessions::kPurchaseValue);
    ASSERT_NE(purchase, nullptr);
    EXPECT_FALSE(purchase->get_IsDone());
    // A request that ended without success does not hold up the queue.
    EXPECT_EQ(m_Friends->get_ActiveRequest(), nullptr);
}

TEST_F(FriendSessionsTest, TheTypedLookupsAnswerNoneForAKeyOfTheOtherKind)
{
    // No login is needed: a request can be found by its key as soon as it is queued, before it
    // runs.
    m_Friends->EnqueueKindA(3);
    EXPECT_NE(m_Friends->FindKindA(3), nullptr);
    // The same number under the other kind is another key, so it finds nothing.
    EXPECT_EQ(m_Friends->FindZoneTimes(3), nullptr);
    EXPECT_EQ(m_Friends->FindKindA(4), nullptr);
    // Null is reported as an error and not queued.
    m_Friends->Enqueue(nullptr);
    EXPECT_EQ(ErrorsContaining(FriendSessions::kNoRequestError), 1);
}

TEST_F(FriendSessionsTest, WithoutABatchedReadTheRefreshCompletesWithNothingRead)
{
    // Takes back the reader that SetUp installed, before the login would use it.
    SyncedStoreReader::set_Installed(nullptr);
    LogIn();
    EXPECT_FALSE(m_Friends->get_IsRefreshing());
    // The refresh is still announced, so a listener is not left waiting for a read that could not
    // start.
    EXPECT_EQ(m_Counter->refreshed, 1);
    EXPECT_GE(EntriesContaining(SyncedStoreReader::kNoReaderWarning), 1);
    // Nothing was read, so no sync counts as recent.
    EXPECT_TRUE(m_Friends->IsSyncDue());
}

TEST_F(FriendSessionsTest, TheFriendsWithAnActivePurchaseAreCounted)
{
    LogIn();
    // Answers the refresh alone; the purchase data is not in yet, so the count below is still 0.
    m_Reader->Answer({}, {200});
    EXPECT_EQ(m_Friends->CountWithActiveOffer(SessionBase::kTimedPurchaseId), 0);
    // The purchase read the login queued: one friend's purchase runs for an hour, the other's ended.
    EXPECT_EQ(m_Reader->fields->get_Item(1)->get_Item(0)->ToUtf8(),
              PurchaseStateModel::KeyOf(SessionBase::kTimedPurchaseId)->ToUtf8());
    // Only an end after the current time counts: f-1 has an hour left, f-2 ended an hour ago,
    // which makes 1.
    m_Reader->Answer({{"f-1", PurchaseData(m_Now.AddHours(1))}, {"f-2", PurchaseData(m_Now.AddHours(-1))}}, {200});
    EXPECT_EQ(m_Friends->CountWithActiveOffer(SessionBase::kTimedPurchaseId), 1);
    EXPECT_TRUE(m_Friends->FindKindA(FriendSessions::kPurchaseValue)->get_IsDone());
    EXPECT_EQ(m_Friends->GetStoreName(0)->ToUtf8(), "progress");
    EXPECT_EQ(m_Friends->GetStoreName(1)->ToUtf8(), "zones");
    // There are two stores, 0 and 1; another number answers null.
    EXPECT_EQ(m_Friends->GetStoreName(2), nullptr);
}
}
