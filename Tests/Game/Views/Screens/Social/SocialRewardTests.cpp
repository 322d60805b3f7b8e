// The social reward panel over a running game: which action it offers, what each action opens and
// grants (links through the checked opener, the follow through the social network's bridge over
// the microblog client's stand-in), and when the prompt offers the panel.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/UrlOpener.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/MicroblogClient.h"
#include "Game/Model/PlatformServices/SocialNetworkPosts.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Views/PlatformServices/ErrorPopup.h"
#include "Game/Views/PlatformServices/SocialNetworkBridge.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/Social/SocialRewardPanel.h"
#include "Game/Views/Screens/Social/SocialRewardPrompt.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/MicroblogClientStandIn.h"
#include "Platform/Shell/UrlOpener.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SocialRewardProbe
{
// Counts the panels' grants.
class GrantHeard : public corvane::Object
{
    CORVANE_CLASS(GrantHeard, corvane::Object)

public:
    // Static, because the listener is built without a target object, and listed in the class
    // definition below so that it can be found by name.
    static void Heard(SocialRewardPanel* panel) { s_Panels.push_back(panel); }
    // Outlives the test that filled it, so a test has to clear it before it listens.
    static inline std::vector<SocialRewardPanel*> s_Panels;
};
}

CORVANE_DEFINE_CLASS(SocialRewardProbe::GrantHeard, GameAssembly, "Tests", "GrantHeard", corvane::kClassPublic,
                     CORVANE_METHOD(Heard))

namespace social_reward_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using services::MicroblogClientStandIn;

corvane::String* RewardText(const char* text)
{
    return corvane::String::New(text);
}

// The links are taken by position: action 1 opens the first two, action 2 the next two, actions 3
// and 4 one each. The fourth is plain http, so the tests also show that this scheme is opened.
const char* const kPages[] = {"https://kestrum.example/one",   "https://kestrum.example/two",
                              "https://kestrum.example/three", "http://kestrum.example/four",
                              "https://kestrum.example/five",  "https://kestrum.example/six"};

