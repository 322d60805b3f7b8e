/*
 * Checks how the account logs in, using a transport that records requests and is answered by hand.
 * A test starts a login, reads the recorded address, headers and fields by request index, then
 * plays an answer with a status, body and error and looks at what the caller heard and what the
 * account kept. The account is a shared instance, so its identifier and pending login carry over
 * from one login to the next until they are reset or logged out. The relogin tests step an
 * iterator by hand, where a true MoveNext means it is still waiting.
 */
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Views/Backend/SocialIdMap.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Screen/SystemInfo.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;

namespace
{
class AccountLoginTest : public BackendTest
{
protected:
    AccountRecord* Account() { return AccountRecord::get_Instance(); }
    std::string LoginUrl() { return std::string(kBaseAddress) + "/api/login"; }
};

TEST_F(AccountLoginTest, TheLoginIsASignedFormWithAFreshNonceAndNoAuthorization)
{
    ResponseRecorder* recorder = ResponseRecorder::New();
    Account()->Login(recorder->Callback(), Text("player-1"));
    ASSERT_EQ(m_Transport->Count(), 1);
    EXPECT_EQ(m_Transport->UrlAt(0), LoginUrl());
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kAuthorizationHeader), "<none>");
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kLoginIdentityField), "player-1");
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kLoginApplicationField), "app-7");
    // The device model depends on the machine, so the expected field and the signature are worked
    // out from it at run time.
    const std::string device = KestrumEngine::SystemInfo::get_deviceModel()->ToUtf8();
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kLoginDeviceField), device);
    const std::string nonce = m_Transport->FieldAt(0, BackendProtocol::kLoginNonceField);
    ASSERT_EQ(nonce.size(), 16u);
    EXPECT_EQ(nonce.find_first_not_of(BackendProtocol::kNonceAlphabet), std::string::npos);
    // The second signed part is the application code with the device directly behind it, and the
    // third is the nonce that was sent along.
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kLoginSignatureField),
              AccountRecord::Sign(Text("player-1"), Text("app-7" + device), Text(nonce))->ToUtf8());
    // Nothing has been answered yet, so the login still counts as running.
    EXPECT_TRUE(Account()->get_LoginInProgress());
    EXPECT_EQ(EntriesContaining("shared-signing-value"), 0) << "the signing value is never logged";
}

TEST_F(AccountLoginTest, TheSignatureIsTheBase64DigestOfTheFixedForm)
{
    // Fixed inputs and a fixed result: the test above compares Sign with itself and would not
    // notice a change in the signed form.
    EXPECT_EQ(AccountRecord::Sign(Text("player-1"), Text("app-7Model"), Text("abcdefghijklmnop"))->ToUtf8(),
              "/xnAAfbQx8eSUVBnWAO+kJa1JeC+v9UkP+mLwdBncQs=");
}

TEST_F(AccountLoginTest, NoncesAreSixteenCharactersOfTheAlphabetAndDoNotRepeat)
{
    std::set<std::string> seen;
    std::set<char> characters;
    for (int i = 0; i < 200; ++i)
    {
        const std::string nonce = AccountRecord::MakeNonce(16)->ToUtf8();
        ASSERT_EQ(nonce.size(), 16u);
        ASSERT_EQ(nonce.find_first_not_of(BackendProtocol::kNonceAlphabet), std::string::npos);
        seen.insert(nonce);
        characters.insert(nonce.begin(), nonce.end());
    }
    // The set drops duplicates, so 200 entries mean that no nonce came twice.
    EXPECT_EQ(seen.size(), 200u);
    // The subtraction leaves out the terminating null that sizeof counts in the array.
    EXPECT_EQ(characters.size(), sizeof(BackendProtocol::kNonceAlphabet) - 1)
        << "3,200 draws reach every character of the alphabet";
    EXPECT_EQ(AccountRecord::MakeNonce(0)->ToUtf8(), "");
}

TEST_F(AccountLoginTest, TwoLoginsBeforeTheAnswerSendTwiceAndOnlyTheSecondCallerHears)
{
    ResponseRecorder* first = ResponseRecorder::New();
    ResponseRecorder* second = ResponseRecorder::New();
    Account()->Login(first->Callback(), Text("player-1"));
    // Takes the place of the first login's callback: the account holds one pending callback, not
    // one per request.
    Account()->Login(second->Callback(), Text("player-1"));
    ASSERT_EQ(m_Transport->Count(), 2);
    EXPECT_NE(m_Transport->FieldAt(0, BackendProtocol::kLoginNonceField),
              m_Transport->FieldAt(1, BackendProtocol::kLoginNonceField));
    // This answers the first request, yet the second caller hears it, and the account takes over
    // the identifier and the linked identity.
    m_Transport->Answer(0, 200, R"({"status":100,"account_id":"acc-42","linked":{"Social":"sn-9"}})");
    EXPECT_EQ(first->Count(), 0);
    ASSERT_EQ(second->Count(), 1);
    EXPECT_EQ(second->At(0)->StatusCode, 200);
    EXPECT_EQ(Account()->get_AccountId()->ToUtf8(), "acc-42");
    EXPECT_EQ(Account()->GetLinkedId(Text("Social"))->ToUtf8(), "sn-9");
    EXPECT_FALSE(Account()->get_LoginInProgress());
    m_Transport->Answer(1, 200, R"({"status":100,"account_id":"acc-42"})");
    EXPECT_EQ(second->Count(), 1) << "the pending callback is called once and cleared";
}

