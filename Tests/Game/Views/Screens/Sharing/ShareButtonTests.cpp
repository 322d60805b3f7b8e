// The share button, the share screen and its item over the share service, the posting plugin's
// share sheet stand-in and a running game: what a press posts or opens, when the reward is paid
// and shown, and what the screen fills in.

#include "Assets/Plugins/iOS/SocialShareNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/SharePlugin.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/Sharing/ShareConfig.h"
#include "Game/Model/Screens/Sharing/ShareService.h"
#include "Game/Views/PlatformServices/SocialShare.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/Sharing/ShareButton.h"
#include "Game/Views/Screens/Sharing/ShareScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/ShareSheetStandIn.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ShareButtonProbe
{
// Hears the buttons' and items' outcomes.
class ShareOutcomes : public corvane::Object
{
    CORVANE_CLASS(ShareOutcomes, corvane::Object)

public:
    // Records the result but not which button sent it, so a test with two buttons cannot tell
    // their entries apart and has to look at the buttons themselves.
    static void OfButton(ShareButton* button, bool ok)
    {
        (void)button;
        s_Heard.push_back(std::string("button ") + (ok ? "true" : "false"));
    }
    // Static because the handler is a static method with no target object to keep state in. It
    // carries over between tests and table rows unless it is cleared.
    static inline std::vector<std::string> s_Heard;
};
}

// OfButton has to be listed here because set-up finds it by name and parameter count to build the
// delegate. A change to its name or parameters must be made in both places.
CORVANE_DEFINE_CLASS(ShareButtonProbe::ShareOutcomes, GameAssembly, "Tests", "ShareOutcomes", corvane::kClassPublic,
                     CORVANE_METHOD(OfButton))

namespace share_button_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using ShareButtonProbe::ShareOutcomes;

corvane::String* ShareWord(const char* text)
{
    return corvane::String::New(text);
}

