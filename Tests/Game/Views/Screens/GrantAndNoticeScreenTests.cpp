/*
 * Opens the grant and notice screens in a game set up by hand and checks what they do to the
 * wallet, the input focus, the stage, the progress flags and the rule registry. A screen's static
 * Open leaves the arguments, then a host object with the screen component is built and one Frame
 * shows it. Closing reports back through the tagged arguments, whose s_Heard list tells who was
 * told and with what result. Much of this is static state, so TearDown puts back each piece a test
 * may have changed.
 */
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Rules/RuleRegistry.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/NoticeArgs.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/GrantScreen.h"
#include "Game/Views/Screens/NoticeScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace grant_notice_screen_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;

// Matches a part of a message, so a test can look for a constant text and for an object's name
// inside the same entry.
bool GrantLogHas(const kestrum::test::LogEntryRecorder& log, const std::string& part)
{
    for (const auto& entry : log.Entries())
        if (entry.message.find(part) != std::string::npos)
            return true;
    return false;
}

corvane::String* GrantText(const char* text)
{
    return corvane::String::New(text);
}

// Screens of a running game whose texts hold the offer line's two keys.
class GrantAndNoticeScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        auto* texts = Localization::Texts::New();
        // $1 is the place the price goes: with "1,99 EUR" the line reads "Or buy for 1,99 EUR".
        // The second text has no such place, as the fallback knows no price.
        texts->set_Item(GrantText(GrantScreen::kOfferKey), GrantText("Or buy for $1"));
        texts->set_Item(GrantText(GrantScreen::kNoOfferKey), GrantText("Not in the store today"));
        kestrum::test::UseLocalizedTexts(texts);
        // The order counts: the currencies are put into the installed data, and the progress is
        // made after both and then set as the running one.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_Installed->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{100}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // Makes this the progress of the running game, which calls without a progress argument,
        // such as NoticeScreen::MarkSeen, work on.
        kestrum::test::InstalledGameData::Run(m_Progress);
        TaggedArgs::s_Heard.clear();
    }
    void TearDown() override
    {
        // Tests may end with a focus owner, a lock, a registered rule or a companion left over.
        // These are static and would leak into the next test.
        InputFocus::Release();
        InputFocus::set_Locked(false);
        RuleRegistry::Reset();
        ActiveContent::get_Instance()->set_Companion(nullptr);
        // The progress's models are released while it is still the running one. The currencies go
        // before the installed data because they were built on it.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Currencies.reset();
        m_Installed.reset();
        kestrum::test::ForgetLocalization();
        ScreenFixture::TearDown();
    }

    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(GrantText(name));
        // The RectTransform is added first because the parent is set through it, and the renderer
        // comes before T so that a Text or Selectable finds it on its host.
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }
    // The grant screen of 25 as its scene has it, opened and shown.
    GrantScreen* OpenGrant()
    {
        // Open comes before the screen object exists, so the arguments are already waiting when
        // the screen starts.
        GrantScreen::Open(TaggedArgs::New("grant"));
        GameObject* host = DestroyedAtTearDown(GameObject::New(GrantText("Grant")));
        // Off while the fields are filled, so the screen does not wake with null texts or a null
        // button. The Frame after activation is what shows it.
        host->SetActive(false);
        auto* screen = host->AddComponent<GrantScreen>();
        // The host is made by hand and not loaded from a scene, so closing must not try to unload
        // a scene or assets for it.
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->amount = 25;
        screen->amountText = Part<Text>("Amount", host);
        screen->offerText = Part<Text>("Offer", host);
        screen->confirmButton = Part<Selectable>("Confirm", host);
        host->SetActive(true);
        Frame();
        return screen;
    }
    // The notice has no parts to wire, so its host stays active from the beginning; the two flags
    // are set before the first Frame.
    NoticeScreen* OpenNotice()
    {
        NoticeScreen::Open(TaggedArgs::New("notice"));
        GameObject* host = DestroyedAtTearDown(GameObject::New(GrantText("Notice")));
        auto* screen = host->AddComponent<NoticeScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        Frame();
        return screen;
    }
    // The account that the grant pays into. Tests compare it with a value read earlier, so they
    // don't depend on the starting balance.
    double StoreCurrency() { return m_Progress->get_Wallet()->get_CurrencyKind0()->get_Balance(); }
    static std::string Shown(Text* text) { return text->get_text()->ToUtf8(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(GrantAndNoticeScreenTest, TheOfferLineShowsTheStorePriceOrTheFallbackWithoutTheProduct)
{
    GrantScreen* screen = OpenGrant();
    EXPECT_EQ(Shown(screen->amountText), "25");
    EXPECT_EQ(Shown(screen->offerText), "Not in the store today") << "this host's store knows no product";
    auto* metadata = ProductMetadata::New();
    metadata->set_localizedPriceString(GrantText("1,99 EUR"));
    // Called directly, since the store of this host never supplies a product that would lead here
    // on its own.
    screen->ShowOffer(Product::New(nullptr, metadata));
    EXPECT_EQ(Shown(screen->offerText), "Or buy for 1,99 EUR");
    // A product without metadata has no price to show and must take the fallback line instead of
    // reading through null.
    screen->ShowOffer(Product::New(nullptr, nullptr));
    EXPECT_EQ(Shown(screen->offerText), "Not in the store today") << "a product without store data";
}

TEST_F(GrantAndNoticeScreenTest, ADoublePressGrantsOnceAndTheScreenClosesTwoSecondsLater)
{
    GrantScreen* screen = OpenGrant();
    const double before = StoreCurrency();
    // Two presses and a direct Confirm are three ways to a grant. The balance must rise by 25, not
    // by 50 or 75, so Confirm needs a guard of its own besides the button's state.
    screen->OnConfirmPressed();
    screen->OnConfirmPressed();
    screen->Confirm();
    EXPECT_DOUBLE_EQ(StoreCurrency(), before + 25.0);
    EXPECT_FALSE(screen->confirmButton->get_interactable()) << "off before the grant";
    // Frames last 0.25 s, so seven of them make 1.75 s, just short of the two seconds. Two more
    // reach 2.25 s and the screen must be closed.
    for (int frame = 0; frame < 7; ++frame)
        Frame();
    EXPECT_TRUE(ScreenLoader::IsOpen(screen)) << "1.75 s after the grant";
    Frame();
    Frame();
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    // A single entry shows that the opener is told once, despite the repeated presses.
    EXPECT_EQ(TaggedArgs::s_Heard, std::vector<std::string>{"grant true"});
    EXPECT_DOUBLE_EQ(StoreCurrency(), before + 25.0);
}

TEST_F(GrantAndNoticeScreenTest, APressOnAButtonThatIsOffGrantsNothing)
{
    GrantScreen* screen = OpenGrant();
    const double before = StoreCurrency();
    screen->confirmButton->set_interactable(false);
    // The handler is called directly, bypassing the button, so it has to check the interactable
    // state itself.
    screen->OnConfirmPressed();
    // Ten frames are 2.5 s, longer than the closing delay, so a close started by the press would
    // have happened by now.
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_DOUBLE_EQ(StoreCurrency(), before);
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
}

TEST_F(GrantAndNoticeScreenTest, TheNoticeHoldsTheFocusAndPausesTheStageWhileOpen)
{
    GameObject* companionHost = DestroyedAtTearDown(GameObject::New(GrantText("Stage companion")));
    auto* companion = companionHost->AddComponent<Selectable>();
    // The companion's enabled flag shows the pause: off while the notice is open, on again once it
    // closes. It has to be set before the notice opens.
    ActiveContent::get_Instance()->set_Companion(companion);
    NoticeScreen* screen = OpenNotice();
    EXPECT_FALSE(companion->get_enabled());
    EXPECT_EQ(InputFocus::Owner, screen->get_gameObject());
    screen->CloseWithResult1();
    EXPECT_TRUE(companion->get_enabled());
    EXPECT_FALSE(InputFocus::get_HasOwner());
    EXPECT_EQ(TaggedArgs::s_Heard, std::vector<std::string>{"notice true"});
}

TEST_F(GrantAndNoticeScreenTest, ClosingTheNoticeClearsAFocusAnotherObjectTookAndWarnsOfIt)
{
    GameObject* other = DestroyedAtTearDown(GameObject::New(GrantText("Tutorial arrow")));
    // Taken before the notice opens, so the notice cannot get the focus. The ASSERT makes sure
    // that the case really starts with another owner.
    ASSERT_TRUE(InputFocus::TryAcquire(other));
    // Created before the screen, so that it also records what opening logs, not just the closing.
    kestrum::test::LogEntryRecorder log;
    NoticeScreen* screen = OpenNotice();
    EXPECT_EQ(InputFocus::Owner, other) << "shown without the focus";
    screen->CloseWithResult0();
    EXPECT_FALSE(InputFocus::get_HasOwner()) << "released all the same";
    EXPECT_TRUE(GrantLogHas(log, NoticeScreen::kForeignReleaseWarning));
    // The warning names the object that lost the focus, which lets a reader of the log find it.
    EXPECT_TRUE(GrantLogHas(log, "Tutorial arrow"));
}

TEST_F(GrantAndNoticeScreenTest, TheSeenFlagIsTheProgresssIdFlagAndANullProgressHasNotSeenIt)
{
    EXPECT_FALSE(NoticeScreen::IsSeen(nullptr));
    EXPECT_FALSE(NoticeScreen::IsSeen(m_Progress));
    // Takes no progress and writes to the running one. That is m_Progress since SetUp, so the flag
    // can be read back from it.
    NoticeScreen::MarkSeen();
    EXPECT_TRUE(NoticeScreen::IsSeen(m_Progress));
    EXPECT_TRUE(m_Progress->get_IdFlags()->Contains(NoticeScreen::kSeenFlag));
    InputFocus::set_Locked(true);
    NoticeScreen::Unlock();
    EXPECT_FALSE(InputFocus::get_Locked());
}

TEST_F(GrantAndNoticeScreenTest, TheArgumentsOfAQueuedNoticeCarryItsValueAndStillTellItsOpener)
{
    ScreenArgs* requested = TaggedArgs::New("queued");
    NoticeArgs* args = NoticeScreen::BuildArgs(ScreenRequest::New(NoticeScreen::get_StaticSceneName(), requested, 2));
    EXPECT_EQ(args->mode, 0);
    // The request's arguments are carried on as the same object, while the notice gets arguments
    // of its own around them.
    EXPECT_EQ(args->value, requested);
    // Closing the wrapper must reach the queued arguments, or whoever queued the notice would
    // never hear of the close.
    args->TellClosed(true);
    EXPECT_EQ(TaggedArgs::s_Heard, std::vector<std::string>{"queued true"});
    // A null request still gives an arguments object, just with empty fields, so callers can read
    // it without a null check.
    NoticeArgs* empty = NoticeScreen::BuildArgs(nullptr);
    EXPECT_EQ(empty->value, nullptr);
    EXPECT_EQ(empty->onClosed, nullptr);
}

TEST_F(GrantAndNoticeScreenTest, TheNoticeRuleIsRegisteredOnceForItsKindAndTheRegistryRefusesASecond)
{
    kestrum::test::LogEntryRecorder log;
    // Opened twice with one recorder running: if the second open tried to register again, the
    // duplicate message would appear in the log.
    OpenNotice()->CloseWithResult0();
    OpenNotice()->CloseWithResult0();
    auto* rule = RuleRegistry::Find(NoticeRule::kKind);
    ASSERT_NE(dynamic_cast<NoticeRule*>(rule), nullptr);
    EXPECT_FALSE(GrantLogHas(log, RuleRegistry::kDuplicateKind)) << "the second open registers nothing";
    // Fresh instances that are never registered, so these answers come from the rule itself and
    // don't depend on the registry.
    EXPECT_FALSE(NoticeRule::New()->get_CanSkip());
    EXPECT_TRUE(NoticeRule::New()->get_PausesStage());
    EXPECT_FALSE(NoticeRule::New()->get_Repeats());

    // A second instance of the same kind is refused and the first stays, so pointers handed out by
    // Find earlier keep naming the registered rule.
    EXPECT_FALSE(RuleRegistry::Register(NoticeRule::New()));
    EXPECT_TRUE(GrantLogHas(log, RuleRegistry::kDuplicateKind));
    EXPECT_EQ(RuleRegistry::Find(NoticeRule::kKind), rule) << "the first rule stays";
    EXPECT_FALSE(RuleRegistry::Register(nullptr));
    // A valid object of the wrong type. Register has to check what it was given and log that,
    // rather than store it under some kind.
    EXPECT_FALSE(RuleRegistry::Register(TaggedArgs::New("no rule")));
    EXPECT_TRUE(GrantLogHas(log, RuleRegistry::kNotARule));
    EXPECT_EQ(RuleRegistry::Find(5), nullptr);
}
}
