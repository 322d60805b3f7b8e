/*
 * Runs a button that logs the player in or out of the social service and shows which of the two
 * states holds. Start hooks up the click and the logged-out event, then draws the current state. A
 * click either logs out or starts a coroutine that connects; Refresh follows when the event
 * arrives or the connection attempt ends. The state is asked of SocialLogin each time and is not
 * stored here.
 */
#include "Game/Views/PlatformServices/SocialConnectButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/PlatformServices/LoginFlow.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitSprite.h"

void SocialConnectButton::Start()
{
    // A handler already present means the event is already connected; the two tests keep a
    // repeated Start from adding a second one.
    if (loggedOutHandler == nullptr)
    {
        loggedOutHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginResult>(), this, "OnLoggedOut", 1);
        EventSubscription::Connect(SocialLogin::LoggedOut, loggedOutHandler);
    }
    if (clickHandler == nullptr)
    {
        clickHandler = static_cast<ObjectCallback*>(
            EventSubscription::HandlerOf(corvane::ClassOf<ObjectCallback>(), this, "OnClicked", 1));
        KitEventListener::AddTo(KitEventListener::Get(&corvane::Required(clickTarget))->whenClicked, clickHandler);
    }
    Refresh();
}

// SocialLogin::LoggedOut is static and outlives this button, so the handler has to be taken off
// here.
void SocialConnectButton::OnDestroy()
{
    EventSubscription::Disconnect(SocialLogin::LoggedOut, loggedOutHandler);
    // The click target may be gone before this component, so both it and its listener are tested
    // before the handler is removed.
    if (clickHandler != nullptr && KestrumEngine::Object::op_Implicit(clickTarget))
        if (auto* listener = clickTarget->GetComponent<KitEventListener>();
            KestrumEngine::Object::op_Implicit(listener))
            KitEventListener::RemoveFrom(listener->whenClicked, clickHandler);
    clickHandler = nullptr;
}

void SocialConnectButton::Refresh()
{
    const bool loggedIn = SocialLogin::IsLoggedIn();
    // The login state is read once, so the picture and the label cannot disagree. A look, image,
    // target or label that is not set makes Required throw.
    SocialButtonLook& look = corvane::Required(loggedIn ? loggedInLook : loggedOutLook);
    KitSprite& image = corvane::Required(buttonImage);
    image.set_sourceAtlas(look.atlas);
    image.set_shownSpriteName(look.spriteName);
    // A KitButton is optional. Where there is one, its normal sprite is set too, so that it agrees
    // with the image.
    if (auto* button = corvane::Required(clickTarget).GetComponent<KitButton>();
        KestrumEngine::Object::op_Implicit(button))
        button->set_normalSpriteName(look.spriteName);
    corvane::Required(label).set_text(Localization::Get(loggedIn ? loggedInLabelKey : loggedOutLabelKey));
}

void SocialConnectButton::OnClicked(KestrumEngine::GameObject* clicked)
{
    if (clicked != clickTarget)
        return;
    // Logging out does not redraw here: the button changes when OnLoggedOut is called with true.
    if (SocialLogin::IsLoggedIn())
    {
        services::SocialClientStandIn::Get().LogAction(kLogoutAction);
        SocialLogin::Logout(false);
        return;
    }
    services::SocialClientStandIn::Get().LogAction(kConnectAction);
    StartCoroutine(ConnectThenRefresh());
}

void SocialConnectButton::OnLoggedOut(bool value)
{
    if (value)
        Refresh();
}

corvane::Enumerator SocialConnectButton::ConnectThenRefresh()
{
    // Waits for the connection attempt to finish. Refresh then asks for the state anew, so an
    // attempt that did not log in shows the logged-out look again.
    co_yield LoginFlow::Connect();
    Refresh();
}

// OnLoggedOut and OnClicked are looked up by name in Start, so those names must stay in step with
// it. The two handler fields are not serialised; Start creates them at run time.
CORVANE_DEFINE_CLASS(SocialButtonLook, GameAssembly, "", "SocialButtonLook",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(atlas, corvane::kFieldPublic),
                     CORVANE_FIELD(spriteName, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SocialConnectButton, GameAssembly, "", "SocialConnectButton", corvane::kClassPublic,
                     CORVANE_FIELD(clickTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(buttonImage, corvane::kFieldPublic), CORVANE_FIELD(label, corvane::kFieldPublic),
                     CORVANE_FIELD(loggedOutLabelKey, corvane::kFieldPublic),
                     CORVANE_FIELD(loggedInLabelKey, corvane::kFieldPublic),
                     CORVANE_FIELD(loggedInLook, corvane::kFieldPublic),
                     CORVANE_FIELD(loggedOutLook, corvane::kFieldPublic),
                     CORVANE_FIELD(loggedOutHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(clickHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(OnClicked), CORVANE_METHOD(OnLoggedOut))
