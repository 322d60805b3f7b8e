/*
 * Drives the notification prompt and the link reward screen through frames and checks what they
 * leave behind: font sizes, an animator flag, registered notification types, a balance, opened
 * links and the result of a close. Each test builds its screen by hand and fills its fields before
 * the screen is exercised. Where a close is checked, ScreenLoader::Open comes before the screen is
 * made, and TaggedArgs::s_Heard then holds the tag and the result. One fixture swaps the global
 * screen manager and makes a font; the other installs game data, currencies and a running
 * progress. Both put the global state back at teardown.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/PlatformServices/LocalNotifications.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/LinkRewardScreen.h"
#include "Game/Views/Screens/NotificationPromptScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "Platform/Shell/UrlOpener.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/TextRendering/Font.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Layout/CanvasScaler.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Named, so that its using-declarations stay out of the other test files of the batch.
namespace small_screens_tests
{
using KestrumEngine::GameObject;
using ::testing::ElementsAre;

corvane::String* Words(const char* text)
{
    return corvane::String::New(text);
}

Text* NewText(const char* name, GameObject* parent)
{
    GameObject* host = GameObject::New(Words(name));
    host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
    host->AddComponent<KestrumEngine::CanvasRenderer>();
    return host->AddComponent<Text>();
}

class NotificationPromptTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_PreviousScreen = GetScreenManager();
        // The global manager points at a member of this fixture from here on, so TearDown must put
        // the previous one back before the fixture goes.
        SetScreenManager(&m_Screen);
        kestrum::test::EnsureFontsStarted();
        m_Font = kestrum::test::NewDejaVuFont(m_Textures, 16);
        // The script-side font is made without loading anything: its instance ID and cached
        // pointer are set by hand, and both must name the native font made above.
        m_FontWrapper = static_cast<KestrumEngine::Font*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::Font>()));
        m_FontWrapper->m_InstanceID = m_Font->GetInstanceID();
        m_FontWrapper->m_CachedPtr = m_Font;
    }
    void TearDown() override
    {
        kestrum::test::DestroyFont(m_Font);
        SetScreenManager(m_PreviousScreen);
        ScreenFixture::TearDown();
    }

    // Lays the text out with best fit in a box wide enough for any size up to the largest: the size
    // chosen is that largest.
    void LayOut(Text* text, int32_t largest)
    {
        KestrumEngine::TextGenerationSettings settings{};
        settings.font = m_FontWrapper;
        settings.color = KestrumEngine::Color::get_white();
        settings.fontSize = largest;
        settings.scaleFactor = 1.0f;
        settings.bestFit = true;
        settings.bestFitMinSize = 1;
        settings.bestFitMaxSize = largest;
        settings.extents = {2000.0f, 2000.0f};
        settings.pivot = {0.5f, 0.5f};
        // The text's own cached generator is filled directly, so its best fit size is known
        // without a layout pass. A failing ASSERT leaves only this helper and not the test that
        // called it.
        ASSERT_TRUE(text->get_cachedTextGenerator()->Populate(Words("Allow"), settings));
        ASSERT_EQ(text->get_cachedTextGenerator()->get_fontSizeUsedForBestFit(), largest);
    }

    kestrum::test::FixedScreen m_Screen{640, 960};
    ScreenManager* m_PreviousScreen = nullptr;
    // Handed to the font when that is made, so it has to outlive it: TearDown destroys the font
    // before the members go.
    kestrum::test::FakeFontTexture m_Textures;
    TextRenderingPrivate::Font* m_Font = nullptr;
    KestrumEngine::Font* m_FontWrapper = nullptr;
};

TEST_F(NotificationPromptTest, OnceLaidOutEveryTextTakesTheSmallestBestFitSizeOnce)
{
    GameObject* host = GameObject::New(Words("Prompt"));
    auto* prompt = host->AddComponent<NotificationPromptScreen>();
    prompt->unloadUnusedAssets = false;
    prompt->scaler = host->AddComponent<KestrumEngine::UI::CanvasScaler>();
    prompt->scaler->set_referenceResolution({640.0f, 960.0f}); // the screen's own height
    prompt->texts = corvane::Array<Text*>::New(3);
    // Best fit is switched on by hand, so finding it off later is the prompt's doing.
    for (int32_t i = 0; i < 3; ++i)
    {
        (*prompt->texts)[i] = NewText("Line", host);
        (*prompt->texts)[i]->set_resizeTextForBestFit(true);
    }
    // With no layout yet the prompt must not take a size, and fontsUnified must stay false so that
    // a later frame tries again.
    m_Loop->RunFrame();
    for (Text* text : *prompt->texts)
        EXPECT_TRUE(text->get_resizeTextForBestFit()) << "nothing is laid out yet: nothing changes";
    EXPECT_FALSE(prompt->fontsUnified);

    LayOut((*prompt->texts)[0], 30);
    LayOut((*prompt->texts)[1], 24);
    LayOut((*prompt->texts)[2], 28);
    // All three texts have a size now. The smallest of 30, 24 and 28 is 24, and the reference
    // height over the screen height is 960 / 960 = 1, so 24 is kept.
    m_Loop->RunFrame();
    EXPECT_TRUE(prompt->fontsUnified);
    for (Text* text : *prompt->texts)
    {
        EXPECT_EQ(text->get_fontSize(), 24);
        EXPECT_FALSE(text->get_resizeTextForBestFit());
    }
    (*prompt->texts)[0]->set_fontSize(40);
    // A prompt that unified on every frame would put 24 back here.
    m_Loop->RunFrame();
    EXPECT_EQ((*prompt->texts)[0]->get_fontSize(), 40) << "unified once only";
    KestrumEngine::Object::DestroyImmediate(host);
}

TEST_F(NotificationPromptTest, TheSizeFollowsTheReferenceHeightOverTheScreenHeight)
{
    GameObject* host = GameObject::New(Words("Prompt"));
    auto* prompt = host->AddComponent<NotificationPromptScreen>();
    prompt->unloadUnusedAssets = false;
    prompt->scaler = host->AddComponent<KestrumEngine::UI::CanvasScaler>();
    prompt->scaler->set_referenceResolution({640.0f, 1440.0f});
    prompt->texts = corvane::Array<Text*>::New(1);
    (*prompt->texts)[0] = NewText("Line", host);
    LayOut((*prompt->texts)[0], 15);
    // Called directly, without a frame. The fixture's screen is 960 high, so the factor is 1440 /
    // 960 and 22.5 becomes 22; rounding up would give 23.
    prompt->UnifyFontSizes();
    EXPECT_EQ((*prompt->texts)[0]->get_fontSize(), 22) << "15 x 1.5, truncated";
    KestrumEngine::Object::DestroyImmediate(host);
}

TEST_F(NotificationPromptTest, AllowRegistersAndClosesWithTrue)
{
    // The prompt ignores these arguments, yet the loader still reports the close to them, which is
    // how "foreign true" is heard at the end.
    kestrum::test::TaggedArgs* foreign = kestrum::test::TaggedArgs::New("foreign");
    ScreenLoader::Open(NotificationPromptScreen::get_StaticSceneName(), foreign);
    auto* prompt = GameObject::New(Words("Prompt"))->AddComponent<NotificationPromptScreen>();
    prompt->unloadUnusedAssets = false;
    prompt->keepSceneLoaded = true;
    prompt->panelAnimator = prompt->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    Frame();
    EXPECT_EQ(prompt->args, nullptr) << "arguments of another class are ignored";
    const char* shown = NotificationPromptScreen::kPanelShownParameter;
    const AnimatorParameter* panel = static_cast<::Animator*>(prompt->panelAnimator->GetNativePointer())
                                         ->FindParameter(::Animator::StringToHash(shown, std::strlen(shown)));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->type, AnimatorParameterType::kBool);
    EXPECT_TRUE(panel->boolValue) << "the panel shows";
    EXPECT_TRUE(ScreenLoader::IsOpen(prompt));
    // Emptied just before Allow, so the types read afterwards come from that call.
    services::NotificationServiceStandIn::Get().Reset();
    LocalNotifications::ResetForNewRun();
    auto* notifications = GameObject::New(Words("Notifications"))->AddComponent<LocalNotifications>();
    prompt->Allow();
    EXPECT_EQ(services::NotificationServiceStandIn::Get().RegisteredNotificationTypes(), 7u) << "alert, badge, sound";
    // This object is not registered for teardown, so it is destroyed here. The second reset keeps
    // the next test from meeting the state of this one.
    KestrumEngine::Object::DestroyImmediate(notifications->get_gameObject());
    LocalNotifications::ResetForNewRun();
    EXPECT_THAT(kestrum::test::TaggedArgs::s_Heard, ElementsAre("foreign true"));
    EXPECT_FALSE(ScreenLoader::IsOpen(prompt));
}

class LinkRewardTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        shell::ClearOpenedUrls();
        // The currencies are installed into this data, so it has to exist first, and the progress
        // is set running only once both are in place. TearDown goes the other way: it ends the run
        // before it releases what the run used.
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{100}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Currencies.reset();
        m_GameData.reset();
        shell::ClearOpenedUrls();
        ScreenFixture::TearDown();
    }

    // The amountAnchor is not set here; the test that looks at the shown amount adds it itself.
    // Badge and host are separate objects, so both are registered for teardown.
    LinkRewardScreen* NewScreen()
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Words("Link Reward")));
        auto* screen = host->AddComponent<LinkRewardScreen>();
        screen->unloadUnusedAssets = false;
        screen->rewardAmount = 25;
        screen->rewardBadge = DestroyedAtTearDown(GameObject::New(Words("Badge")));
        screen->amountLabel = NewText("Amount", host);
        return screen;
    }
    double Kind0() { return m_Progress->get_Wallet()->get_CurrencyKind0()->get_Balance(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(LinkRewardTest, FollowingTwiceGrantsOnceAndOpensTheLinkTwice)
{
    LinkRewardScreen* screen = NewScreen();
    screen->amountAnchor = screen->get_gameObject()->AddComponent<AttachToAnchor>();
    m_Loop->RunFrame();
    EXPECT_TRUE(screen->rewardBadge->get_activeSelf());
    EXPECT_FALSE(screen->amountAnchor->shown);
    EXPECT_EQ(screen->amountLabel->get_text()->ToUtf8(), "+25");
    const double before = Kind0();
    screen->FollowLink();
    EXPECT_DOUBLE_EQ(Kind0(), before + 25.0);
    EXPECT_TRUE(screen->amountAnchor->shown) << "the granted amount is shown";
    EXPECT_EQ(screen->amountAnchor->shownCount, 25);
    EXPECT_FALSE(screen->rewardBadge->get_activeSelf());
    // Set back to 0 so that a second showing would be seen; the shown flag is already true and
    // could not tell.
    screen->amountAnchor->shownCount = 0;
    screen->FollowLink();
    EXPECT_DOUBLE_EQ(Kind0(), before + 25.0);
    EXPECT_EQ(screen->amountAnchor->shownCount, 0) << "nothing granted, nothing shown";
    // The counter counts follows and not grants: two follows here against one grant of 25.
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(LinkRewardScreen::kFollowCounter), 2);
    EXPECT_THAT(shell::GetOpenedUrls(), ElementsAre(LinkRewardScreen::kLinkUrl, LinkRewardScreen::kLinkUrl));

    // A new screen over the same progress, so the claim has to be remembered outside the first
    // screen object.
    LinkRewardScreen* again = NewScreen();
    m_Loop->RunFrame();
    EXPECT_FALSE(again->rewardBadge->get_activeSelf()) << "claimed: no badge on a later visit";
}

TEST_F(LinkRewardTest, TheDelayedCloseWaitsASecond)
{
    ScreenLoader::Open(LinkRewardScreen::get_StaticSceneName(), kestrum::test::TaggedArgs::New("link"));
    LinkRewardScreen* screen = NewScreen();
    screen->keepSceneLoaded = true;
    Frame();
    // Three frames make 0.75 s, so one frame is 0.25 s. The fourth reaches 1 s and the fifth
    // leaves room for the close to be reported, which places the delay between 0.75 s and 1.25 s.
    screen->StartCoroutine(screen->CloseAfterDelay());
    Frame();
    Frame();
    Frame();
    EXPECT_THAT(kestrum::test::TaggedArgs::s_Heard, ::testing::IsEmpty()) << "0.75 s of the fixture's clock";
    Frame();
    Frame();
    EXPECT_THAT(kestrum::test::TaggedArgs::s_Heard, ElementsAre("link true"));
}
}
