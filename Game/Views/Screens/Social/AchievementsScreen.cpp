/*
 * Shows the player's Game Center sign-in state and leads to the platform's own views. Refresh does
 * all the display work: it runs when the screen is shown or enabled, reads the texts and the
 * sign-in state, and sets each widget that is present. SignIn goes through a static listener that
 * does not depend on a screen instance, and a successful result goes to the player's progress.
 */
#include "Game/Views/Screens/Social/AchievementsScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameCenterConfig.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

void AchievementsScreen::Open()
{
    // The screen takes no arguments, so null is passed.
    ScreenLoader::Open(get_StaticSceneName(), nullptr);
}

corvane::String* AchievementsScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void AchievementsScreen::Refresh()
{
    GameConfig* config = GameConfig::get_Instance();
    GameCenterConfig* gameCenter = config != nullptr ? config->gameCenterConfig : nullptr;
    // A missing configuration or display text leads to an empty string, so the code below can use
    // the text without a null test.
    corvane::String* text = Object::op_Implicit(gameCenter) && gameCenter->displayText != nullptr
                                ? gameCenter->displayText->GetText()
                                : corvane::String::Empty();
    if (Object::op_Implicit(titleText))
        titleText->set_text(text);
    // The title's text is used a second time, as the single argument of the localized status
    // message.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    arguments->UncheckedAt(0) = text;
    if (Object::op_Implicit(statusText))
        statusText->set_text(Localization::GetWithArgs(corvane::String::New(kStatusKey), arguments));
    // The state is read once so that all the widgets agree. Signed out, the sign-in object shows
    // and the status hides; signed in, it is the other way round.
    const bool signedIn = GameCenterService::get_IsAuthenticated();
    if (Object::op_Implicit(signInObject))
        signInObject->get_gameObject()->SetActive(!signedIn);
    if (Object::op_Implicit(statusText))
        statusText->get_gameObject()->SetActive(signedIn);
    // The two buttons stay visible when signed out but cannot be pressed.
    if (Object::op_Implicit(achievementsButton))
        achievementsButton->set_interactable(signedIn);
    if (Object::op_Implicit(leaderboardButton))
        leaderboardButton->set_interactable(signedIn);
}

void AchievementsScreen::SignIn()
{
    // The listener has a null target because OnSignIn is static, so one object serves every
    // instance of the screen and holds none of them. The 1 is the argument count of OnSignIn and
    // has to match it.
    if (signInListener == nullptr)
        signInListener = static_cast<GameCenterSignInDone*>(
            System::MulticastDelegate::New(corvane::ClassOf<GameCenterSignInDone>(), nullptr,
                                           *corvane::ClassOf<AchievementsScreen>().FindMethod("OnSignIn", 1)));
    GameCenterService::Authenticate(signInListener);
}

void AchievementsScreen::OnSignIn(bool ok)
{
    // A failed sign-in changes nothing here.
    if (ok)
        Game::get_Progress()->RefreshAndReport();
}

void AchievementsScreen::ShowAchievements()
{
    // The platform view is requested first, and then the screen closes itself without waiting for
    // a result.
    GameCenterService::ShowAchievements();
    CloseNow(true);
}

void AchievementsScreen::ShowLeaderboards()
{
    GameCenterService::ShowLeaderboards();
    CloseNow(true);
}

void AchievementsButton::Hide()
{
    // A button without a target is accepted. Nothing in this class shows the target again.
    if (Object::op_Implicit(target))
        target->SetActive(false);
}

CORVANE_DEFINE_CLASS(AchievementsScreen, GameAssembly, "", "AchievementsScreen", corvane::kClassPublic,
                     CORVANE_FIELD(titleText, corvane::kFieldPublic), CORVANE_FIELD(statusText, corvane::kFieldPublic),
                     CORVANE_FIELD(signInObject, corvane::kFieldPublic),
                     CORVANE_FIELD(achievementsButton, corvane::kFieldPublic),
                     CORVANE_FIELD(leaderboardButton, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(signInListener, corvane::kFieldPrivate), CORVANE_METHOD(Open),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(OnShown), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(SignIn), CORVANE_METHOD(OnSignIn),
                     CORVANE_METHOD(ShowAchievements), CORVANE_METHOD(ShowLeaderboards))
CORVANE_DEFINE_CLASS(AchievementsButton, GameAssembly, "", "AchievementsButton", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_METHOD(Start), CORVANE_METHOD(Hide),
                     CORVANE_METHOD(OnClick))
