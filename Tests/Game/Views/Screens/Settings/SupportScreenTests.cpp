// The help-desk metadata over a running progress, the conversation and FAQ requests of the
// settings, support and help screens through the support client's stand-in (the install
// identifier goes to the client, never to the log), and the screens the settings buttons open.

#include "Game/Base/Json/DictListJson.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/KeyedTotalsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Views/PlatformServices/SupportDesk.h"
#include "Game/Views/SceneFlow/HelpScreen.h"
#include "Game/Views/SceneFlow/HelpTopicsScreen.h"
#include "Game/Views/Scenes/Views/OptionListScreen.h"
#include "Game/Views/Screens/Settings/SettingsScreen.h"
#include "Game/Views/Screens/Settings/SettingsSubScreen.h"
#include "Game/Views/Screens/Settings/SupportScreen.h"
#include "Game/Views/Screens/Social/SocialProfileScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SupportClientStandIn.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace support_screen_tests
{
using KestrumEngine::GameObject;
using Metadata = SupportScreen::Metadata;

// A distinctive text, so that one search of the log shows whether the identifier got there. The
// contact test looks for it twice: it must stand in the metadata each request carries and must be
// absent from the log.
constexpr char kSecretInstallId[] = "INSTALL-7f3c-91aa";

corvane::String* SupportWord(const char* text)
{
    return corvane::String::New(text);
}

// Values are compared as serialized JSON because that keeps the type visible: the number 7 becomes
// 7, while the text 7 becomes "7" with its quotes. The expectations below depend on that
// difference.
std::string JsonOf(corvane::Object* value)
{
    return DictListJson::Serialize(value)->ToUtf8();
}

// A progress in play with a few counts set, the account record with the test's install
// identifier, and the support desk over its client's stand-in.
class SupportScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        services::SupportClientStandIn::Get().Reset();
        SupportDesk::s_Instance = nullptr;
        AccountRecord::ResetForNewSession();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(20);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The numbers differ from one another so that an entry reading the wrong source shows up:
        // keyed count 0 is 2, keyed count 5 is 3, total 0 is 4, keyed value 0 is 1 and the stage
        // is 7.
        m_Progress->get_KeyedCounts()->Set(0, 2);
        m_Progress->get_KeyedCounts()->Set(5, 3);
        m_Progress->get_KeyedTotals()->Set(0, 4);
        m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), 1);
        m_Progress->get_StageProgress()->SetStage(StageRef::New(0, 7), 1, false);
        // The clock's total is static, so the old value is kept for tear-down. A float holds 12.5
        // exactly, so the metadata can be expected to read "12.5s" with no rounding tail.
        m_SavedRollback = SessionClock::totalRollbackSeconds;
        SessionClock::totalRollbackSeconds = 12.5f;
        SetInstallId(kSecretInstallId);
        GameObject* host = GameObject::New(SupportWord("Support"));
        // The host stays inactive while the desk is added and is activated as the last step, when
        // the progress, the clock and the identifier are already in place.
        host->SetActive(false);
        host->AddComponent<SupportDesk>();
        host->SetActive(true);
    }
    // The order matters at the end: the progress is taken out of play before its models are
    // released, and the game data it was built over goes after both. The static state is cleared
    // again so that the next test, whatever its fixture, does not inherit it.
    void TearDown() override
    {
        SessionClock::totalRollbackSeconds = m_SavedRollback;
        SocialLogin::ClearLoginState();
        DrainPluginMessages(GetPluginMessageQueue());
        services::SupportClientStandIn::Get().Reset();
        SupportDesk::s_Instance = nullptr;
        AccountRecord::ResetForNewSession();
        kestrum::test::InstalledGameData::Run(nullptr);
        kestrum::test::ReleaseModels(m_Progress);
        m_GameData.reset();
        ScreenFixture::TearDown();
    }
    // A null argument leaves the field null instead of storing an empty string. The table of
    // identifiers below needs both cases as separate inputs.
    static void SetInstallId(const char* id)
    {
        AccountRecord::get_Instance()->GetIdentity()->installId = id != nullptr ? SupportWord(id) : nullptr;
    }
    // Returns the nested dictionary itself, not a copy. The FAQ test relies on this: the timed
    // entries it removes here must also vanish from the JSON of the enclosing metadata.
    static Metadata* CustomData(Metadata* metadata)
    {
        return static_cast<Metadata*>(metadata->get_Item(SupportWord(SupportScreen::kCustomDataKey)));
    }
    // The result is a copy taken at the time of the call, so a test has to ask again after each
    // request; a list fetched earlier does not grow.
    static std::vector<services::SupportClientStandIn::Screen> Requests()
    {
        return services::SupportClientStandIn::Get().ScreensShown();
    }

    // Held by pointer so that it can be created after the base set-up and destroyed at a chosen
    // point of tear-down, not whenever the fixture's members are destroyed.
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    float m_SavedRollback = 0.0f;
};