// A running game with a kind-0 currency, the phone's player with the share sheet's service
// available (unless a test says otherwise), the plugin's receiver and the busy overlay.
class ShareButtonTest : public kestrum::test::ScreenFixture
{
protected:
    // Leftovers are cleared first. The currency rows are written into the installed game data, so
    // the data must exist before them, and sharing is made available before a test builds its
    // first button, whose starting state depends on it.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        Forget();
        auto* texts = Localization::Texts::New();
        texts->Add(ShareWord("share.title"), ShareWord("Stage $stage cleared"));
        texts->Add(ShareWord("share.message"), ShareWord("Tell your friends about stage $stage"));
        texts->Add(ShareWord("share.text"), ShareWord("I cleared stage $stage!"));
        kestrum::test::UseLocalizedTexts(texts);
        m_Data = std::make_unique<kestrum::test::InstalledGameData>();
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_Data->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{100}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Platform = std::make_unique<kestrum::test::CachesFolderPlatform>(m_Caches.Path());
        // A raw pointer is passed on while m_Platform keeps ownership, so the object has to live
        // as long as it is installed. Tear-down installs null before the member is destroyed.
        SetFileSystemPlatform(m_Platform.get());
        m_Phone.emplace(ShareService::kPhonePlayerPlatform);
        BusyOverlay::instance = nullptr;
        DestroyedAtTearDown(GameObject::New(ShareWord("Busy")))->AddComponent<BusyOverlay>();
        DestroyedAtTearDown(GameObject::New(ShareWord("ShareReceiver")))->AddComponent<SocialShare>();
        Available(true);
        m_Config = KestrumEngine::ScriptableObject::CreateInstance<ShareConfig>();
        m_Config->entries = System::Collections::Generic::List<ShareEntry*>::New();
        // The two entries differ in both reward and screenshot flag: "stage" pays 30 and posts
        // text alone, "hero" pays 12 and needs a picture. The amount paid therefore tells which
        // entry was used.
        m_Config->entries->Add(Entry("stage", 30, false));
        m_Config->entries->Add(Entry("hero", 12, true));
        // The target is null because the handler is static, and the 2 matches its parameters, the
        // button and the result. ShareItem::Shared is left null on purpose for these tests, since
        // the share screen is what sets it.
        ShareButton::Shared = static_cast<ShareButton::SharedHandler*>(
            System::MulticastDelegate::New(corvane::ClassOf<ShareButton::SharedHandler>(), nullptr,
                                           *corvane::ClassOf<ShareOutcomes>().FindMethod("OfButton", 2)));
        m_Loop->RunFrame();
    }
    // The currencies are reset before the game data they were installed into, and the progress
    // leaves play before either. The static delegates and the overlay pointer go first, so nothing
    // later in tear-down reports into this test.
    void TearDown() override
    {
        Forget();
        BusyOverlay::instance = nullptr;
        m_Phone.reset();
        SetFileSystemPlatform(nullptr);
        // The check asks whether the engine object is still alive, which is more than a null test
        // on the pointer; a config that was never created or is already destroyed is skipped.
        if (Object::op_Implicit(m_Config))
            Object::DestroyImmediate(m_Config);
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Currencies.reset();
        m_Data.reset();
        kestrum::test::ForgetLocalization();
        ScreenFixture::TearDown();
    }
    // Called at both ends of a test because what it clears is static. The queue is drained last:
    // by then the callbacks are null, so a result message left over from an earlier post no longer
    // finds that test's handler.
    static void Forget()
    {
        DUD_Social::sharedInstance().reset();
        services::ShareSheetStandIn::Get().Reset();
        SharePlugin::TwitterPostDone = nullptr;
        ShareService::PendingCallback = nullptr;
        ShareService::PendingImagePath = nullptr;
        ShareButton::Shared = nullptr;
        ShareItem::Shared = nullptr;
        ShareOutcomes::s_Heard.clear();
        DrainPluginMessages(GetPluginMessageQueue());
    }
    static void Available(bool available)
    {
        services::ShareSheetStandIn::Get().SetAvailable(services::kShareServiceTwitter, available);
    }
    static size_t Sheets() { return services::ShareSheetStandIn::Get().Sheets().size(); }
    // The player's answer on the last sheet, delivered.
    static void Answer(int32_t result)
    {
        // A sheet must have been shown before this is called, because LastSheet() is dereferenced
        // unchecked. The sheet's result travels as a plugin message and takes effect when the
        // queue is drained, so callers can check the outcome right after this without running a
        // frame.
        services::ShareSheetStandIn::Get().LastSheet()->Complete(result);
        DrainPluginMessages(GetPluginMessageQueue());
    }
    static ShareEntry* Entry(const char* key, int32_t reward, bool withScreenshot)
    {
        auto* entry = static_cast<ShareEntry*>(corvane::NewObject(corvane::ClassOf<ShareEntry>()));
        entry->Key = ShareWord(key);
        entry->Title = LocalizedString::New(ShareWord("share.title"));
        entry->Message = LocalizedString::New(ShareWord("share.message"));
        entry->ShareText = LocalizedString::New(ShareWord("share.text"));
        entry->Reward = reward;
        entry->WithScreenshot = withScreenshot;
        return entry;
    }
    // Supplies the value for the $stage placeholder. The key comes from ShareArgKeys::kStage, so
    // the placeholder name in the test's texts has to agree with it.
    static Localization::Texts* StageArgs()
    {
        auto* args = Localization::Texts::New();
        args->Add(ShareWord(ShareArgKeys::kStage), ShareWord("21"));
        return args;
    }
    GameObject* Child(const char* name) { return DestroyedAtTearDown(GameObject::New(ShareWord(name))); }
    // A rewarded slot-0 button for the entry, posting directly, started.
    ShareButton* NewButton(const char* key, bool withArgs = true)
    {
        GameObject* host = Child("Share Button");
        // The host is inactive while the references are wired and is switched on once they are
        // complete, so the button does not start with its config, badge or marker still missing.
        host->SetActive(false);
        auto* button = host->AddComponent<ShareButton>();
        button->button = host->AddComponent<Button>();
        button->entryKey = ShareWord(key);
        // Points the button at the fixture's own two entries, so the expected rewards of 30 and 12
        // do not depend on other configuration.
        button->configOverride = m_Config;
        button->rewarded = true;
        button->rewardBadge = Child("Badge");
        button->rewardText = Child("Badge Text")->AddComponent<::Text>();
        button->sharedMarker = Child("Shared");
        button->rewardEffect = Child("Effect")->AddComponent<AttachToAnchor>();
        button->effectOrigin = Child("Origin")->AddComponent<AttachToAnchor>();
        host->SetActive(true);
        if (withArgs)
            button->SetFormatArgs(StageArgs());
        return button;
    }
    // Tests read this before and after a share and compare the difference, so they do not depend
    // on the balance a new progress starts with.
    double Kind0() { return m_Progress->get_Wallet()->get_CurrencyKind0()->get_Balance(); }
    static bool Badge(ShareButton* button) { return button->rewardBadge->get_activeSelf(); }
    static bool Marker(ShareButton* button) { return button->sharedMarker->get_activeSelf(); }
    static bool Interactable(ShareButton* button) { return button->button->get_interactable(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Data;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    // The share service writes its pictures into the test's own cache folder.
    kestrum::test::ScopedFileSystem m_FileSystem;
    kestrum::test::TemporaryFolder m_Caches;
    std::unique_ptr<kestrum::test::CachesFolderPlatform> m_Platform;
    std::optional<RuntimePlatformOverride> m_Phone;
    ShareConfig* m_Config = nullptr;
};

// The press is dropped before it begins: no sheet, no outcome at all (not even a failed one), and
// no busy overlay left behind. A button without format values is thus different from one whose
// share failed.
TEST_F(ShareButtonTest, AButtonWithoutItsFormatValuesDoesNothing)
{
    ShareButton* button = NewButton("stage", false);
    button->OnClick();
    // A few frames pass so that work put off to a later frame would show up; checked at once, the
    // zero counts would prove little.
    m_Loop->RunFrames(3);
    EXPECT_EQ(Sheets(), 0u);
    EXPECT_TRUE(ShareOutcomes::s_Heard.empty());
    EXPECT_TRUE(Interactable(button));
    EXPECT_EQ(BusyOverlay::get_Count(), 0);
}

// Follows one successful share from start to end: offer, press, lock while the sheet is up,
// answer, payment, mark. The balance rises by the 30 of the "stage" entry, once.
TEST_F(ShareButtonTest, APaidShareMarksThisButtonAndANewButtonOffersTheRewardAgain)
{
    ShareButton* button = NewButton("stage");
    EXPECT_TRUE(Badge(button));
    EXPECT_EQ(button->rewardText->get_text()->ToUtf8(), "+30");
    EXPECT_FALSE(Marker(button));
    const double before = Kind0();
    button->OnClick();
    ASSERT_EQ(Sheets(), 1u) << "an entry without a screenshot posts its text at once";
    EXPECT_EQ(services::ShareSheetStandIn::Get().LastSheet()->InitialText(), "I cleared stage 21!");
    EXPECT_TRUE(services::ShareSheetStandIn::Get().LastSheet()->Images().empty());
    // The sheet is still open here. Without this lock a second press could start another post for
    // the same reward before the first one is answered.
    EXPECT_FALSE(Interactable(button)) << "no second press while the post runs";
    Answer(services::kComposeResultDone);
    // Comparing the whole list pins the number of reports too: one success, with nothing before or
    // after it.
    EXPECT_EQ(ShareOutcomes::s_Heard, std::vector<std::string>{"button true"});
    EXPECT_DOUBLE_EQ(Kind0(), before + 30);
    EXPECT_EQ(button->rewardEffect->shownCount, 30);
    EXPECT_TRUE(Marker(button));
    EXPECT_FALSE(Badge(button));
    EXPECT_FALSE(Interactable(button));
    // The overlay's count must return to zero, which shows that whatever raised it for the post
    // has released it again.
    EXPECT_EQ(BusyOverlay::get_Count(), 0);

    // Built from the same entry key as the first button. The shared mark belongs to the button
    // instance and is not remembered per entry, so this one starts unmarked.
    ShareButton* again = NewButton("stage");
    EXPECT_TRUE(Badge(again)) << "a new instance offers the reward again";
    EXPECT_FALSE(Marker(again));
    EXPECT_TRUE(Interactable(again));
}

TEST_F(ShareButtonTest, AFailedOrCancelledShareRefreshesTheButtonAndPaysNothing)
{
    // An empty answer means that no sheet is expected in that row, so Answer must not be called
    // for it; the last sheet would still be the one from the row before.
    const struct
    {
        const char* name;
        bool available;
        std::optional<int32_t> answer;
    } cases[] = {
        {"cancelled on the sheet", true, services::kComposeResultCancelled},
        {"sharing became unavailable", false, std::nullopt},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        ShareOutcomes::s_Heard.clear();
        // The button is always built while sharing is available and the row's state is applied
        // afterwards. In the second row sharing thus disappears between the button's start and the
        // press, which is the case being tested.
        Available(true);
        ShareButton* button = NewButton("stage");
        Available(row.available);
        const double before = Kind0();
        button->OnClick();
        if (row.answer)
            Answer(*row.answer);
        EXPECT_EQ(ShareOutcomes::s_Heard, std::vector<std::string>{"button false"});
        EXPECT_DOUBLE_EQ(Kind0(), before);
        EXPECT_FALSE(Marker(button));
        // Both failures end in a refresh, which reads the availability again. After a cancel the
        // button and badge return for another try; once the service is gone, both stay off
        // although nothing was paid.
        EXPECT_EQ(Interactable(button), row.available) << "refreshed: enabled again while sharing is available";
        EXPECT_EQ(Badge(button), row.available);
        EXPECT_EQ(BusyOverlay::get_Count(), 0);
    }
}

TEST_F(ShareButtonTest, SlotZeroWithoutSharingHidesTheBadgeAndDisablesTheButton)
{
    const struct
    {
        const char* name;
        bool phone, available;
        bool enabled;
    } cases[] = {{"phone, available", true, true, true},
                 {"phone, no service", true, false, false},
                 {"not the phone", false, true, false}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Lies over the fixture's phone override for this one row. It is declared inside the loop
        // so that it ends with the iteration and the phone is back for whatever follows.
        std::optional<RuntimePlatformOverride> desktop;
        if (!row.phone)
            desktop.emplace(2);
        // Set before the button is built, because the checks below look at the state the button
        // gives itself on starting, with no press in between.
        Available(row.available);
        ShareButton* button = NewButton("stage");
        EXPECT_EQ(Badge(button), row.enabled);
        EXPECT_EQ(Interactable(button), row.enabled);
    }
    // Another slot stays available and offers nothing.
    Available(false);
    ShareButton* other = NewButton("stage");
    // Assigning the field does not update the button's look, so Refresh is called by hand. Slot 1
    // does not depend on the share service, which is off here, and has no reward to show.
    other->slot = 1;
    other->Refresh();
    EXPECT_TRUE(Interactable(other));
    EXPECT_FALSE(Badge(other));
}

TEST_F(ShareButtonTest, AScreenshotEntryWhoseCaptureFailsPostsNothingAndReportsTheFailure)
{
    // The test's player has no screen: the whole-screen capture has no size and fails.
    ShareButton* button = NewButton("hero");
    button->OnClick();
    // A screenshot entry need not finish within the press, unlike a text entry, so frames are run
    // before the outcome is checked.
    m_Loop->RunFrames(3);
    EXPECT_EQ(Sheets(), 0u) << "no text-only post stands in for the missing picture";
    EXPECT_EQ(ShareOutcomes::s_Heard, std::vector<std::string>{"button false"});
    EXPECT_EQ(ErrorsContaining(ShareButton::kCaptureFailed), 1);
    EXPECT_TRUE(Interactable(button));
    EXPECT_TRUE(Badge(button));
    EXPECT_EQ(BusyOverlay::get_Count(), 0);
}

TEST_F(ShareButtonTest, WithoutDirectPostingTheButtonOpensTheShareScreenWithItsValues)
{
    ShareButton* button = NewButton("stage");
    // Changed after the button has started, which is enough because the choice between posting and
    // opening the screen is made at the press. The count of loads shows that the screen was asked
    // for and the sheet count that nothing was posted.
    button->shareDirectly = false;
    button->OnClick();
    EXPECT_EQ(Sheets(), 0u);
    EXPECT_EQ(m_SceneLoads.LoadsOf(ShareScreen::kSceneName), 1);
}

TEST_F(ShareButtonTest, TheShareScreenFillsItselfPaysItsItemAndMarksTheOpeningButton)
{
    ShareButton* button = NewButton("hero");
    GameObject* host = Child("Share Screen");
    // As with the button, the screen's references are wired while the host is inactive. Its
    // arguments come later, through SetArgs, and that call is what fills the texts, the picture
    // and the item.
    host->SetActive(false);
    auto* screen = host->AddComponent<ShareScreen>();
    screen->keepSceneLoaded = true;
    screen->unloadUnusedAssets = false;
    screen->titleText = Child("Title")->AddComponent<::Text>();
    screen->messageText = Child("Message")->AddComponent<::Text>();
    screen->image = Child("Picture")->AddComponent<KestrumEngine::UI::Image>();
    screen->rewardEffect = Child("Screen Effect")->AddComponent<AttachToAnchor>();
    auto* item = Child("Item")->AddComponent<ShareItem>();
    item->button = item->get_gameObject()->AddComponent<Button>();
    item->rewardBadge = Child("Item Badge");
    item->rewardText = Child("Item Badge Text")->AddComponent<::Text>();
    item->sharedObject = Child("Item Shared");
    screen->shareItem = item;
    host->SetActive(true);

    // The picture is supplied ready made, so this "hero" share gets past the capture that cannot
    // work in the test's player. The check on the sprite compares pointers: the screen must show
    // this very texture, not a copy.
    auto* picture = KestrumEngine::Texture2D::New(64, 32, ShareService::kCaptureFormatRGB24, false);
    // The opening button travels with the arguments. It is how the screen learns whether the slot
    // is already shared and which button to mark once the item has been paid.
    screen->SetArgs(ShareScreenArgs::New(button->GetEntry(), StageArgs(), picture, button, nullptr));
    EXPECT_EQ(screen->titleText->get_text()->ToUtf8(), "Stage 21 cleared");
    EXPECT_EQ(screen->messageText->get_text()->ToUtf8(), "Tell your friends about stage 21");
    ASSERT_TRUE(Object::op_Implicit(screen->image->get_sprite()));
    EXPECT_EQ(screen->image->get_sprite()->get_texture(), picture);
    EXPECT_TRUE(item->rewardBadge->get_activeSelf());
    EXPECT_EQ(item->rewardText->get_text()->ToUtf8(), "+12");
    EXPECT_FALSE(item->sharedObject->get_activeSelf());
    EXPECT_TRUE(item->button->get_interactable());

    // Read just before the press so that the check covers the item's payment alone. A rise of
    // exactly 12 also rules out a second payment through the opening button.
    const double before = Kind0();
    item->OnClick();
    ASSERT_EQ(Sheets(), 1u);
    EXPECT_EQ(services::ShareSheetStandIn::Get().LastSheet()->Images().size(), 1u) << "the screen's picture goes";
    EXPECT_EQ(services::ShareSheetStandIn::Get().LastSheet()->InitialText(), "I cleared stage 21!");
    Answer(services::kComposeResultDone);
    EXPECT_DOUBLE_EQ(Kind0(), before + 12);
    // The effect played is the screen's own, with the amount of the item's entry; the button's
    // effect is a separate object.
    EXPECT_EQ(screen->rewardEffect->shownCount, 12);
    EXPECT_TRUE(item->sharedObject->get_activeSelf());
    EXPECT_FALSE(item->rewardBadge->get_activeSelf());
    // The success has come back from the item through the screen to the button that opened it.
    // Slot 0 is marked there although that button was never pressed in this test.
    EXPECT_TRUE(button->IsSlotShared(0));
    EXPECT_TRUE(Marker(button));

    // A screen opened again for the same button shows its item as shared.
    screen->SetArgs(ShareScreenArgs::New(button->GetEntry(), StageArgs(), nullptr, button, nullptr));
    // The item is disabled because slot 0 of the opening button is now shared. The new arguments
    // carry no picture, and the sprite from the first opening must be cleared, not left on show.
    EXPECT_FALSE(item->button->get_interactable());
    EXPECT_FALSE(Object::op_Implicit(screen->image->get_sprite()));

    // Disabled, the screen no longer hears its items.
    host->SetActive(false);
    // The fixture starts each test with this delegate at null, so null here means that the screen
    // took its own handler off again. A handler left behind in the static field would keep
    // pointing at a disabled screen.
    EXPECT_EQ(ShareItem::Shared, nullptr);
}

TEST_F(ShareButtonTest, WithoutSharingTheScreensRewardedItemStaysDisabled)
{
    Available(false);
    ShareButton* button = NewButton("stage");
    GameObject* host = Child("Share Screen");
    auto* screen = host->AddComponent<ShareScreen>();
    screen->keepSceneLoaded = true;
    auto* item = Child("Item")->AddComponent<ShareItem>();
    item->button = item->get_gameObject()->AddComponent<Button>();
    screen->shareItem = item;
    // The button's slot 0 has not been shared, so the item's disabled state can come only from the
    // missing service. That separates this case from the one where the reward has already been
    // taken.
    screen->SetArgs(ShareScreenArgs::New(button->GetEntry(), StageArgs(), nullptr, button, nullptr));
    EXPECT_FALSE(item->button->get_interactable()) << "not shared yet, but nothing could be posted";
    Available(true);
    // Says again that the item is not shared, now with the service back. The item works out its
    // state anew from both conditions and becomes enabled, so the earlier refusal was not
    // permanent.
    item->SetShared(false);
    EXPECT_TRUE(item->button->get_interactable());
}

TEST_F(ShareButtonTest, TheShareScreenClosesAtOnceWithArgumentsOfAnotherClass)
{
    // The list of heard results is static, so entries from other tests are dropped before the
    // whole list is compared below.
    kestrum::test::TaggedArgs::s_Heard.clear();
    // The arguments are handed over before a screen component exists. The screen created by hand
    // below then plays the loaded scene and picks them up.
    ScreenLoader::Open(ShareScreen::get_StaticSceneName(), kestrum::test::TaggedArgs::New("foreign"));
    GameObject* host = Child("Share Screen");
    auto* screen = host->AddComponent<ShareScreen>();
    screen->unloadUnusedAssets = false;
    // Frames are run so that the screen can take its arguments, find them to be of the wrong class
    // and close, without SetArgs being called by the test.
    Frame();
    Frame();
    // The foreign object must not be stored: the field is typed for the screen's own arguments,
    // and code reading it would treat the object as something it is not.
    EXPECT_EQ(screen->args, nullptr);
    EXPECT_EQ(ErrorsContaining(ShareScreen::kForeignArgsMessage), 1);
    // The sender is still told how its screen ended. The tag given to New comes back with false,
    // once, so whoever opened the screen is not left waiting for a result.
    EXPECT_EQ(kestrum::test::TaggedArgs::s_Heard, std::vector<std::string>{"foreign false"});
    EXPECT_TRUE(OpenNames().empty());
}
}
