/*
 * Checks how an account logs in, links and unlinks an outside identity, and what of that survives
 * a restart. Requests go to a recording transport that the test answers by index, and the effects
 * are read from the account record, the keychain plugin, the settings store and the log. Those
 * places can differ for a while: a switching link changes the record in memory at once, and the
 * keychain follows with the next login answer. Restart separates what was saved from what was
 * merely held in memory.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/QuenmarIdPlugin.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Screen/SystemInfo.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;

namespace
{
constexpr char kStoredInstallId[] = "INSTALL-AAAA-1";

class AccountLinkTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The settings store is the fixture's local store, so StoredValues can look at what the
        // account saved.
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        // Written before a test asks for the account, so that the record finds this identifier
        // when it is made.
        QuenmarIdPlugin::SetLinkedQuenmarId(Text(kStoredInstallId));
    }

    AccountRecord* Account() { return AccountRecord::get_Instance(); }
    // A restart of the game: the record is made again from what was stored.
    void Restart() { AccountRecord::ResetForNewSession(); }
    // Asks the plugin directly and not the account, so a test can tell the keychain's identifier
    // from the one held in memory.
    static std::string Keychain()
    {
        corvane::String* id = QuenmarIdPlugin::GetQuenmarId();
        return id != nullptr ? id->ToUtf8() : "<none>";
    }
    std::string Linked() { return Text(Account()->GetLinkedId(Text("Social"))); }
    // Turns a script string into a plain one, with null shown as "<null>". Declaring it hides the
    // base's Text, which goes the other way, so the using line below brings that back and the
    // argument type picks between them.
    static std::string Text(corvane::String* text) { return text != nullptr ? text->ToUtf8() : "<null>"; }
    using BackendTest::Text;
    // Answers the newest request, so the login must be the last thing sent when this returns from
    // Login.
    void LogIn(const std::string& answer)
    {
        Account()->Login(nullptr, nullptr);
        m_Transport->Answer(m_Transport->Count() - 1, 200, answer);
    }
    // Every value the settings store holds, joined.
    std::string StoredValues()
    {
        std::string all;
        for (const std::string& key : KeysOf(m_LocalStore))
            all +=
                key + "=" + Text(m_LocalStore->GetPrimitive(Text(key), static_cast<corvane::String*>(nullptr))) + ";";
        return all;
    }
};

TEST_F(AccountLinkTest, LoggingInThroughTheLinkAlreadyHeldAnswersAtOnceAndAnotherIdIsSent)
{
    LogIn(R"({"status":100,"account_id":"acc-1","linked":{"Social":"sn-1"}})");
    ASSERT_EQ(Account()->get_AccountId()->ToUtf8(), "acc-1");
    const int32_t sent = m_Transport->Count();

    // The callback has already run when the call returns, although no request was answered.
    ResponseRecorder* same = ResponseRecorder::New();
    Account()->LoginWithLink(LinkType::Social, Text("sn-1"), Text("token-1"), same->Callback());
    EXPECT_EQ(m_Transport->Count(), sent) << "nothing sent";
    ASSERT_EQ(same->Count(), 1);
    EXPECT_EQ(same->At(0)->StatusCode, 200);

    ResponseRecorder* other = ResponseRecorder::New();
    Account()->LoginWithLink(LinkType::Social, Text("sn-2"), Text("token-2"), other->Callback());
    ASSERT_EQ(m_Transport->Count(), sent + 1);
    EXPECT_EQ(m_Transport->UrlAt(sent), std::string(kBaseAddress) + "/api/login/link");
    EXPECT_EQ(m_Transport->FieldAt(sent, BackendProtocol::kLinkTypeField), "Social");
    EXPECT_EQ(m_Transport->FieldAt(sent, BackendProtocol::kLinkIdField), "sn-2");
    EXPECT_EQ(m_Transport->FieldAt(sent, BackendProtocol::kLinkTokenField), "token-2");
    const std::string device = KestrumEngine::SystemInfo::get_deviceModel()->ToUtf8();
    // The nonce is read back from the request because the signature covers it. For a login by link
    // the signed parts are the link id and the app id joined with the device model.
    const std::string nonce = m_Transport->FieldAt(sent, BackendProtocol::kLoginNonceField);
    EXPECT_EQ(m_Transport->FieldAt(sent, BackendProtocol::kLoginSignatureField),
              testbackend::TestBackend::ExpectedSignature("sn-2", "app-7" + device, nonce, "shared-signing-value"))
        << "the signature the backend computes on its own";
    // The second request is still unanswered, so the account stays busy and the callback has heard
    // nothing.
    EXPECT_TRUE(Account()->IsBusy());
    EXPECT_EQ(other->Count(), 0);
}

TEST_F(AccountLinkTest, ALoginAnswerWithAnotherInstallIdMovesTheKeychainToItAcrossARestart)
{
    EXPECT_EQ(Text(Account()->get_InstallId()), kStoredInstallId) << "the keychain's identifier wins";
    LogIn(R"({"status":100,"account_id":"acc-9","install_id":"INSTALL-BBBB-2","linked":{"Social":"sn-9"}})");
    EXPECT_EQ(Text(Account()->get_InstallId()), "INSTALL-BBBB-2");
    EXPECT_EQ(Keychain(), "INSTALL-BBBB-2");
    EXPECT_EQ(
        Text(static_cast<corvane::String*>(AnalyticsDispatcher::get_UserProperties()->get_Item(Text("install_id")))),
        "INSTALL-BBBB-2");

    // After this the identifier and the link can come only from what was stored, not from the old
    // record.
    Restart();
    EXPECT_EQ(Text(Account()->get_InstallId()), "INSTALL-BBBB-2");
    EXPECT_EQ(Linked(), "sn-9") << "the links come back from the sealed store";
    const std::string stored = StoredValues();
    EXPECT_EQ(stored.find("INSTALL-BBBB-2"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("sn-9"), std::string::npos) << "the identity is stored sealed";
    EXPECT_EQ(EntriesContaining("INSTALL-"), 0) << "no log line carries an install identifier";
}

TEST_F(AccountLinkTest, ASwitchingLinkMovesThePlayerInMemoryAndLogsOutWithoutTouchingTheKeychain)
{
    LogIn(R"({"status":100,"account_id":"acc-1","linked":{}})");
    ResponseRecorder* recorder = ResponseRecorder::New();
    Account()->Link(LinkType::Social, Text("sn-7"), Text("token-7"), recorder->Callback());
    // Kept in a variable, as the login further down adds another request to the transport.
    const int32_t link = m_Transport->Count() - 1;
    EXPECT_EQ(m_Transport->UrlAt(link), std::string(kBaseAddress) + "/api/link");
    EXPECT_EQ(m_Transport->FieldAt(link, BackendProtocol::kInstallIdKey), kStoredInstallId);
    const std::string nonce = m_Transport->FieldAt(link, BackendProtocol::kLoginNonceField);
    // A link request signs the link type and the link id, unlike a login by link.
    EXPECT_EQ(m_Transport->FieldAt(link, BackendProtocol::kLoginSignatureField),
              testbackend::TestBackend::ExpectedSignature("Social", "sn-7", nonce, "shared-signing-value"));

    // The result code 101 inside the body marks the switch, while the HTTP status is a plain 200.
    // Memory takes the new identifier and the account id is dropped.
    m_Transport->Answer(link, 200, R"({"status":101,"install_id":"INSTALL-OTHER-3","linked":{"Social":"sn-7"}})");
    ASSERT_EQ(recorder->Count(), 1);
    EXPECT_TRUE(Account()->get_Switched());
    EXPECT_EQ(Text(Account()->get_InstallId()), "INSTALL-OTHER-3");
    EXPECT_EQ(Linked(), "sn-7");
    EXPECT_FALSE(Account()->HasAccountId()) << "logged out, so the next request logs in as that account";
    EXPECT_EQ(Keychain(), kStoredInstallId) << "only the next login answer writes the keychain";

    LogIn(R"({"status":100,"account_id":"acc-3","install_id":"INSTALL-OTHER-3","linked":{"Social":"sn-7"}})");
    // The login just answered already identified itself with the identifier taken over from the
    // link answer.
    EXPECT_EQ(m_Transport->FieldAt(m_Transport->Count() - 1, BackendProtocol::kLoginIdentityField), "INSTALL-OTHER-3");
    EXPECT_EQ(Keychain(), "INSTALL-OTHER-3");
}

TEST_F(AccountLinkTest, LinkAndUnlinkAnswersSetTheLinksByTheirResultCode)
{
    // The HTTP status and the result code in the body must both be right. The rows with code 7 and
    // with status 500 carry empty links, which would clear sn-0 if they were applied. An empty
    // links member clears, whereas a missing one keeps what is there.
    const struct
    {
        const char* name;
        bool unlink;
        int status;
        const char* body;
        const char* linked; // afterwards
        int warnings;
    } rows[] = {
        {"linked", false, 200, R"({"status":100,"linked":{"Social":"sn-5"}})", "sn-5", 0},
        {"an unknown type is skipped", false, 200, R"({"status":100,"linked":{"Pigeon":"p-1","Social":"sn-6"}})",
         "sn-6", 1},
        {"a number as id", false, 200, R"({"status":100,"linked":{"Social":42}})", "42", 0},
        {"another code changes nothing", false, 200, R"({"status":7,"linked":{}})", "sn-0", 0},
        {"an HTTP failure changes nothing", false, 500, R"({"status":100,"linked":{}})", "sn-0", 0},
        {"unlinked: empty links clear them", true, 200, R"({"status":100,"linked":{}})", "<null>", 0},
        {"an unlink without links member keeps them", true, 200, R"({"status":100})", "sn-0", 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Restart loads what the previous row saved, and the login answer then brings the row back
        // to the link sn-0.
        Restart();
        Account()->GetIdentity()->ParseLinks(nullptr);
        LogIn(R"({"status":100,"account_id":"acc-1","linked":{"Social":"sn-0"}})");
        // The log grows over the rows, so only the difference is compared.
        const int warningsBefore = EntriesContaining("skipped the link of unknown type 'Pigeon'");
        ResponseRecorder* recorder = ResponseRecorder::New();
        if (row.unlink)
            Account()->Unlink(LinkType::Social, Text("sn-0"), recorder->Callback());
        else
            Account()->Link(LinkType::Social, Text("sn-new"), Text("t"), recorder->Callback());
        m_Transport->Answer(m_Transport->Count() - 1, row.status, row.body, row.status == 200 ? "" : "500 failed");
        ASSERT_EQ(recorder->Count(), 1);
        EXPECT_EQ(recorder->At(0)->StatusCode, row.status);
        EXPECT_EQ(Linked(), row.linked);
        EXPECT_EQ(EntriesContaining("skipped the link of unknown type 'Pigeon'") - warningsBefore, row.warnings);
        // Makes the record again, so the second check reads the saved link and not the one in
        // memory.
        Restart();
        EXPECT_EQ(Linked(), row.linked) << "what was saved";
    }
}

TEST_F(AccountLinkTest, WithoutAnInstallIdLinkingAnswers400AndSendsNothing)
{
    // Cleared directly in the identity, because SetUp has already provided an identifier. One
    // recorder serves both calls, so entry 0 is the link and entry 1 the unlink.
    Account()->GetIdentity()->installId = nullptr;
    ResponseRecorder* recorder = ResponseRecorder::New();
    Account()->Link(LinkType::Social, Text("sn-1"), Text("t"), recorder->Callback());
    Account()->Unlink(LinkType::Social, Text("sn-1"), recorder->Callback());
    EXPECT_EQ(m_Transport->Count(), 0);
    ASSERT_EQ(recorder->Count(), 2);
    EXPECT_EQ(recorder->At(0)->StatusCode, 400);
    EXPECT_EQ(recorder->At(1)->StatusCode, 400);
    EXPECT_EQ(ErrorsContaining(AccountRecord::kNoInstallIdText), 2);
}

TEST_F(AccountLinkTest, LoginAnswersLackingMembersStillEndTheLoginAndAnswerOnce)
{
    // Each body arrives with HTTP status 200; heard is the code the callback receives. A body
    // without an account id or a status is turned into 400, and the refused I-2 is not taken over.
    const struct
    {
        const char* name;
        const char* body;
        int heard;
        const char* account;
        const char* installId;
        const char* linked;
    } rows[] = {
        {"all members", R"({"status":100,"account_id":"a-1","install_id":"I-2","linked":{"Social":"s"}})", 200, "a-1",
         "I-2", "s"},
        {"no install id keeps the held one", R"({"status":100,"account_id":"a-1","linked":{}})", 200, "a-1",
         kStoredInstallId, "<null>"},
        {"no links member keeps the links", R"({"status":100,"account_id":"a-1"})", 200, "a-1", kStoredInstallId,
         "sn-old"},
        {"no account is refused", R"({"status":100,"install_id":"I-2"})", 400, "", kStoredInstallId, "sn-old"},
        {"no status", R"({"account_id":"a-1"})", 400, "", kStoredInstallId, "sn-old"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The first row's answer moves the keychain to I-2, so it is put back before Restart makes
        // the record from it.
        QuenmarIdPlugin::SetLinkedQuenmarId(Text(kStoredInstallId));
        Restart();
        // An old link is planted so that keeping the links (sn-old) can be told from clearing them
        // (<null>).
        auto* links = AccountIdentity::JsonObject::New();
        links->Add(Text("Social"), Text("sn-old"));
        Account()->GetIdentity()->ParseLinks(links);
        ResponseRecorder* recorder = ResponseRecorder::New();
        Account()->Login(recorder->Callback(), nullptr);
        m_Transport->Answer(m_Transport->Count() - 1, 200, row.body);
        ASSERT_EQ(recorder->Count(), 1);
        EXPECT_EQ(recorder->At(0)->StatusCode, row.heard);
        EXPECT_FALSE(Account()->IsBusy());
        EXPECT_EQ(Text(Account()->get_AccountId()), row.account);
        EXPECT_EQ(Text(Account()->get_InstallId()), row.installId);
        EXPECT_EQ(Linked(), row.linked);
    }
}

TEST_F(AccountLinkTest, ALoginGoesStaleAfterFortyEightHours)
{
    EXPECT_FALSE(Account()->IsLoginStale()) << "not logged in";
    LogIn(R"({"status":100,"account_id":"acc-1"})");
    EXPECT_FALSE(Account()->IsLoginStale());
    const int64_t hour = System::TimeSpan::kTicksPerHour;
    const int64_t now = System::DateTime::get_Now().get_Ticks();
    // The login time is moved back instead of the clock forward. At 47 and 49 hours, each value
    // lies an hour from the limit, so the time the test itself takes does not matter.
    Account()->timestamp = System::DateTime::FromTicks(now - 47 * hour);
    EXPECT_FALSE(Account()->IsLoginStale());
    Account()->timestamp = System::DateTime::FromTicks(now - 49 * hour);
    EXPECT_TRUE(Account()->IsLoginStale());
}
}