// The panel with its parts on objects of their own, the game's configuration with the account and
// the six pages, the busy overlay, and the microblog client signed in on the first request.
class SocialRewardTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ForgetSocial();
        m_Data = std::make_unique<kestrum::test::InstalledGameData>();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_Data->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{100}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        SetLinks(kPages);
        m_CoinTypes->config->socialAccount = RewardText("kestrum_game");
        BusyOverlay::instance = nullptr;
        Made(GameObject::New(RewardText("Busy")))->AddComponent<BusyOverlay>();
        shell::ClearOpenedUrls();
        shell::SetUrlOpener([](const std::string&) {});
        MicroblogClient::get_Instance()->Initialize(RewardText("key"), RewardText("secret"));
        MicroblogClientStandIn::Script script;
        script.signInSucceeds = script.followsSucceed = true;
        MicroblogClientStandIn::Get().SetScript(script);

        GameObject* host = Made(GameObject::New(RewardText("Social Panel")));
        m_Panel = host->AddComponent<SocialRewardPanel>();
        m_Panel->panelObject = Made(GameObject::New(RewardText("Shown")));
        m_Panel->actionButton = Made(GameObject::New(RewardText("Action")))->AddComponent<Button>();
        m_Panel->icon = Made(GameObject::New(RewardText("Icon")))->AddComponent<KestrumEngine::UI::Image>();
        m_Panel->tint = Made(GameObject::New(RewardText("Tint")))->AddComponent<KestrumEngine::UI::Image>();
        m_Panel->label = Made(GameObject::New(RewardText("Label")))->AddComponent<::Text>();
        m_Panel->rewardBadge = Made(GameObject::New(RewardText("Badge")))->AddComponent<::Text>();
        m_Effect = Made(GameObject::New(RewardText("Effect")))->AddComponent<AttachToAnchor>();
        m_Panel->rewardEffect = m_Effect;
        // The panel's start (with no entries yet) is behind it.
        m_Loop->RunFrame();
    }
    void TearDown() override
    {
        for (GameObject* made : m_Made)
            if (Object::op_Implicit(made))
                Object::DestroyImmediate(made);
        // The bridge is not among the objects in m_Made, so it is reached through its static
        // instance and destroyed with its object. ForgetSocial clears that pointer next, and the
        // object could not be found here if that ran first.
        if (Object::op_Implicit(SocialNetworkBridge::s_Instance))
            Object::DestroyImmediate(SocialNetworkBridge::s_Instance->get_gameObject());
        ForgetSocial();
        BusyOverlay::instance = nullptr;
        shell::SetUrlOpener(nullptr);
        shell::ClearOpenedUrls();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Currencies.reset();
        m_CoinTypes.reset();
        m_Data.reset();
        GameFixture::TearDown();
    }
    // Drops the static state the social classes carry from one test to the next: the client's
    // script and calls, the event handlers, the pump runner, the bridge and the pending error
    // popup. It runs at both ends of a test. The bridge pointer is only set to null, so its object
    // must be destroyed beforehand.
    static void ForgetSocial()
    {
        MicroblogClientStandIn::Get().Reset();
        MicroblogEvents::Clear();
        MicroblogClient::s_PumpRunner = nullptr;
        SocialNetworkBridge::s_Instance = nullptr;
        SocialNetworkPosts::FollowSucceeded = nullptr;
        SocialNetworkPosts::FollowFailed = SocialNetworkPosts::FollowCancelled = nullptr;
        SocialRewardPromptView::RewardGranted = nullptr;
        ErrorPopup::Clear();
    }
    GameObject* Made(GameObject* object)
    {
        m_Made.push_back(object);
        return object;
    }
    // N is taken from the array passed in. The whole list is replaced, so a test must give a text
    // for each position its action reads.
    template<size_t N>
    void SetLinks(const char* const (&links)[N])
    {
        auto* array = corvane::Array<corvane::String*>::New(N);
        for (size_t i = 0; i < N; ++i)
            array->UncheckedAt(i) = RewardText(links[i]);
        m_CoinTypes->config->socialLinks = array;
    }
    // Each field is set by hand. An amount of 0 stands for an action without a reward, and the
    // fixed tint lets a test check the colour that reaches the panel.
    static SocialRewardEntry* Entry(int32_t type, int32_t amount, const char* label = "follow us")
    {
        auto* entry = static_cast<SocialRewardEntry*>(corvane::NewObject(corvane::ClassOf<SocialRewardEntry>()));
        entry->Type = type;
        entry->Amount = amount;
        entry->Label = LocalizedString::New(RewardText(label));
        entry->Tint = KestrumEngine::Color{0.2f, 0.4f, 0.6f, 1.0f};
        return entry;
    }
    // Only the list is replaced. The panel's current entry stays as it was until the panel picks
    // again, so a test has to make it do so before it acts.
    void SetEntries(std::initializer_list<SocialRewardEntry*> entries)
    {
        m_Panel->entries = corvane::Array<SocialRewardEntry*>::New(static_cast<int64_t>(entries.size()));
        size_t i = 0;
        for (SocialRewardEntry* entry : entries)
            m_Panel->entries->UncheckedAt(i++) = entry;
    }
    // SocialDone can be null, so the check lets a test call this before any action has been
    // marked.
    void ClearSocialDone()
    {
        if (m_Progress->get_TimedState()->SocialDone != nullptr)
            m_Progress->get_TimedState()->SocialDone->Delete();
    }
    double Kind0() { return m_Progress->get_Wallet()->get_CurrencyKind0()->get_Balance(); }
    bool Done(int32_t kind) { return m_Progress->get_TimedState()->IsSocialDone(kind); }
    bool Shown() { return m_Panel->panelObject->get_activeSelf(); }
    bool BadgeShown() { return m_Panel->rewardBadge->get_gameObject()->get_activeSelf(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Data;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    SocialRewardPanel* m_Panel = nullptr;
    AttachToAnchor* m_Effect = nullptr;
    std::vector<GameObject*> m_Made;
};

TEST_F(SocialRewardTest, ALinkActionOpensItsPagesAndGrantsAtOnce)
{
    const struct
    {
        int32_t type, amount;
        std::vector<std::string> opened;
    } cases[] = {
        {1, 100, {kPages[0], kPages[1]}},
        {2, 40, {kPages[2], kPages[3]}},
        {3, 7, {kPages[4]}},
        {4, 0, {kPages[5]}},
    };
    // The rows share one progress and do not clear it. Each uses another type, so a done mark from
    // one row does not touch the next.
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.type);
        shell::ClearOpenedUrls();
        // The effect is set back for each row: the last one expects no effect, and what the row
        // before left would look like one.
        m_Effect->shown = false;
        m_Effect->shownCount = 0;
        SetEntries({Entry(row.type, row.amount)});
        m_Panel->ShowEntry(row.type);
        ASSERT_EQ(m_Panel->GetCurrentType(), row.type);
        const double before = Kind0();
        // No frame is run between the action and the checks, so links, done mark, balance and
        // effect all have to be settled inside this call.
        m_Panel->PerformAction();
        EXPECT_EQ(shell::GetOpenedUrls(), row.opened);
        EXPECT_TRUE(Done(row.type)) << "the page's loading is not waited for";
        EXPECT_EQ(Kind0() - before, row.amount);
        EXPECT_EQ(m_Effect->shown, row.amount > 0) << "no effect for an entry without a reward";
        EXPECT_EQ(m_Effect->shownCount, row.amount);
        EXPECT_FALSE(m_Panel->HasCurrent()) << "the only entry is done: the panel advances to none";
        EXPECT_FALSE(Shown());
    }
    EXPECT_EQ(BusyOverlay::get_Count(), 0);
}

