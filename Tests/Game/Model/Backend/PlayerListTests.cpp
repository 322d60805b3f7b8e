/*
 * Checks the player list requests from the call to the group the caller receives, and the picture
 * loading of a single entry. A test calls the service, compares the address, fields and headers
 * noted by the recording transport, and then answers by the request's index. The recorder collects
 * the resulting responses and groups in the order of the answers, not of the requests. Which
 * identifiers a refresh posts depends on static session state and on the social login's token. The
 * picture test does without the recording transport and runs frames until a real download has
 * failed.
 */
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerListService.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/PictureDownloads.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;

namespace
{
class PlayerListTest : public BackendTest
{
protected:
    // An account identifier is needed because list requests without one are refused before they
    // reach the transport. The test of refused requests empties it again.
    void SetUp() override
    {
        BackendTest::SetUp();
        AccountRecord::get_Instance()->accountId = Text("acc-1");
    }
    std::string Service(const std::string& path) { return std::string(kBaseAddress) + "/api/" + path; }
    // Joins each entry as "social:player;", so one comparison covers the number of entries, their
    // order and the pairing, as in "s1:p1;2:p2;".
    static std::string SocialIds(PlayerListGroup* group)
    {
        std::string ids;
        for (int32_t i = 0; i < group->Entries->get_Count(); ++i)
            ids += group->Entries->get_Item(i)->SocialId->ToUtf8() + ":" +
                   group->Entries->get_Item(i)->PlayerId->ToUtf8() + ";";
        return ids;
    }
};

TEST_F(PlayerListTest, ARefreshPostsTheTokenWhenThereIsOneAndTheCurrentEntriesOtherwise)
{
    ResponseRecorder* recorder = ResponseRecorder::New();
    // The current kind is 5 while Refresh is given 1. The two differ on purpose, to show which one
    // chooses the path and which one the posted entries.
    BackendSessionState::Account->Kind = 5;
    PlayerListService::Refresh(1, recorder->Callback());
    EXPECT_EQ(m_Transport->UrlAt(0), Service("lists/Friends"));
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kIdsField), "") << "no group held for the current kind";

    // Kind 5 matches the account's current kind, so its entries are posted even though the path is
    // still the one for kind 1.
    PlayerListGroup* group = PlayerListGroup::New(5);
    for (const char* id : {"a", "b", "c"})
    {
        PlayerListEntry* entry = PlayerListEntry::New();
        entry->SocialId = Text(id);
        group->Entries->Add(entry);
    }
    BackendSessionState::StoreGroup(group);
    PlayerListService::Refresh(1, recorder->Callback());
    EXPECT_EQ(m_Transport->UrlAt(1), Service("lists/Friends")) << "the path takes the kind passed in";
    EXPECT_EQ(m_Transport->FieldAt(1, BackendProtocol::kIdsField), "a,b,c");
    EXPECT_EQ(m_Transport->HeaderAt(1, BackendProtocol::kAuthorizationHeader), "acc-1");

    // A token takes precedence: the group of kind 5 is still stored, yet its identifiers are not
    // sent and the path no longer names a kind.
    SocialLogin::accessToken = Text("tok-3");
    PlayerListService::Refresh(5, recorder->Callback());
    EXPECT_EQ(m_Transport->UrlAt(2), Service("lists/social-token"));
    EXPECT_EQ(m_Transport->FieldAt(2, BackendProtocol::kTokenField), "tok-3");
    EXPECT_EQ(m_Transport->fields->get_Item(2)->get_Count(), 1) << "only the token";
    m_Transport->Answer(2, 200, R"({"status":100})");
    // The recorder was handed to three requests, but only the third has been answered, so it holds
    // a single response.
    ASSERT_EQ(recorder->Count(), 1);
    EXPECT_EQ(recorder->At(0)->StatusCode, 200);
}

TEST_F(PlayerListTest, GetRequestsBuildTheirPathsInOrderAndEscapeTheToken)
{
    ResponseRecorder* recorder = ResponseRecorder::New();
    // The slash in the token must be escaped as %2F, or it would split the last path segment in
    // two.
    PlayerListService::GetPage(1, Text("tok/en"), 0, 75, recorder->ListCallback());
    PlayerListService::GetIdPairs(5, recorder->ListCallback());
    PlayerListService::GetIdPairsFrom(5, 40, recorder->ListCallback());
    ASSERT_EQ(m_Transport->Count(), 3);
    EXPECT_EQ(m_Transport->UrlAt(0), Service("pages/Friends/from/0/count/75/token/tok%2Fen"));
    EXPECT_EQ(m_Transport->UrlAt(1), Service("lists/Social"));
    EXPECT_EQ(m_Transport->UrlAt(2), Service("lists-from/Social/from/40"));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_Transport->HeaderAt(i, BackendProtocol::kAuthorizationHeader), "acc-1");
}

