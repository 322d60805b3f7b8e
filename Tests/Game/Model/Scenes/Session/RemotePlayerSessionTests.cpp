/*
 * Builds a dictionary backend that stands for a download, has a session copy values out of it, and
 * checks what the copy answers afterwards. SetUp loads nothing into the session, so a test calls
 * the loads it needs, either on the session or on the RemoteProgress behind it. After a load, that
 * object's store has to be back to one backend, its own memory. Time comes from a test clock set
 * to m_Now, which the purchase and request tests move forward by hand.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Backend/TimedRequest.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Another player's session over their downloaded saved data: what it reads, what it repairs,
// what it keeps to itself, and the pacing of the requests that fetch it.

namespace remote_player_session_tests
{
using System::DateTime;

// A download whose every read fails, as data of a kind the game cannot read does.
class UnreadableBackend : public DictionaryBackend
{
    CORVANE_CLASS(UnreadableBackend, DictionaryBackend)

    static UnreadableBackend* New()
    {
        // The object is made directly from its class and not through DictionaryBackend::New, so
        // the entries table that New would be handed is assigned here.
        auto* backend = static_cast<UnreadableBackend*>(corvane::NewObject(corvane::ClassOf<UnreadableBackend>()));
        backend->m_Entries = Entries::New();
        return backend;
    }

    // Raising is not the same as a missing key: a missing key lets a reader fall back on the
    // default it passed in, while a raise cuts the load short and has to be caught by the loading
    // code. HasKey raises too, so a loader that asks for the key first fails just the same.
    int32_t GetInt(corvane::String*, int32_t) override { corvane::Raise(nullptr); }
    float GetFloat(corvane::String*, float) override { corvane::Raise(nullptr); }
    corvane::String* GetString(corvane::String*, corvane::String*) override { corvane::Raise(nullptr); }
    bool GetBool(corvane::String*, bool) override { corvane::Raise(nullptr); }
    bool HasKey(corvane::String*) override { corvane::Raise(nullptr); }
};

// Asked again a minute after it finished.
class MinuteRequest : public TimedRequest
{
    CORVANE_CLASS(MinuteRequest, TimedRequest)

    double get_RetryDelay() override { return 60.0; }
    corvane::String* get_RequestKey() override { return corvane::String::New("minute"); }
};
}

CORVANE_DEFINE_CLASS(remote_player_session_tests::UnreadableBackend, GameAssembly, "Tests", "UnreadableBackend",
                     corvane::kClassPublic, CORVANE_METHOD(GetInt), CORVANE_METHOD(GetFloat), CORVANE_METHOD(GetString),
                     CORVANE_METHOD(GetBool), CORVANE_METHOD(HasKey))
CORVANE_DEFINE_CLASS(remote_player_session_tests::MinuteRequest, GameAssembly, "Tests", "MinuteRequest",
                     corvane::kClassPublic, CORVANE_METHOD(get_RetryDelay), CORVANE_METHOD(get_RequestKey))

namespace remote_player_session_tests
{
// The other player's saved data as a download: stage 40 reached, three zones' best times and a
// timed purchase, written by their own models.
class RemotePlayerSessionTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The clock is fixed before any model is built, so the purchase's end and the session's
        // idea of now are measured from the same m_Now.
        corvane::SetClockForTests(m_Now.get_Ticks());
        // Stage numbers are held to the stage table.
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(80);
        // The store called theirs writes straight into this dictionary, so the keys and value
        // formats in it are those the game's own code produces. The tests then hand the bare
        // backend to the loads.
        m_Download = DictionaryBackend::New(DictionaryBackend::Entries::New());
        KeyValueStore* theirs = KeyValueStore::New(m_Download);
        StageProgressModel* stage = StageProgressModel::New(theirs, true);
        stage->highestStage = 40;
        stage->currentStage = 40;
        stage->Write();
        ZoneBestTimes* times = ZoneBestTimes::New(theirs, true);
        // The times fall on both sides of the two limits the best-time test checks: 0.05 is under
        // a tenth, 0.5 lies between a tenth and one, and 3.0 is above both. Zone 3 gets no record,
        // which gives that test its empty case.
        const float bestTimes[] = {0.05f, 0.5f, 3.0f};
        for (int32_t zone = 0; zone < 3; ++zone)
        {
            ZoneTimeRecord* record = ZoneTimeRecord::New();
            record->bestTime = bestTimes[zone];
            // This number is what GetRecordCount is expected to return. It is the same for all
            // three zones, so a time that is thrown out can be seen to leave the count alone.
            record->highest = 7;
            times->records->Set(static_cast<ZoneId>(zone), record);
        }
        // The purchase is stored as the moment it runs out, one hour ahead of the fixed clock, and
        // not as a yes or no.
        theirs->Set<DateTime>(PurchaseStateModel::KeyOf(SessionBase::kTimedPurchaseId), m_Now.AddHours(1));
        m_Session =
            RemotePlayerSession::New(BackendProfile::New(corvane::String::New("p-7"), corvane::String::New("Ada")));
    }
    void TearDown() override
    {
        // The clock is shared beyond this fixture, so it is released here; otherwise later tests
        // would go on reading the fixed time.
        corvane::ClearClockForTests();
        m_GameData.reset();
        GameFixture::TearDown();
    }

    const DateTime m_Now = DateTime::Create(2026, 12, 19, 12, 0, 0, 0, DateTime::kUtc);
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    DictionaryBackend* m_Download = nullptr;
    RemotePlayerSession* m_Session = nullptr;
};

TEST_F(RemotePlayerSessionTest, TheStageIsReadOnceAndWhatTheCopyWritesStaysInMemory)
{
    EXPECT_EQ(m_Session->get_AccountId()->ToUtf8(), "p-7");
    EXPECT_EQ(m_Session->GetHighestStage(), 0);
    // The entry count is taken before the load and compared after the copy has written, so a key
    // added to the download by either step would show.
    const int32_t downloaded = m_Download->get_Entries()->get_Count();
    m_Session->LoadStageFrom(m_Download);
    EXPECT_EQ(m_Session->GetHighestStage(), 40);
    RemoteProgress* progress = m_Session->get_Progress();
    EXPECT_EQ(progress->store->get_Backends()->get_Count(), 1) << "the download is let go";
    EXPECT_EQ(progress->store->get_ActiveBackend(), progress->memoryBackend);
    // Goes one past the downloaded 40, so the Write that follows has a changed value to store. It
    // must land in the memory backend, the only one left in the store.
    progress->get_Stage()->highestStage = 41;
    progress->get_Stage()->Write();
    EXPECT_EQ(m_Download->get_Entries()->get_Count(), downloaded) << "the other player's data is never written";
    EXPECT_GT(progress->memoryBackend->get_Entries()->get_Count(), 0);
}

TEST_F(RemotePlayerSessionTest, BestTimesBelowATenthAreNoneAndBelowOneCountAsOneAndStayRepaired)
{
    RemoteProgress* progress = m_Session->get_Progress();
    for (int32_t zone = 0; zone < 4; ++zone)
        progress->LoadRecordFrom(m_Download, zone);
    // Zone 0 held 0.05 and reads as no record, yet its count of 7 survives. Zone 1 held 0.5 and is
    // raised to 1. Zone 2 keeps its 3.0, and zone 3 was never given a record, so time and count
    // are both 0.
    const struct
    {
        int32_t zone;
        bool has;
        float value;
        int32_t count;
    } cases[] = {{0, false, 0.0f, 7}, {1, true, 1.0f, 7}, {2, true, 3.0f, 7}, {3, false, 0.0f, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(m_Session->HasRecord(c.zone), c.has);
        EXPECT_FLOAT_EQ(m_Session->GetRecordValue(c.zone), c.value);
        EXPECT_EQ(m_Session->GetRecordCount(c.zone), c.count);
        // Looked up after the getters have run, so this sees the record they leave behind. The
        // null check allows for a zone without a kept record.
        ZoneTimeRecord* kept = progress->get_ExtraRecords()->Get(static_cast<ZoneId>(c.zone));
        if (kept != nullptr)
        {
            EXPECT_FLOAT_EQ(kept->bestTime, c.value) << "the record keeps the repaired time";
        }
    }
}

TEST_F(RemotePlayerSessionTest, ATimedPurchaseCountsWhileItsTimeLiesAhead)
{
    RemoteProgress* progress = m_Session->get_Progress();
    progress->LoadPurchaseFrom(m_Download, SessionBase::kTimedPurchaseId);
    EXPECT_TRUE(m_Session->HasPurchase());
    // Two hours on, the stored end lies an hour in the past. The purchase is loaded again after
    // the clock moves, so the answer comes from a fresh read at the new time.
    corvane::SetClockForTests(m_Now.AddHours(2).get_Ticks());
    progress->LoadPurchaseFrom(m_Download, SessionBase::kTimedPurchaseId);
    EXPECT_FALSE(m_Session->HasPurchase()) << "run out";
    m_Download->SetString(PurchaseStateModel::KeyOf(SessionBase::kTimedPurchaseId), corvane::String::New("soon"));
    progress->LoadPurchaseFrom(m_Download, SessionBase::kTimedPurchaseId);
    EXPECT_FALSE(m_Session->HasPurchase()) << "a text that is no time";
}

TEST_F(RemotePlayerSessionTest, UnreadableDataIsLoggedAndLeavesTheCopyAsItWas)
{
    // A good load comes first so that there is a value to lose: 40 has to survive the failed
    // loads, where a reset copy would answer 0.
    m_Session->LoadStageFrom(m_Download);
    UnreadableBackend* unreadable = UnreadableBackend::New();
    RemoteProgress* progress = m_Session->get_Progress();
    // The loads are called on the progress object with no guard in the test, so each has to catch
    // the raise itself. It also has to take the failed source out of the store, or later reads
    // would go to a backend that raises.
    progress->LoadStageFrom(unreadable);
    progress->LoadRecordFrom(unreadable, 1);
    progress->LoadPurchaseFrom(unreadable, SessionBase::kTimedPurchaseId);
    EXPECT_EQ(m_Session->GetHighestStage(), 40);
    EXPECT_EQ(progress->store->get_ActiveBackend(), progress->memoryBackend) << "the memory is active again";
    EXPECT_EQ(progress->store->get_Backends()->get_Count(), 1);
}

TEST_F(RemotePlayerSessionTest, AMissingAccountGivesNoSession)
{
    EXPECT_EQ(RemotePlayerSession::New(nullptr), nullptr);
}

TEST_F(RemotePlayerSessionTest, WithoutAPictureTheFallbackShowsAndAPictureIsMadeIntoASpriteOnce)
{
    KestrumEngine::Sprite* fallback = KestrumEngine::Sprite::Create(
        KestrumEngine::Texture2D::New(2, 2), KestrumEngine::Rect(0, 0, 2, 2), KestrumEngine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(m_Session->GetAvatarSprite(fallback), fallback);
    EXPECT_EQ(m_Session->avatarSprite, nullptr) << "the fallback is not kept: the account is asked again";
    // The picture arrives after the first request for a sprite, as a late download would. The
    // session can pick it up because the earlier fallback was not stored in avatarSprite.
    m_Session->get_Account()->picture = KestrumEngine::Texture2D::New(8, 4);
    KestrumEngine::Sprite* avatar = m_Session->GetAvatarSprite(fallback);
    ASSERT_NE(avatar, nullptr);
    EXPECT_NE(avatar, fallback);
    // The picture is 8 by 4 and the fallback 2 by 2, so a width of 8 shows that the sprite was cut
    // from the picture at full width.
    EXPECT_FLOAT_EQ(avatar->get_rect().width, 8.0f);
    EXPECT_EQ(m_Session->GetAvatarSprite(fallback), avatar) << "made once";
}

TEST_F(RemotePlayerSessionTest, AFinishedRequestIsReadyAgainAfterItsRetryDelayOrAtOnceOnceStartedAgain)
{
    auto* request = static_cast<MinuteRequest*>(corvane::NewObject(corvane::ClassOf<MinuteRequest>()));
    request->Construct();
    EXPECT_TRUE(request->IsReady()) << "never finished";
    request->Start();
    // The argument tells whether the request finished. With false no waiting time begins, so a
    // request that was broken off may be repeated at once.
    request->Stop(false);
    EXPECT_TRUE(request->IsReady()) << "stopped without finishing";
    request->Start();
    request->Stop(true);
    EXPECT_FALSE(request->IsReady());
    // The delay is inclusive: finished at m_Now with a 60 second delay, the request is still
    // waiting at 59 and ready at exactly 60.
    corvane::SetClockForTests(m_Now.AddSeconds(59).get_Ticks());
    EXPECT_FALSE(request->IsReady());
    corvane::SetClockForTests(m_Now.AddSeconds(60).get_Ticks());
    EXPECT_TRUE(request->IsReady());
    corvane::SetClockForTests(m_Now.AddSeconds(61).get_Ticks());
    // A second finish starts the wait afresh from its own time, 61 seconds past m_Now. The new
    // Start then lifts that wait without the clock moving.
    request->Stop(true);
    EXPECT_FALSE(request->IsReady());
    request->Start();
    EXPECT_TRUE(request->IsReady()) << "a new start";
}
}