TEST_F(SocialRewardTest, OnlyWebPagesAreOpenedAndTheOthersAreLogged)
{
    const char* const links[] = {"javascript:alert(document.cookie)", "file:///etc/passwd", "", "", "", ""};
    SetLinks(links);
    // Action 1 reads the first two links, and both are refused, which makes the two errors. Each
    // message also carries its link, as the two searches by link text show.
    SetEntries({Entry(1, 25)});
    m_Panel->ShowEntry(1);
    m_Panel->PerformAction();
    EXPECT_TRUE(shell::GetOpenedUrls().empty());
    EXPECT_EQ(ErrorsContaining(UrlOpener::kRefusedMessage), 2);
    EXPECT_EQ(ErrorsContaining("javascript:"), 1);
    EXPECT_EQ(ErrorsContaining("file:///etc/passwd"), 1);
}

TEST_F(SocialRewardTest, AFollowGrantsOnlyWhenItSucceedsAndAlwaysLetsGoOfTheOverlay)
{
    const struct
    {
        const char* name;
        bool signIn, follows, answers;
        bool granted;
        // Overlay holds still there after two frames. Success, failure and cancel all end at 0,
        // and only a follow without an answer keeps its 1. A failure asks for one error notice, a
        // cancel for none.
        int busy;
        // Error notices asked for (with no app settings here, each is logged as not shown).
        int errorNotices;
    } cases[] = {
        {"followed", true, true, true, true, 0, 0},
        {"the follow failed", true, false, true, false, 0, 1},
        {"not signed in: cancelled", false, true, true, false, 0, 0},
        {"no answer yet", true, true, false, false, 1, 0},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // The first row marks the follow as done, and that would otherwise reach into the rows
        // after it.
        ClearSocialDone();
        MicroblogClientStandIn::Get().Reset();
        MicroblogClient::get_Instance()->Initialize(RewardText("key"), RewardText("secret"));
        MicroblogClientStandIn::Script script;
        script.signInSucceeds = row.signIn;
        script.followsSucceed = row.follows;
        script.neverAnswers = !row.answers;
        script.error = std::string("refused for ") + row.name;
        MicroblogClientStandIn::Get().SetScript(script);
        ErrorPopup::Clear();
        // The second entry gives the panel somewhere to go: after a grant it moves from 0 to 3,
        // and without one it stays on 0.
        SetEntries({Entry(0, 50), Entry(3, 5)});
        m_Panel->ShowEntry(0);
        const double before = Kind0();
        // Entries from earlier rows may still be in the log, so only the difference is compared.
        const int noticesBefore = EntriesContaining(ErrorPopup::kNoSettings);
        m_Panel->PerformAction();
        // Checked before a frame runs, so the hold has to be taken inside PerformAction. An answer
        // then has the next two frames to arrive.
        EXPECT_EQ(BusyOverlay::get_Count(), 1) << "held while the follow runs";
        m_Loop->RunFrames(2);
        // Holds for the row that is not signed in as well: the follow is asked for there too and
        // ends as cancelled.
        EXPECT_EQ(MicroblogClientStandIn::Get().Calls().back(), "follow kestrum_game");
        EXPECT_EQ(Kind0() - before, row.granted ? 50 : 0);
        EXPECT_EQ(Done(0), row.granted);
        EXPECT_EQ(BusyOverlay::get_Count(), row.busy);
        EXPECT_EQ(m_Panel->GetCurrentType(), row.granted ? 3 : 0) << "the panel advances only after a grant";
        EXPECT_EQ(EntriesContaining(ErrorPopup::kNoSettings) - noticesBefore, row.errorNotices);
        // The row without an answer leaves its hold behind. It is let go here, so that any row
        // placed after it would start from 0.
        while (BusyOverlay::get_Count() > 0)
            BusyOverlay::Pop(BusyKind::Spinner);
    }
}