TEST_F(AccountLoginTest, LoginAnswersMapOntoTheAccountState)
{
    // The body's own status decides after an HTTP 200: 100 is success, while another status or an
    // unreadable body is heard as 400. An HTTP failure is passed on with its own code. A numeric
    // identifier is kept as text, so 314 becomes "314".
    const struct
    {
        const char* name;
        int status;
        const char* body;
        const char* error;
        int heard;
        const char* account;
    } rows[] = {
        {"done", 200, R"({"status":100,"account_id":"acc-1"})", "", 200, "acc-1"},
        {"refused by body status", 200, R"({"status":7})", "", 400, ""},
        {"an unreadable body", 200, "not json", "", 400, ""},
        {"a number as identifier", 200, R"({"status":100,"account_id":314})", "", 200, "314"},
        {"an HTTP failure", 503, "", "503 Service Unavailable", 503, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The identifier from the first row would otherwise make the next login answer at once
        // without sending anything.
        AccountRecord::ResetForNewSession();
        ResponseRecorder* recorder = ResponseRecorder::New();
        Account()->Login(recorder->Callback(), Text("player-1"));
        // The transport keeps the requests of earlier rows, so the newest one is the last index.
        m_Transport->Answer(m_Transport->Count() - 1, row.status, row.body, row.error);
        ASSERT_EQ(recorder->Count(), 1);
        EXPECT_EQ(recorder->At(0)->StatusCode, row.heard);
        EXPECT_EQ(corvane::String::IsNullOrEmpty(Account()->get_AccountId()) ? ""
                                                                             : Account()->get_AccountId()->ToUtf8(),
                  row.account);
        EXPECT_FALSE(Account()->get_LoginInProgress());
    }
}

TEST_F(AccountLoginTest, ALoginWithoutAnyAnswerIsRetriedAndALoggedInAccountIsAnsweredAtOnce)
{
    ResponseRecorder* recorder = ResponseRecorder::New();
    // Without an identity the login falls back to the install identifier.
    Account()->Login(recorder->Callback(), nullptr);
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kLoginIdentityField), Account()->get_InstallId()->ToUtf8())
        << "the keychain's install identifier";
    EXPECT_EQ(Account()->get_InstallId()->get_Length(), 36);
    // Status 0 stands for no answer at all. Unlike a 503, which is handed to the caller, it starts
    // a retry and keeps the caller waiting.
    m_Transport->Answer(0, 0, "", "Couldn't connect to server");
    EXPECT_EQ(recorder->Count(), 0) << "a retry was started instead";
    EXPECT_EQ(m_Transport->retriesAsked, 1);
    EXPECT_TRUE(Account()->get_LoginInProgress());

    // Setting the identifier is enough to make the account count as logged in; the next login is
    // then heard as 200 inside the call.
    Account()->accountId = Text("acc-1");
    ResponseRecorder* again = ResponseRecorder::New();
    Account()->Login(again->Callback(), Text("player-1"));
    EXPECT_EQ(m_Transport->Count(), 1) << "nothing sent";
    ASSERT_EQ(again->Count(), 1);
    EXPECT_EQ(again->At(0)->StatusCode, 200);
    Account()->Logout();
    EXPECT_FALSE(Account()->HasAccountId());
}

TEST_F(AccountLoginTest, AReloginLogsOutSendsOneLoginAndEndsOnceItIsAnswered)
{
    Account()->accountId = Text("acc-old");
    auto* steps = static_cast<corvane::IteratorBlock*>(SocialIdMap::Relogin(Text("player-2")));
    // The iterator does nothing until it is stepped: this first step logs out and sends the login.
    ASSERT_TRUE(steps->MoveNext());
    EXPECT_FALSE(Account()->HasAccountId()) << "logged out first";
    ASSERT_EQ(m_Transport->Count(), 1);
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kLoginIdentityField), "player-2");
    EXPECT_TRUE(steps->MoveNext()) << "still waiting";
    // A failed answer is used on purpose, to show that the wait ends with the answer and not with
    // a successful login.
    m_Transport->Answer(0, 503, "", "503 Service Unavailable");
    EXPECT_FALSE(steps->MoveNext()) << "any answer ends it";
    EXPECT_EQ(m_Transport->Count(), 1);
}

TEST_F(AccountLoginTest, AReloginWithALinkLinksTheIdentityAfterAnyLoginAnswerAndEndsWithTheLinksAnswer)
{
    Account()->accountId = Text("acc-old");
    auto* steps = static_cast<corvane::IteratorBlock*>(SocialIdMap::ReloginAndLink(Text("player-2"), Text("social-9")));
    ASSERT_TRUE(steps->MoveNext());
    EXPECT_FALSE(Account()->HasAccountId()) << "logged out first";
    ASSERT_EQ(m_Transport->Count(), 1);
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kLoginIdentityField), "player-2");
    m_Transport->Answer(0, 503, "", "503 Service Unavailable");
    // This step finds the login answered and sends the link as request 1, then goes on waiting for
    // it.
    EXPECT_TRUE(steps->MoveNext()) << "the link is still to come";
    ASSERT_EQ(m_Transport->Count(), 2) << "a failed login is followed by the link all the same";
    EXPECT_EQ(m_Transport->FieldAt(1, BackendProtocol::kLinkIdField), "social-9");
    EXPECT_EQ(m_Transport->FieldAt(1, BackendProtocol::kLinkTypeField), "Social");
    EXPECT_TRUE(steps->MoveNext()) << "waiting for the link's answer";
    // The link's failure ends the iterator as well, and the count of 2 below shows that neither
    // request is sent again.
    m_Transport->Answer(1, 503, "", "503 Service Unavailable");
    EXPECT_FALSE(steps->MoveNext());
    EXPECT_EQ(m_Transport->Count(), 2);
}
}
