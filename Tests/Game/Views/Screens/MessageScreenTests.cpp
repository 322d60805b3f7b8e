/*
 * Runs the message screen through opens, frames and button handlers, then checks what it displays
 * and which answer its caller hears. Most tests build arguments with ArgsFor, request the screen,
 * let Arrive build its object by hand and run one frame so that the waiting request reaches it.
 * Closing a dialog reports through the arguments' callback, which adds a line such as "red false"
 * to the shared list TaggedArgs::s_Heard. Localized texts are shared state as well, so the fixture
 * drops them around each test. Once a screen has arrived it stays loaded, and a later open refills
 * that same object.
 */
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

// Named, so that its using-declarations stay out of the other test files of the batch.
namespace message_screen_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::UI::Image;
using ::testing::ElementsAre;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A label whose text is null reads as "(none)", so a failed comparison prints a readable value
// instead of dereferencing null.
std::string Shown(Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(none)";
}

// Compares the channels exactly, without tolerance. That suits colours which are stored and handed
// back unchanged; a blended or computed colour would need a margin.
bool SameColour(Color a, Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class MessageScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Runs after the base setup and, in TearDown, before the base teardown, so texts installed
        // by one test cannot answer another test's lookups.
        kestrum::test::ForgetLocalization();
    }
    void TearDown() override
    {
        kestrum::test::ForgetLocalization();
        ScreenFixture::TearDown();
    }

    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        // The false argument keeps the local placement instead of the world placement. Hanging
        // each part under the screen's object also means that only that root has to be registered
        // for destruction in Arrive.
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }

    // The message screen as its scene describes it: two tinted images, each of its own colour,
    // unless the screen is given no tinted graphics.
    MessageScreen* Arrive(bool withTinted = true)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Message")));
        auto* screen = host->AddComponent<MessageScreen>();
        // Needed by the tests that open a second dialog: the screen must outlive its first closing
        // so that the next open finds it again.
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->titleText = Part<Text>("Title", host);
        screen->messageText = Part<Text>("Message", host);
        screen->confirmText = Part<Text>("Confirm Label", host);
        screen->confirmButton = Part<Selectable>("Confirm", host);
        screen->extra = Part<Image>("Extra", host);
        screen->cancelButton = Part<Selectable>("Cancel", host);
        // The screen has no named field for these two images and gets them only through the tinted
        // array, so the fixture keeps its own pointers to check their colours.
        m_Panel = Part<Image>("Panel", host);
        m_Frame = Part<Image>("Frame", host);
        // Set before any frame runs, because the screen has to find the own colours in place
        // before it applies a tint. The two differ so that mixing up the graphics shows.
        m_Panel->set_color(kOwn);
        m_Frame->set_color(kOwnFrame);
        // Without tinted graphics the array is empty, not null; the null case is set up by the
        // test that needs it.
        screen->tinted = corvane::Array<Graphic*>::New(withTinted ? 2 : 0);
        if (withTinted)
        {
            (*screen->tinted)[0] = m_Panel;
            (*screen->tinted)[1] = m_Frame;
        }
        return screen;
    }

    // Open comes first, while no screen exists, and the frame after Arrive lets the new screen
    // take up the request. Use it only for a test's first dialog: it builds a new screen each
    // time, so later dialogs call MessageScreen::Open directly.
    MessageScreen* OpenArrived(MessageScreen::Args* args, bool withTinted = true)
    {
        MessageScreen::Open(args);
        MessageScreen* screen = Arrive(withTinted);
        Frame();
        return screen;
    }

    // Borrows the callback of a fresh TaggedArgs, so a close is recorded under the given tag: tag
    // "once" with a confirm gives "once true".
    static MessageScreen::Args* ArgsFor(const char* tag)
    {
        auto* args = MessageScreen::Args::New(Str("Title"), Str("Body"), TaggedArgs::New(tag)->onClosed);
        args->confirmLabel = Str("Go");
        return args;
    }

    static constexpr Color kOwn{0.2f, 0.4f, 0.6f, 1.0f};
    static constexpr Color kOwnFrame{0.9f, 0.8f, 0.1f, 1.0f};
    Image* m_Panel = nullptr;
    Image* m_Frame = nullptr;
};