TEST_F(SocialRewardTest, ThePanelOffersTheLaterOfTwoEntriesAndShowsBadgeAndButtonByDoneAndAmount)
{
    // Two entries of the same type: the one later in the list wins, so index 1 with 30 is expected
    // and not index 0 with 10.
    SetEntries({Entry(2, 10, "first"), Entry(2, 30, "second")});
    m_Panel->ShowEntry(2);
    EXPECT_EQ(m_Panel->GetCurrent(), m_Panel->entries->UncheckedAt(1));
    EXPECT_EQ(m_Panel->label->get_text()->ToUtf8(), "SECOND");
    EXPECT_EQ(m_Panel->rewardBadge->get_text()->ToUtf8(), std::string(SocialRewardPanel::kBadgePrefix) + "30");
    EXPECT_TRUE(BadgeShown());
    EXPECT_FLOAT_EQ(m_Panel->tint->get_color().b, 0.6f);

    // The badge shows only for an amount above 0 that is not done yet. The button is off only when
    // a rewarded action is done: 30 and done gives false, while 0 and done stays true, so an
    // action without a reward can be used again.
    const struct
    {
        int32_t amount;
        bool done, badge, interactable;
    } cases[] = {{30, false, true, true}, {30, true, false, false}, {0, false, false, true}, {0, true, false, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.amount) + (row.done ? " done" : " open"));
        ClearSocialDone();
        if (row.done)
            m_Progress->get_TimedState()->MarkSocialDone(2);
        m_Panel->GetCurrent()->Amount = row.amount;
        m_Panel->RefreshDisplay();
        EXPECT_EQ(BadgeShown(), row.badge);
        EXPECT_EQ(m_Panel->actionButton->get_interactable(), row.interactable);
    }

    // A kind without an entry is logged and leaves the panel as it was.
    m_Panel->ShowEntry(4);
    EXPECT_EQ(ErrorsContaining(SocialRewardPanel::kNoEntryAfter), 1);
    EXPECT_EQ(m_Panel->GetCurrentType(), 2);
}

TEST_F(SocialRewardTest, WithEveryActionDoneThePanelHidesAndClearsItsEntry)
{
    SetEntries({Entry(0, 5), Entry(1, 5), Entry(4, 5)});
    m_Panel->ShowNextAvailable();
    EXPECT_TRUE(Shown());
    for (int32_t kind : {0, 1, 4})
        m_Progress->get_TimedState()->MarkSocialDone(kind);
    // Kinds 2 and 3 are still open in the progress, but the panel has no entry for them, so they
    // do not keep it visible.
    m_Panel->ShowNextAvailable();
    EXPECT_FALSE(m_Panel->HasCurrent());
    EXPECT_FALSE(Shown());

    // The only entry not done is the one offered.
    ClearSocialDone();
    for (int32_t kind : {0, 4})
        m_Progress->get_TimedState()->MarkSocialDone(kind);
    // Five calls in a row must all land on 1, so a choice that varied from call to call, or moved
    // on from the current entry, would be noticed.
    for (int i = 0; i < 5; ++i)
    {
        m_Panel->ShowNextAvailable();
        EXPECT_EQ(m_Panel->GetCurrentType(), 1);
    }
}

TEST_F(SocialRewardTest, AfterAGrantThePanelAdvancesHidesOrKeepsShowingByItsFlags)
{
    // After the grant for 3, advancing picks 4, hiding drops both the panel and its current entry,
    // and with neither flag the panel stays visible without a current entry.
    const struct
    {
        bool advance, hide;
        bool shown, hasCurrent;
    } cases[] = {{true, false, true, true}, {false, true, false, false}, {false, false, true, false}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.advance) + std::to_string(row.hide));
        ClearSocialDone();
        SetEntries({Entry(3, 5), Entry(4, 5)});
        m_Panel->AdvanceAfterGrant = row.advance;
        m_Panel->HideAfterGrant = row.hide;
        // Also has to bring back the panel that the row before hid, since the last row expects it
        // visible.
        m_Panel->ShowEntry(3);
        m_Panel->PerformAction();
        EXPECT_EQ(Shown(), row.shown);
        EXPECT_EQ(m_Panel->HasCurrent(), row.hasCurrent);
        if (row.hasCurrent)
        {
            EXPECT_EQ(m_Panel->GetCurrentType(), 4);
        }
    }
}