TEST_F(SupportScreenTest, TheCustomDataHoldsTheGameStateInItsFixedOrder)
{
    Metadata* metadata = SupportScreen::BuildSupportMetadata(nullptr, false, true);
    Metadata* custom = CustomData(metadata);
    // The count has to hold before the loop, hence the fatal check: the index moves on once per
    // key and nothing else bounds the read of kEntryKeys.
    ASSERT_EQ(custom->get_Count(), 15);
    int32_t index = 0;
    for (corvane::String* key : custom->get_Keys())
        EXPECT_EQ(key->ToUtf8(), SupportScreen::kEntryKeys[index++]);
    // Looks an entry up by its position in the key table, so the expectations below are written by
    // index. Quoted results are text entries; the unquoted ones, 8 and 9, are numbers.
    auto text = [&](int32_t entry) { return JsonOf(custom->get_Item(SupportWord(SupportScreen::kEntryKeys[entry]))); };
    EXPECT_EQ(text(0), "\"1.0\"");
    EXPECT_EQ(text(4), "\"1\"") << "keyed value 0";
    EXPECT_EQ(text(6), "\"3\"") << "keyed count 5";
    EXPECT_EQ(text(7), "\"12.5s\"") << "the clock's rolled-back seconds";
    EXPECT_EQ(text(8), "7") << "the highest stage, a number";
    EXPECT_EQ(text(9), "2") << "keyed count 0, a number";
    EXPECT_EQ(text(10), "\"shop 0, second 0, coins 0\"");
    EXPECT_EQ(text(12), "\"logged out\"");
    EXPECT_EQ(text(13), "\"4\"") << "the second keyed-count model's key 0";
    EXPECT_EQ(text(14), "[]") << "no tags, an empty array";
}