TEST_F(MessageScreenTest, TheArgumentsFillTheDialogAndALaterOpenWithoutATintRestoresTheOwnColour)
{
    MessageScreen::Args* red = ArgsFor("red");
    red->tint = Color::get_red();
    red->hasTint = true;
    red->showExtra = false;
    MessageScreen* screen = OpenArrived(red);
    EXPECT_EQ(Shown(screen->titleText), "Title");
    EXPECT_EQ(Shown(screen->messageText), "Body");
    EXPECT_EQ(Shown(screen->confirmText), "Go");
    EXPECT_TRUE(SameColour(m_Panel->get_color(), Color::get_red()));
    EXPECT_TRUE(SameColour(m_Frame->get_color(), Color::get_red()));
    EXPECT_FALSE(screen->extra->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(screen->confirmButton->get_interactable());
    EXPECT_TRUE(screen->cancelButton->get_gameObject()->get_activeSelf()) << "shown unless asked otherwise";

    // Closes the red dialog before the next open. No frame is run after that open, so the checks
    // below also require a loaded screen to be refilled immediately.
    screen->OnCancelClicked();
    MessageScreen::Open(ArgsFor("plain"));
    EXPECT_TRUE(SameColour(m_Panel->get_color(), kOwn));
    EXPECT_TRUE(SameColour(m_Frame->get_color(), kOwnFrame)) << "each graphic gets its own colour back";
    EXPECT_TRUE(screen->extra->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(screen->confirmButton->get_interactable()) << "interactable again for the new message";
    // The second dialog is still open here, so only the first one has reported.
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("red false"));
}

TEST_F(MessageScreenTest, AFirstOpenWithoutATintLeavesEveryGraphicItsOwnColour)
{
    OpenArrived(ArgsFor("plain"));
    EXPECT_TRUE(SameColour(m_Panel->get_color(), kOwn));
    EXPECT_TRUE(SameColour(m_Frame->get_color(), kOwnFrame)) << "not painted in the first graphic's colour";
}

TEST_F(MessageScreenTest, WithoutAConfirmLabelTheLocalizedFallbackIsShown)
{
    auto* texts = Localization::Texts::New();
    texts->Add(Str(MessageScreen::kConfirmLabelKey), Str("Okay"));
    kestrum::test::UseLocalizedTexts(texts);
    MessageScreen::Args* args = ArgsFor("fallback");
    // ArgsFor fills in "Go", so the label has to be cleared to reach the fallback. The texts were
    // installed before the open because the label is looked up while the dialog is being filled.
    args->confirmLabel = nullptr;
    EXPECT_EQ(Shown(OpenArrived(args)->confirmText), "Okay");
}

TEST_F(MessageScreenTest, TheConfirmButtonWorksOnce)
{
    MessageScreen* screen = OpenArrived(ArgsFor("once"));
    screen->OnConfirmClicked();
    EXPECT_FALSE(screen->confirmButton->get_interactable());
    // The first answer stands: neither this second confirm nor the cancel after it may add an
    // entry to s_Heard.
    screen->OnConfirmClicked();
    screen->OnCancelClicked();
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("once true"));
    EXPECT_FALSE(screen->get_IsVisible());
}

TEST_F(MessageScreenTest, ArgumentsOfAnotherKindAreLoggedAndCloseTheScreenWithFalse)
{
    // Goes through the loader directly, since MessageScreen::Open accepts only its own argument
    // type. The foreign arguments still carry a callback, and it must hear false so that the
    // caller is not left waiting.
    ScreenLoader::Open(MessageScreen::get_StaticSceneName(), TaggedArgs::New("foreign"));
    MessageScreen* screen = Arrive();
    Frame();
    EXPECT_EQ(ErrorsContaining(MessageScreen::kNoArgsMessage), 1);
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("foreign false"));
    EXPECT_FALSE(screen->confirmButton->get_interactable());
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
}

TEST_F(MessageScreenTest, WithoutTintedGraphicsATintChangesNothing)
{
    MessageScreen::Args* red = ArgsFor("untinted");
    red->tint = Color::get_red();
    red->hasTint = true;
    MessageScreen* screen = OpenArrived(red, false);
    EXPECT_EQ(screen->defaultTints->get_Length(), 0);
    EXPECT_TRUE(SameColour(m_Panel->get_color(), kOwn));
    // Repeats the open on the same, still open screen with a null array, where the first pass had
    // an empty one.
    screen->tinted = nullptr;
    MessageScreen::Open(red);
    EXPECT_EQ(Shown(screen->titleText), "Title") << "the rest of the dialog is filled all the same";
}

TEST_F(MessageScreenTest, CloseIfOpenDismissesARegisteredMessageScreenOnly)
{
    // Nothing is open yet, so this call must do nothing; the single entry in s_Heard below
    // confirms that it reported no close.
    MessageScreen::CloseIfOpen();
    MessageScreen* screen = OpenArrived(ArgsFor("dismissed"));
    MessageScreen::CloseIfOpen();
    EXPECT_THAT(TaggedArgs::s_Heard, ElementsAre("dismissed false"));
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
}

TEST_F(MessageScreenTest, ShowAndWaitShowsTheLocalizedKeysAndEndsInTheFrameAfterTheDialogClosed)
{
    auto* texts = Localization::Texts::New();
    texts->Add(Str("notice.title"), Str("Well done"));
    texts->Add(Str("notice.body"), Str("The gate is open."));
    kestrum::test::UseLocalizedTexts(texts);
    const struct
    {
        bool confirmed;
        int32_t heldFrames;
    } cases[] = {{true, 0}, {false, 3}};
    // The screen's scene stays loaded, so the second dialog reuses it.
    MessageScreen* screen = nullptr;
    // Counting MoveNext calls that return true: the first case has one to open and one before the
    // answer, 2 in all; the second adds its 3 held frames and has 5. The call after the answer
    // returns false in both.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.confirmed);
        corvane::IteratorBlock* wait = MessageScreen::ShowAndWait(Str("notice.title"), Str("notice.body"));
        EXPECT_TRUE(wait->MoveNext()) << "the dialog is opened and waited for";
        // The object can be built only after the first MoveNext, because that step is what
        // requests the screen.
        if (screen == nullptr)
            screen = Arrive();
        Frame();
        // The title is shown in capitals, "Well done" becoming "WELL DONE", while the body keeps
        // its spelling.
        EXPECT_EQ(Shown(screen->titleText), "WELL DONE");
        EXPECT_EQ(Shown(screen->messageText), "The gate is open.");
        EXPECT_FALSE(screen->cancelButton->get_gameObject()->get_activeSelf())
            << "either answer only ends the wait: one button";
        for (int32_t frame = 0; frame < c.heldFrames; ++frame)
        {
            Frame();
            EXPECT_TRUE(wait->MoveNext()) << "still open in frame " << frame;
        }
        EXPECT_TRUE(wait->MoveNext());
        if (c.confirmed)
            screen->OnConfirmClicked();
        else
            screen->OnCancelClicked();
        EXPECT_FALSE(wait->MoveNext()) << "the wait ends in the next frame";
        EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    }
}
}
