/*
 * Checks a message screen that takes its texts and an optional retry action from one arguments
 * object. Each test builds a screen with its labels and retry button, passes arguments through
 * SetArgs and reads back the texts, the offer to retry and the button's active state. Arguments of
 * the wrong kind must be reported and leave nothing to retry.
 */
#include "Game/Views/SceneFlow/SyncMessageScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace sync_message_screen_tests
{
using KestrumEngine::GameObject;

class SyncMessageScreenTest : public kestrum::test::ScreenFixture
{
protected:
    // Each object is registered for destruction at teardown, so the tests need no cleanup of their
    // own.
    GameObject* Host(const char* name) { return DestroyedAtTearDown(GameObject::New(corvane::String::New(name))); }
    ::Text* NewText(const char* name) { return Host(name)->AddComponent<::Text>(); }
    SyncMessageScreen* NewScreen()
    {
        auto* screen = Host("Sync Message Screen")->AddComponent<SyncMessageScreen>();
        screen->titleText = NewText("Title");
        screen->messageText = NewText("Message");
        screen->detailText = NewText("Detail");
        screen->retryButton = Host("Retry");
        return screen;
    }
    static std::string Shown(::Text* text)
    {
        // A missing text becomes a readable word, so a failed comparison shows it apart from an
        // empty text and does not dereference null.
        return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(null)";
    }
    // An action that is never run here.
    static System::Action* SomeAction(SyncMessageScreen* screen)
    {
        // The method is looked up by name and parameter count and the result is dereferenced, so
        // OnOkClicked has to stay registered without parameters.
        return static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), screen,
                                           *corvane::ClassOf<SyncMessageScreen>().FindMethod("OnOkClicked", 0)));
    }
};

TEST_F(SyncMessageScreenTest, TheModeChoosesTheTextsAndTheRetryIsOfferedOnlyWhenAllowedWithAnAction)
{
    // A retry needs all three: an action, permission and the first mode. Each of the last three
    // rows breaks one of these; the last has both action and permission, yet its mode alone rules
    // the retry out.
    const struct
    {
        const char* what;
        bool withAction;
        bool retryAllowed;
        bool secondMode;
        const char* title;
        bool offersRetry;
    } cases[] = {
        {"an error that may be retried", true, true, false, SyncMessageScreen::kFailedTitleKey, true},
        {"an error after a login", true, false, false, SyncMessageScreen::kFailedTitleKey, false},
        {"an error without an action", false, true, false, SyncMessageScreen::kFailedTitleKey, false},
        {"the failed take-over", true, true, true, SyncMessageScreen::kConflictTitleKey, false},
    };
    // One screen serves all the cases, so after the first one SetArgs also has to withdraw an
    // offer made earlier.
    SyncMessageScreen* screen = NewScreen();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        screen->SetArgs(SyncMessageScreen::Args::New(corvane::String::New("HTTP 500"),
                                                     c.withAction ? SomeAction(screen) : nullptr, c.retryAllowed,
                                                     c.secondMode));
        // No localization data is loaded here, so each text shows its key.
        EXPECT_EQ(Shown(screen->titleText), c.title);
        EXPECT_EQ(Shown(screen->detailText), "HTTP 500");
        EXPECT_EQ(screen->get_OffersRetry(), c.offersRetry);
        EXPECT_EQ(screen->retryButton->get_activeSelf(), c.offersRetry);
    }
}

TEST_F(SyncMessageScreenTest, ArgumentsOfAnotherKindAreRefusedWithAnError)
{
    SyncMessageScreen* screen = NewScreen();
    // Arguments of the base type and null are both refused, with one error each, hence the count
    // of 2 below.
    screen->SetArgs(ScreenArgs::New());
    screen->SetArgs(nullptr);
    EXPECT_EQ(ErrorsContaining(SyncMessageScreen::kNoArgsMessage), 2);
    EXPECT_FALSE(screen->get_OffersRetry());
    // The click is made directly, past the button that is not on offer, to show that the handler
    // copes without arguments.
    screen->OnRetryClicked();
    EXPECT_EQ(screen->pendingRetry, nullptr) << "nothing to retry without arguments";
}
}