TEST_F(SupportScreenTest, TheInstallEntryTheLoginEntryAndTheTagsFollowTheirSources)
{
    // A null and an empty identifier must give the same "no install id" text. The empty one is
    // paired with a login and a tag, so the three entries are seen to follow their own sources and
    // not each other.
    const struct
    {
        const char* name;
        const char* installId;
        bool loggedIn;
        std::vector<const char*> tags;
        const char* install;
        const char* login;
        const char* tagsJson;
    } rows[] = {
        {"no identifier", nullptr, false, {}, "\"no install id\"", "\"logged out\"", "[]"},
        {"an empty identifier", "", true, {"vip"}, "\"no install id\"", "\"logged in\"", "[\"vip\"]"},
        {"an identifier", "ID-77", false, {"a", "b"}, "\"install ID-77\"", "\"logged out\"", "[\"a\",\"b\"]"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetInstallId(row.installId);
        // The raised result replaces the one from the previous row. With false, true, false in the
        // table, the last row also checks that the entry goes back to "logged out" after a login.
        SocialLogin::RaiseLoginResult(row.loggedIn);
        auto* tags = corvane::Array<corvane::String*>::New(static_cast<int32_t>(row.tags.size()));
        // The array was created with exactly as many slots as the row has tags, so the unchecked
        // store stays in range. A row without tags passes an empty array, which must read [] just
        // as the null array of the other tests does.
        for (size_t i = 0; i < row.tags.size(); ++i)
            tags->UncheckedAt(static_cast<int32_t>(i)) = SupportWord(row.tags[i]);
        Metadata* custom = CustomData(SupportScreen::BuildSupportMetadata(tags, false, true));
        EXPECT_EQ(JsonOf(custom->get_Item(SupportWord("install"))), row.install);
        EXPECT_EQ(JsonOf(custom->get_Item(SupportWord("socialLogin"))), row.login);
        EXPECT_EQ(JsonOf(custom->get_Item(SupportWord("tags"))), row.tagsJson);
        // This compares references, not contents: the entry must be a different object, so that a
        // caller who later changes its own array leaves finished metadata alone.
        EXPECT_NE(custom->get_Item(SupportWord("tags")), tags) << "a copy of the caller's array";
    }
}

// The second argument picks the view, "faq" for true and "conversation" for false; the third
// decides whether the source entry is written. Three builds cover each flag against the same
// baseline.
TEST_F(SupportScreenTest, TheFaqViewDiffersOnlyInTheLastEntryAndTheSourceNeedsItsFlag)
{
    Metadata* conversation = SupportScreen::BuildSupportMetadata(nullptr, false, true);
    Metadata* faq = SupportScreen::BuildSupportMetadata(nullptr, true, true);
    Metadata* untagged = SupportScreen::BuildSupportMetadata(nullptr, false, false);
    // The play times follow the wall clock between two builds.
    for (Metadata* metadata : {conversation, faq, untagged})
        for (const char* timed : {"createdWithAndMinutes", "playTime"})
            ASSERT_TRUE(CustomData(metadata)->Remove(SupportWord(timed)));
    // Taken after the timed entries are gone. The conversation's text is then expected inside the
    // other two as well, which also proves that neither flag changes the custom data.
    const std::string custom = JsonOf(CustomData(conversation));
    EXPECT_EQ(JsonOf(conversation), R"({"customData":)" + custom + R"(,"source":"game","view":"conversation"})");
    EXPECT_EQ(JsonOf(faq), R"({"customData":)" + custom + R"(,"source":"game","view":"faq"})");
    // Without its flag the source key is left out altogether; it does not appear with a null or
    // empty value.
    EXPECT_EQ(JsonOf(untagged), R"({"customData":)" + custom + R"(,"view":"conversation"})");
}

// Four contact paths on three screens are run through one set of checks, so a screen that built
// its metadata differently would fail in its own row.
TEST_F(SupportScreenTest, EveryContactReachesTheClientWithTheIdentifierAndNeverTheLog)
{
    GameObject* host = DestroyedAtTearDown(GameObject::New(SupportWord("Screens")));
    host->SetActive(false);
    auto* settings = host->AddComponent<SettingsScreen>();
    auto* support = host->AddComponent<SupportScreen>();
    auto* help = host->AddComponent<HelpScreen>();
    const struct
    {
        const char* name;
        std::function<void()> contact;
        const char* kind;
        const char* view;
    } rows[] = {
        {"the settings' contact button", [&] { settings->ContactSupport(); }, "conversation", "conversation"},
        {"the support screen's button", [&] { support->ContactSupport(); }, "conversation", "conversation"},
        {"the help screen's conversation", [&] { help->ContactSupport(); }, "conversation", "conversation"},
        {"the help screen's FAQ", [&] { help->ShowFaq(); }, "faqs", "faq"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const size_t before = Requests().size();
        row.contact();
        ASSERT_EQ(Requests().size(), before + 1);
        // A copy, because Requests() returns a temporary vector; a pointer or reference into it
        // would dangle after this statement. The fatal check above guarantees that there is a last
        // element to copy.
        const services::SupportClientStandIn::Screen shown = Requests().back();
        EXPECT_EQ(shown.kind, row.kind);
        // The client receives its options as JSON text, so they are parsed back before the
        // metadata can be looked up. This checks what really arrived, after serializing, and not
        // the dictionary the screen built.
        auto* options = static_cast<Metadata*>(DictListJson::Deserialize(SupportWord(shown.optionsJson.c_str())));
        ASSERT_NE(options, nullptr) << shown.optionsJson;
        auto* metadata = static_cast<Metadata*>(options->get_Item(SupportWord(SupportDesk::kMetadataOption)));
        EXPECT_EQ(JsonOf(metadata->get_Item(SupportWord(SupportScreen::kViewKey))),
                  std::string("\"") + row.view + "\"");
        EXPECT_EQ(JsonOf(CustomData(metadata)->get_Item(SupportWord("install"))),
                  std::string("\"install ") + kSecretInstallId + "\"");
    }
    // Keeps the next check honest: a log with no entries at all would also lack the identifier, so
    // the requests must first be shown to have been logged.
    EXPECT_GT(EntriesContaining(SupportDesk::kOpeningConversation), 0) << "the requests were logged";
    EXPECT_EQ(EntriesContaining(kSecretInstallId), 0) << "the identifier never reaches the log";
}

// The second half switches the client off after one successful request. The list must then stay at
// one, and the refused FAQ request must leave exactly one error.
TEST_F(SupportScreenTest, AGivenTextJoinsTheConversationAndWithoutAClientNothingIsShown)
{
    SupportDesk::ShowConversation(SupportScreen::BuildSupportMetadata(nullptr, false, true), SupportWord("hello"));
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_NE(Requests().back().optionsJson.find(R"("conversationPrefillText":"hello")"), std::string::npos);
    services::SupportClientStandIn::Get().SetAvailable(false);
    SupportDesk::ShowFaq(SupportScreen::BuildSupportMetadata(nullptr, true, true));
    EXPECT_EQ(Requests().size(), 1u) << "no client, no screen";
    EXPECT_EQ(ErrorsContaining(SupportDesk::kNoClient), 1);
}

TEST_F(SupportScreenTest, EachButtonThatLeadsOnOpensItsScreen)
{
    GameObject* host = DestroyedAtTearDown(GameObject::New(SupportWord("Screens")));
    host->SetActive(false);
    auto* settings = host->AddComponent<SettingsScreen>();
    auto* support = host->AddComponent<SupportScreen>();
    const struct
    {
        const char* name;
        std::function<void()> press;
        const char* scene;
    } rows[] = {
        {"settings: support", [&] { settings->OpenSupport(); }, SupportScreen::kSceneName},
        {"settings: help", [&] { settings->OpenHelp(); }, HelpScreen::kSceneName},
        {"settings: help topics", [&] { settings->OpenHelpTopics(); }, HelpTopicsScreen::kSceneName},
        {"settings: sub-screen", [&] { settings->OpenSubScreen(); }, SettingsSubScreen::kSceneName},
        {"settings: social profile", [&] { settings->OpenSocialProfile(); }, SocialProfileScreen::kSceneName},
        {"settings: option list", [&] { settings->OpenOptionList(); }, OptionListScreen::kSceneName},
        {"support: help", [&] { support->OpenHelp(); }, HelpScreen::kSceneName},
        {"support: help topics", [&] { support->OpenHelpTopics(); }, HelpTopicsScreen::kSceneName},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The help and help topics scenes are each opened by two rows, so their totals reach 2 by
        // the end. Comparing with the count before the press keeps the rows independent.
        const int before = m_SceneLoads.LoadsOf(row.scene);
        row.press();
        Frame();
        EXPECT_EQ(m_SceneLoads.LoadsOf(row.scene), before + 1);
        // Clears what the press opened, so that the next row starts without the previous row's
        // screen; this matters most for the scenes that are opened twice.
        ResetRegistry();
    }
    EXPECT_TRUE(Requests().empty()) << "opening screens asks the help desk for nothing";
}
}
