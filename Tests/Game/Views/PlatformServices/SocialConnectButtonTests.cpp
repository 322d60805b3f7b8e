/*
 * Puts a connect button together by hand, clicks it and compares its sprites and label with the
 * state of the social login. A click travels from the event listener through the button to a login
 * or logout on the scripted client. The look follows the login state and not the click, so a
 * logout shows only after frames have passed and the client has let its user go.
 */
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/PlatformServices/SocialConnectButton.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/PlatformServices/SocialTestSupport.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using services::SocialClientStandIn;

namespace
{
using KestrumEngine::GameObject;

class SocialConnectButtonTest : public kestrum::test::SocialFixture
{
protected:
    void TearDown() override
    {
        // The button goes before the base fixture tears down, while the social state it listens to
        // is still there.
        if (m_Host != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Host);
        SocialFixture::TearDown();
    }
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }
    static SocialButtonLook* Look(const char* sprite)
    {
        auto* look = static_cast<SocialButtonLook*>(corvane::NewObject(corvane::ClassOf<SocialButtonLook>()));
        look->spriteName = Str(sprite);
        return look;
    }
    // Start is called by hand once the fields are filled, because it needs them: it subscribes the
    // button and shows the look for the current login state. Whatever login state a test wants at
    // start must therefore be set up before this call.
    SocialConnectButton* MakeButton()
    {
        m_Host = GameObject::New(Str("Social Button"));
        m_Host->AddComponent<KitButton>();
        auto* button = m_Host->AddComponent<SocialConnectButton>();
        button->clickTarget = m_Host;
        button->buttonImage = GameObject::New(Str("Image"))->AddComponent<KitSprite>();
        button->label = GameObject::New(Str("Label"))->AddComponent<UILabel>();
        button->loggedOutLabelKey = Str("settings.social.connect");
        button->loggedInLabelKey = Str("settings.social.logout");
        button->loggedInLook = Look("social-in");
        button->loggedOutLook = Look("social-out");
        button->Start();
        return button;
    }
    // The sprite shown, the button's normal sprite and the label, as one text.
    static std::string Shown(SocialConnectButton* button)
    {
        // Joining the three parts lets one comparison catch an image, a button sprite and a label
        // that disagree with each other.
        return button->buttonImage->get_shownSpriteName()->ToUtf8() + " " +
               button->clickTarget->GetComponent<KitButton>()->get_normalSpriteName()->ToUtf8() + " " +
               button->label->get_text()->ToUtf8();
    }
    // The label is looked up the same way as the button's, so the tests do not depend on the
    // wording in the language table.
    static std::string LoggedIn()
    {
        return "social-in social-in " + Localization::Get(Str("settings.social.logout"))->ToUtf8();
    }
    static std::string LoggedOut()
    {
        return "social-out social-out " + Localization::Get(Str("settings.social.connect"))->ToUtf8();
    }
    // The user comes from a restored session. The scripted outcome for a login is failure, so no
    // login dialog can account for being logged in.
    void StartLoggedIn() { StartRestored("user-1", SocialClientStandIn::LoginOutcome::kFails, 3); }
    // Matches a whole recorded call, not a part of one.
    static bool Called(const std::string& call)
    {
        const auto& calls = SocialClientStandIn::Get().Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    GameObject* m_Host = nullptr;
};

TEST_F(SocialConnectButtonTest, TheLookAndLabelFollowTheLoginState)
{
    SocialConnectButton* button = MakeButton();
    EXPECT_EQ(Shown(button), LoggedOut());
    StartLoggedIn();
    // The login came after Start, so the test asks for the new look itself.
    button->Refresh();
    EXPECT_EQ(Shown(button), LoggedIn());
}

TEST_F(SocialConnectButtonTest, AClickWhileLoggedInShowsTheLoggedOutLookOnlyOnceTheLogoutEnded)
{
    StartLoggedIn();
    SocialConnectButton* button = MakeButton();
    ASSERT_EQ(Shown(button), LoggedIn());
    KitEventListener::Get(m_Host)->OnPointerClick();
    EXPECT_TRUE(Called(std::string("action ") + SocialConnectButton::kLogoutAction));
    EXPECT_EQ(Shown(button), LoggedIn()) << "the client still reports its user";
    // Polls for up to 30 frames, since the client takes some frames to end the session.
    ASSERT_TRUE(RunFramesUntil([] { return !SocialLogin::IsLoggedIn(); }, 30));
    // No Refresh is called here: the button changes its look on hearing that the logout has ended.
    EXPECT_EQ(Shown(button), LoggedOut());
}

TEST_F(SocialConnectButtonTest, AConnectThatEndsLoggedOutKeepsTheLoggedOutLook)
{
    SocialConnectButton* button = MakeButton();
    KitEventListener::Get(m_Host)->OnPointerClick();
    EXPECT_TRUE(Called(std::string("action ") + SocialConnectButton::kConnectAction));
    // The condition is never true, so each call runs its one frame and ten frames pass in all,
    // time enough for the login to end.
    for (int frame = 0; frame < 10; ++frame)
        RunFramesUntil([] { return false; }, 1);
    EXPECT_FALSE(SocialLogin::IsLoggedIn());
    EXPECT_EQ(Shown(button), LoggedOut());
    // The failed login must also give back its wait, or the game would go on showing itself as
    // busy.
    EXPECT_FALSE(WaitTracker::get_IsAnyWaiting());
}

TEST_F(SocialConnectButtonTest, ClicksOfOtherObjectsAreIgnoredAndADestroyedButtonHearsNothing)
{
    StartLoggedIn();
    SocialConnectButton* button = MakeButton();
    // Hands the handler a foreign object directly. It compares the object with clickTarget and
    // leaves the login alone.
    button->OnClicked(GameObject::New(Str("Elsewhere")));
    EXPECT_FALSE(Called(std::string("action ") + SocialConnectButton::kLogoutAction));
    // Called directly, not through destruction, so the host and its event listener stay usable.
    // That allows the click below, which has to reach nobody.
    button->OnDestroy();
    EXPECT_EQ(KitEventListener::Get(m_Host)->whenClicked, nullptr);
    EXPECT_EQ(SocialLogin::LoggedOut, nullptr);
    KitEventListener::Get(m_Host)->OnPointerClick();
    EXPECT_FALSE(Called(std::string("action ") + SocialConnectButton::kLogoutAction));
}
}
