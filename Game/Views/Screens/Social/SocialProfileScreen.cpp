/*
 * Shows the signed-in player's greeting and picture, drawn from the current login and session
 * state. Enabling draws once and then connects four handlers; the session and login callbacks lead
 * to Refresh, which takes nothing from the event and reads the state again. The handlers are kept
 * in fields so that disabling can disconnect the same delegates that were connected. Refresh tests
 * each view object before using it, so a scene may leave some of them unset.
 */
#include "Game/Views/Screens/Social/SocialProfileScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/WholeTextureSprite.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

void SocialProfileScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* SocialProfileScreen::get_StaticSceneName()
{
    // A function-local static: the string is built on the first call and the same object is
    // returned from then on.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void SocialProfileScreen::OnEnable()
{
    // Drawn before connecting, because the events tell only of later changes; a login made while
    // the screen was disabled is picked up here.
    Refresh();
    sessionHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<SessionChangedHandler>(), this, "OnSessionChanged", 1);
    EventSubscription::Connect(SessionBase::Changed, sessionHandler);
    loggedInHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginResult>(), this, "OnLoginFlag", 1);
    EventSubscription::Connect(SocialLogin::LoggedIn, loggedInHandler);
    // Login and logout share OnLoginFlag, but each has its own delegate and field, matched one to
    // one by the disconnects in OnDisable.
    loggedOutHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginResult>(), this, "OnLoginFlag", 1);
    EventSubscription::Connect(SocialLogin::LoggedOut, loggedOutHandler);
    codeHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginStateChanged>(), this, "OnLoginCode", 1);
    EventSubscription::Connect(SocialLogin::LoginStateChanged, codeHandler);
}

void SocialProfileScreen::OnDisable()
{
    EventSubscription::Disconnect(SessionBase::Changed, sessionHandler);
    EventSubscription::Disconnect(SocialLogin::LoggedIn, loggedInHandler);
    EventSubscription::Disconnect(SocialLogin::LoggedOut, loggedOutHandler);
    EventSubscription::Disconnect(SocialLogin::LoginStateChanged, codeHandler);
    Unregister();
    StopAllCoroutines();
}

void SocialProfileScreen::OnSessionChanged(SessionBase* session)
{
    // The null test matters when there is no current session: a null argument would then equal the
    // null from Game and cause a redraw.
    if (session != nullptr && session == static_cast<SessionBase*>(Game::get_Session()))
        Refresh();
}

void SocialProfileScreen::OnLoginFlag(bool value)
{
    (void)value;
    Refresh();
}

void SocialProfileScreen::OnLoginCode(int32_t code)
{
    if (code == 1)
        Refresh();
}

void SocialProfileScreen::Refresh()
{
    const bool signedIn = SocialLogin::IsLoggedIn();
    GameSession* session = Game::get_Session();
    BackendProfile* account = session != nullptr ? session->get_Account() : nullptr;
    // Evaluated left to right, so the account is tested before its name is read. A login without a
    // session, or with an empty name, counts as not named.
    const bool named = signedIn && account != nullptr && !corvane::String::IsNullOrEmpty(account->get_DisplayName());
    // A true named implies an account, so its picture can be read here. The cast gives null for a
    // picture that is not a Texture2D, and the frame then stays hidden.
    auto* picture = named ? dynamic_cast<KestrumEngine::Texture2D*>(account->get_Picture()) : nullptr;
    const bool hasPicture = Object::op_Implicit(picture);
    if (Object::op_Implicit(greeting))
        greeting->get_gameObject()->SetActive(named);
    if (Object::op_Implicit(avatarFrame))
        avatarFrame->SetActive(named && hasPicture);
    if (!named)
        return;
    if (Object::op_Implicit(greeting))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        arguments->UncheckedAt(0) = account->get_DisplayName();
        greeting->set_text(Localization::GetWithArgs(corvane::String::New(kGreetingKey), arguments));
    }
    // Without a picture the sprite is cleared, so one from an earlier refresh does not stay.
    if (Object::op_Implicit(avatar))
        avatar->set_sprite(hasPicture ? WholeTextureSprite(picture) : nullptr);
}

CORVANE_DEFINE_CLASS(SocialProfileScreen, GameAssembly, "", "SocialProfileScreen", corvane::kClassPublic,
                     CORVANE_FIELD(greeting, corvane::kFieldPublic), CORVANE_FIELD(avatar, corvane::kFieldPublic),
                     CORVANE_FIELD(avatarFrame, corvane::kFieldPublic),
                     CORVANE_FIELD(sessionHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(loggedInHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(loggedOutHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(codeHandler, corvane::kFieldPrivate), CORVANE_METHOD(Open),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(OnShown), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnSessionChanged), CORVANE_METHOD(OnLoginFlag),
                     CORVANE_METHOD(OnLoginCode), CORVANE_METHOD(Refresh))