// Of the four entries two survive. "s1" and "2" have pairs, "s9" has none, and the second "s1" is
// dropped for its null profile although a pair exists. The pair for "2" gives its social_id as a
// number, which must still match the entry's text id.
TEST_F(PlayerListTest, AnswersBecomeGroupsWithTheEntriesThatHaveAPairInResponseOrder)
{
    const std::string body = R"({"status":100,
        "pairs":[{"social_id":"s1","player_id":"p1"},{"social_id":2,"player_id":"p2"}],
        "entries":[{"id":"s1","profile":"x","name":"Ada","picture":"http://pics/1"},
                   {"id":"s9","profile":"x","name":"Lost","picture":""},
                   {"id":"2","profile":"y","name":"Bo","picture":"http://pics/2"},
                   {"id":"s1","profile":null,"name":"Null","picture":""}]})";
    const struct
    {
        const char* name;
        int request;
        const char* ids;
        // The id pair requests get the same body but keep only its pairs. Their groups have no
        // entries, and the bad entries cause no errors there.
        int pairs;
    } rows[] = {{"a page", 0, "s1:p1;2:p2;", 2}, {"id pairs", 1, "", 2}, {"id pairs from", 2, "", 2}};
    ResponseRecorder* recorder = ResponseRecorder::New();
    PlayerListService::GetPage(1, Text("t"), 0, 75, recorder->ListCallback());
    PlayerListService::GetIdPairs(1, recorder->ListCallback());
    PlayerListService::GetIdPairsFrom(1, 0, recorder->ListCallback());
    // The rows answer the requests in the order they were sent. Only then does row.request serve
    // as the index into the recorder's groups as well.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Errors from earlier rows stay in the log, so only the increase counts: 2 for the page
        // and 0 for the others.
        const int errorsBefore = ErrorsContaining(" at index ");
        m_Transport->Answer(row.request, 200, body);
        PlayerListGroup* group = recorder->groups->get_Item(row.request);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->IdPairs->get_Count(), row.pairs);
        EXPECT_EQ(SocialIds(group), row.ids);
        EXPECT_EQ(ErrorsContaining(" at index ") - errorsBefore, row.request == 0 ? 2 : 0)
            << "the entry without a pair and the entry with a null member";
        EXPECT_EQ(group->Kind, 1);
    }
    PlayerListGroup* page = recorder->groups->get_Item(0);
    // Index 1 is "Bo", third in the body, because the entry without a pair leaves no gap in the
    // list.
    EXPECT_EQ(page->Entries->get_Item(1)->DisplayName->ToUtf8(), "Bo");
    EXPECT_EQ(page->Entries->get_Item(1)->PictureUrl->ToUtf8(), "http://pics/2");
    EXPECT_EQ(page->Entries->get_Item(1)->Kind, 1);
    EXPECT_EQ(EntriesContaining("/token/t"), 0) << "the page's token stays out of the log";
}

TEST_F(PlayerListTest, AFailedOrRefusedRequestStillHandsOverAnEmptyGroup)
{
    // An empty identifier is enough for a refusal. The callback has already run when GetIdPairs
    // returns, with status 400 and a group whose two lists are empty but not null, so callers can
    // read them without a check.
    AccountRecord::get_Instance()->accountId = Text("");
    ResponseRecorder* recorder = ResponseRecorder::New();
    PlayerListService::GetIdPairs(5, recorder->ListCallback());
    EXPECT_EQ(m_Transport->Count(), 0) << "no account identifier: nothing sent";
    ASSERT_EQ(recorder->Count(), 1);
    EXPECT_EQ(recorder->At(0)->StatusCode, 400);
    EXPECT_EQ(recorder->groups->get_Item(0)->IdPairs->get_Count(), 0);
    EXPECT_EQ(recorder->groups->get_Item(0)->Entries->get_Count(), 0);
}

TEST_F(PlayerListTest, ALoadedPictureIsHandedOverAtOnceAndADestroyedOneIsDownloadedAgain)
{
    PlayerListEntry* entry = PlayerListEntry::New();
    entry->PictureUrl = Text("http://127.0.0.1:9/picture.png");
    auto* texture = KestrumEngine::Texture2D::New(2, 2);
    // With a live texture already set on the entry, the address above must not be used at all.
    entry->Picture = texture;
    ResponseRecorder* recorder = ResponseRecorder::New();
    entry->GetPicture(recorder->PictureCallback());
    ASSERT_EQ(recorder->pictures->get_Count(), 1) << "called back before returning";
    EXPECT_EQ(recorder->pictures->get_Item(0), texture);
    EXPECT_EQ(PictureDownloads::s_Running, 0) << "nothing downloaded";

    // Nothing listens on port 9, so the download fails; the refusal may come back before the request
    // returns, so only what the caller hears is checked.
    KestrumEngine::Object::DestroyImmediate(texture);
    // Read before the second GetPicture call, because the failure could already be logged by the
    // time that call returns.
    const int failedBefore = EntriesContaining(PictureDownloads::kFailedDownload);
    // The entry still holds a pointer to the destroyed texture. A plain null test would hand that
    // texture out again, so the entry has to notice that it was destroyed.
    entry->GetPicture(recorder->PictureCallback());
    EXPECT_EQ(recorder->pictures->get_Count(), 1) << "not before the download";
    // The failure arrives from the network while frames are run. The short sleep gives it time
    // instead of spinning through the frames.
    ASSERT_TRUE(RunFramesUntil([&] { return recorder->pictures->get_Count() == 2; }, 3000,
                               [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }));
    EXPECT_EQ(EntriesContaining(PictureDownloads::kFailedDownload), failedBefore + 1)
        << "a destroyed texture counts as none and is downloaded again";
    // A failed download still calls back, with null for the picture, so a caller waiting for it is
    // not left hanging.
    EXPECT_EQ(recorder->pictures->get_Item(1), nullptr);
}
}
