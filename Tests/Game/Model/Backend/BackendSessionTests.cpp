/*
 * Checks how an unauthorised answer turns into a session error, and how the session state keeps
 * player list groups and the profile category. The fixture hooks a listener object into the
 * client's static SessionError delegate, sends a request through the recording transport and
 * answers it with 401. The effect is then read from three places: the listener's counter, the
 * account record and the log. The session state tests need no transport and work directly on the
 * static state, so the order of storing, looking up and removing groups matters within them.
 */
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;

namespace
{
// Notes every session error: its message and whether it was fatal.
class SessionErrorListener : public corvane::Object
{
    // Heard is bound through the class's method table, so its name and three parameters must agree
    // with the lookup in SetUp and the registration at the end of the file.
    CORVANE_CLASS(SessionErrorListener, corvane::Object)
    void Heard(corvane::String* message, BackendResponse*, bool fatal)
    {
        ++count;
        lastFatal = fatal;
        lastMessage = message;
    }
    // Grows over the whole test and is not cleared between table rows, so callers compare it with
    // an earlier reading.
    int32_t count = 0;
    bool lastFatal = false;
    corvane::String* lastMessage = nullptr;
};

class BackendSessionTest : public BackendTest
{
protected:
    // The base fixture is set up first, and then the delegate is assigned rather than added to, so
    // this listener is the only one that hears session errors.
    void SetUp() override
    {
        BackendTest::SetUp();
        m_Listener = static_cast<SessionErrorListener*>(corvane::NewObject(corvane::ClassOf<SessionErrorListener>()));
        BackendClient::SessionError = static_cast<BackendSessionError*>(
            System::MulticastDelegate::New(corvane::ClassOf<BackendSessionError>(), m_Listener,
                                           *corvane::ClassOf<SessionErrorListener>().FindMethod("Heard", 3)));
    }
    // A 401 answer with the body to a request sent while the account is as given.
    BackendResponse* Unauthorized(const char* accountId, const std::string& body)
    {
        // The account is set before sending because the outcome depends on whether somebody is
        // logged in. The same expired code raises the event for "acc-1" and stays silent for an
        // empty identifier.
        AccountRecord::get_Instance()->accountId = Text(accountId);
        ResponseRecorder* recorder = ResponseRecorder::New();
        BackendClient::SendAuthorized(Text("http://b/api/items"), BackendHeaders::New(), recorder->Callback());
        // Count() - 1 picks the latest request noted, since the transport keeps those of earlier
        // rows too.
        m_Transport->Answer(m_Transport->Count() - 1, 401, body, "401 Unauthorized");
        EXPECT_EQ(recorder->Count(), 1) << "the caller always hears the answer";
        // The check above does not stop the test, so a callback that never came gives null here
        // instead of an index out of range.
        return recorder->Count() > 0 ? recorder->At(0) : nullptr;
    }
    SessionErrorListener* m_Listener = nullptr;
};

// Only code 9001 with an account present raises the event and clears the account. The log line
// follows another rule: it appears when the body mentions error_code, even inside an array from
// which no code can be read, and is missing for {"status":3}.
TEST_F(BackendSessionTest, AnExpiredSessionLogsTheAccountOutOnceAndAnyOtherAnswerChangesNothing)
{
    const struct
    {
        const char* name;
        const char* account;
        std::string body;
        int events;
        bool loggedOut;
        int unauthorisedLines;
    } rows[] = {
        {"expired while logged in", "acc-1", R"({"error_code":9001})", 1, true, 1},
        {"expired while logged out", "", R"({"error_code":9001})", 0, false, 1},
        {"another code", "acc-1", R"({"error_code":12})", 0, false, 1},
        {"no error code at all", "acc-1", R"({"status":3})", 0, false, 0},
        {"an unreadable body naming the key", "acc-1", R"(["error_code"])", 0, false, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The listener and the log carry over from row to row, so both are read before the request
        // and only the difference is compared.
        const int before = m_Listener->count;
        const int linesBefore = EntriesContaining("Backend answered unauthorised");
        Unauthorized(row.account, row.body);
        EXPECT_EQ(m_Listener->count - before, row.events);
        // The account is missing afterwards for two reasons: the row logged it out, or the row
        // began without one.
        EXPECT_EQ(!AccountRecord::get_Instance()->HasAccountId(), row.loggedOut || row.account[0] == '\0');
        EXPECT_EQ(EntriesContaining("Backend answered unauthorised") - linesBefore, row.unauthorisedLines);
    }
    // Only the first row raises an event, so the last values still belong to it after the whole
    // loop.
    EXPECT_TRUE(m_Listener->lastFatal);
    EXPECT_EQ(m_Listener->lastMessage->ToUtf8(), BackendClient::kSessionExpiredKey)
        << "translated: without a table the key is its own text";
    EXPECT_EQ(EntriesContaining("acc-1"), 0) << "the account identifier is never logged";
}

// The first four rows cover an empty body, an array, an object without the key and a code that is
// text. The 9001 row shows that a real number does get through.
TEST_F(BackendSessionTest, TheErrorCodeIsMinusOneForEveryBodyWithoutOne)
{
    const struct
    {
        const char* body;
        int code;
    } rows[] = {{"", -1}, {"[1]", -1}, {"{}", -1}, {R"({"error_code":"x"})", -1}, {R"({"error_code":9001})", 9001}};
    for (const auto& row : rows)
        EXPECT_EQ(BackendClient::ReadErrorCode(BackendResponse::New(Text("u"), 401, Text(row.body), nullptr)), row.code)
            << row.body;
}

TEST_F(BackendSessionTest, GroupsOfOneKindMergeInOrderAndAMissingKindGivesANewEmptyListEachTime)
{
    auto* first = BackendSessionState::GetEntries(1);
    EXPECT_EQ(first->get_Count(), 0);
    // The list for a missing kind is not kept, so whatever a caller adds to it does not show up in
    // the next call.
    EXPECT_NE(BackendSessionState::GetEntries(1), first);

    PlayerListGroup* a = PlayerListGroup::New(1);
    a->IdPairs->Add(PlayerIdPair::New(Text("s1"), Text("p1")));
    PlayerListEntry* e1 = PlayerListEntry::New();
    a->Entries->Add(e1);
    PlayerListGroup* b = PlayerListGroup::New(1);
    b->IdPairs->Add(PlayerIdPair::New(Text("s2"), Text("p2")));
    PlayerListEntry* e2 = PlayerListEntry::New();
    b->Entries->Add(e2);
    BackendSessionState::StoreGroup(a);
    // The second group of kind 1 joins the first instead of replacing it. The pairs s1 and s2 then
    // come back in the order of storing.
    BackendSessionState::StoreGroup(b);
    auto* pairs = BackendSessionState::GetIdPairs(1);
    ASSERT_EQ(pairs->get_Count(), 2);
    EXPECT_EQ(pairs->get_Item(0)->SocialId->ToUtf8(), "s1");
    EXPECT_EQ(pairs->get_Item(1)->SocialId->ToUtf8(), "s2");
    auto* entries = BackendSessionState::GetEntries(1);
    ASSERT_EQ(entries->get_Count(), 2);
    // Compared by pointer: merging keeps the entry objects themselves. That is why the identifiers
    // given to e2 below are seen by the lookups.
    EXPECT_EQ(entries->get_Item(0), e1);
    EXPECT_EQ(entries->get_Item(1), e2);
    e2->SocialId = Text("s2");
    e2->PlayerId = Text("p2");
    // The current-entry lookups search the group of the account's kind, so it has to be 1 before
    // they can find e2.
    BackendSessionState::Account->Kind = 1;
    EXPECT_EQ(BackendSessionState::FindCurrentEntryBySocialId(Text("s2")), e2);
    EXPECT_EQ(BackendSessionState::FindCurrentEntryByPlayerId(Text("p2")), e2);
    // "s2" is e2's social identifier, so a match here would mean the two lookups compare the wrong
    // field.
    EXPECT_EQ(BackendSessionState::FindCurrentEntryByPlayerId(Text("s2")), nullptr);
    EXPECT_EQ(b->FindPairByPlayerId(Text("p2")), b->IdPairs->get_Item(0));
    // One removal takes away everything merged under the kind, so the second finds nothing and
    // answers false.
    EXPECT_TRUE(BackendSessionState::RemoveGroup(1));
    EXPECT_FALSE(BackendSessionState::RemoveGroup(1));
    EXPECT_THROW(BackendSessionState::StoreGroup(nullptr), corvane::ScriptThrow);
}

TEST_F(BackendSessionTest, ProfileCategoriesHaveThreeTextsAndAFourthForAnyOtherValue)
{
    std::set<std::string> texts;
    for (int32_t category : {0, 1, 2, 7})
    {
        BackendSessionState::ProfileCategory = category;
        texts.insert(BackendSessionState::GetProfileCategoryText()->ToUtf8());
    }
    // A set drops duplicates, so a size of 4 proves that 0, 1, 2 and 7 give four different texts.
    EXPECT_EQ(texts.size(), 4u);
    BackendSessionState::ProfileCategory = 7;
    EXPECT_EQ(BackendSessionState::GetProfileCategoryText()->ToUtf8(), BackendSessionState::kProfileCategoryTexts[3]);
    // Values below zero must reach the fallback at index 3 as well. A check for too large values
    // alone would read before the start of the table.
    BackendSessionState::ProfileCategory = -1;
    EXPECT_EQ(BackendSessionState::GetProfileCategoryText()->ToUtf8(), BackendSessionState::kProfileCategoryTexts[3]);
}
}

// Registers the listener with the runtime's class system. Heard has to be listed here for
// FindMethod("Heard", 3) to find it.
CORVANE_DEFINE_CLASS(SessionErrorListener, BackendFixtures::BackendTestsAssembly, "Tests", "SessionErrorListener",
                     corvane::kClassPublic, CORVANE_FIELD(count, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastMessage, corvane::kFieldPrivate), CORVANE_METHOD(Heard))