TEST_F(SocialRewardTest, ThePromptIsOfferedAfterTheFirstChainWhileAnActionIsOpen)
{
    // Availability needs the chain flag, an action still open, and either a stage past 20 or stage
    // 20 with the counter counted up. The first row has a high stage and the count, so only the
    // absent flag can hold it back; the last row fails on the done marks alone.
    const struct
    {
        const char* name;
        bool chainDone;
        int32_t stage;
        bool counted, allDone;
        bool available;
    } cases[] = {
        {"before the first chain", false, 30, true, false, false},
        {"stage 20 without the count", true, 20, false, false, false},
        {"stage 20 with the count", true, 20, true, false, true},
        {"stage 21 needs no count", true, 21, false, false, true},
        {"every action done", true, 40, true, true, false},
    };
    SocialRewardPrompt* prompt = SocialRewardPrompt::New();
    EXPECT_EQ(prompt->get_Kind(), SocialRewardPrompt::kPromptKind);
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Each row gets a new progress, since flags, counts and done marks are only added here.
        // One prompt serves all rows, so it has to look at the running progress on each call and
        // cannot keep an earlier answer.
        auto* fresh = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(fresh);
        if (row.chainDone)
            fresh->get_IdFlags()->Add(SocialRewardPrompt::kFirstChainFlag);
        fresh->get_StageProgress()->currentStage = row.stage;
        if (row.counted)
            fresh->get_KeyedCounts()->CountUp(SocialRewardPrompt::kUnlockCounter);
        if (row.allDone)
            for (int32_t kind = 0; kind < 5; ++kind)
                fresh->get_TimedState()->MarkSocialDone(kind);
        EXPECT_EQ(prompt->IsAvailable(), row.available);
        kestrum::test::ReleaseModels(fresh);
    }
    // The fixture's own progress runs again, because the models of the last fresh one have been
    // released.
    kestrum::test::InstalledGameData::Run(m_Progress);

    // A second prompt of the kind is not registered.
    GamePrompt::Clear();
    // The registry outlives a single prompt, so it is cleared before and after. The refused second
    // prompt must not push out the first, which Find confirms by pointer.
    EXPECT_TRUE(GamePrompt::Register(prompt));
    EXPECT_FALSE(GamePrompt::Register(SocialRewardPrompt::New()));
    EXPECT_EQ(GamePrompt::Find(SocialRewardPrompt::kPromptKind), prompt);
    GamePrompt::Clear();
}

TEST_F(SocialRewardTest, ThePromptViewShowsWhileItsPanelOffersAnActionAndHearsEveryGrant)
{
    GameObject* viewHost = Made(GameObject::New(RewardText("Prompt View")));
    auto* view = viewHost->AddComponent<SocialRewardPromptView>();
    view->panel = m_Panel;
    SetEntries({Entry(3, 5)});
    // Setup also has the panel pick its entry: PerformAction further down works without a
    // ShowEntry.
    view->Setup(SocialRewardPrompt::New());
    EXPECT_TRUE(viewHost->get_activeSelf());
    EXPECT_NE(view->prompt, nullptr);

    SocialRewardProbe::GrantHeard::s_Panels.clear();
    // The null is the target object, which a static method does not need, and 1 is the number of
    // parameters of Heard. The pointer is kept because the same delegate is passed again for
    // removal.
    auto* listener = static_cast<SocialRewardPromptView::GrantedHandler*>(
        System::MulticastDelegate::New(corvane::ClassOf<SocialRewardPromptView::GrantedHandler>(), nullptr,
                                       *corvane::ClassOf<SocialRewardProbe::GrantHeard>().FindMethod("Heard", 1)));
    SocialRewardPromptView::add_RewardGranted(listener);
    m_Panel->PerformAction();
    EXPECT_EQ(SocialRewardProbe::GrantHeard::s_Panels, std::vector<SocialRewardPanel*>{m_Panel});
    EXPECT_TRUE(Done(3));
    view->Setup(view->prompt);
    EXPECT_FALSE(viewHost->get_activeSelf()) << "nothing is left to offer";

    // A removed listener hears no more grants.
    SocialRewardPromptView::remove_RewardGranted(listener);
    // The mark is cleared and the entry shown again so that a second grant can happen at all;
    // without that, the unchanged count of 1 would prove nothing about the removal.
    ClearSocialDone();
    m_Panel->ShowEntry(3);
    m_Panel->PerformAction();
    EXPECT_EQ(SocialRewardProbe::GrantHeard::s_Panels.size(), 1u);
}
}
