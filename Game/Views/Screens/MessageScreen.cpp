/*
 * Runs the general message dialog, from building its arguments to reporting the answer. Open hands
 * an Args to ScreenLoader under the scene name, and SetArgs then fills the labels, buttons and
 * tint from it. The two click handlers close the screen with true or false, while ShowAndWait
 * wraps the same path in a coroutine. Game rules reach the dialog through the answer registered
 * near the end. The graphics' own colours are kept once, before the first tint, because later
 * openings of the same screen restore from them.
 */
#include "Game/Views/Screens/MessageScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenCloseWait.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

using KestrumEngine::Object;

namespace
{
// An unset or destroyed label is skipped, so a dialog laid out without one still shows the rest.
void SetTextIfAlive(Text* text, corvane::String* value)
{
    if (Object::op_Implicit(text))
        text->set_text(value);
}
}

MessageScreen::Args* MessageScreen::Args::New(corvane::String* title, corvane::String* message,
                                              ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    args->title = title;
    args->message = message;
    args->onClosed = onClosed;
    return args;
}

void MessageScreen::Open(Args* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

// The wait object supplies the close callback and holds the flag polled below. The flag is tested
// before each yield, so a dialog that has already reported closed costs no further frame.
corvane::Enumerator MessageScreen::ShowAndWait(corvane::String* titleKey, corvane::String* bodyKey)
{
    ScreenCloseWait* wait = ScreenCloseWait::New();
    Args* args =
        Args::New(Localization::Get(titleKey)->ToUpperInvariant(), Localization::Get(bodyKey), wait->Callback());
    // Either answer only ends the wait.
    args->showCancel = false;
    Open(args);
    while (!wait->closed)
        co_yield nullptr;
}

// The string is made on the first call and the same object is returned from then on.
corvane::String* MessageScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void MessageScreen::CloseIfOpen()
{
    // The cast gives null both when no screen is registered under the name and when it is of
    // another class, so one test covers these cases.
    auto* screen = dynamic_cast<MessageScreen*>(ScreenLoader::GetScreen(get_StaticSceneName()));
    if (Object::op_Implicit(screen))
        screen->CloseAnimated(false);
}

void MessageScreen::SetArgs(ScreenArgs* received)
{
    args = dynamic_cast<Args*>(received);
    // This must come before ApplyTint, which overwrites the colours being kept.
    KeepDefaultTints();
    if (args == nullptr)
    {
        // Confirm is disabled before the screen closes, so this path can only end with false.
        SetConfirmInteractable(false);
        KestrumEngine::Debug::LogError(corvane::String::New(kNoArgsMessage));
        CloseNow(false);
        return;
    }
    SetTextIfAlive(titleText, args->title);
    SetTextIfAlive(messageText, args->message);
    // Only a null label falls back to the localized one; an empty string from the caller is shown
    // as it is.
    SetTextIfAlive(confirmText, args->confirmLabel != nullptr
                                    ? args->confirmLabel
                                    : Localization::Get(corvane::String::New(kConfirmLabelKey)));
    // A reused screen arrives with confirm disabled by its last click, so each opening enables it
    // again.
    SetConfirmInteractable(true);
    ApplyTint();
    if (Object::op_Implicit(extra))
        extra->get_gameObject()->SetActive(args->showExtra);
    if (Object::op_Implicit(cancelButton))
        cancelButton->get_gameObject()->SetActive(args->showCancel);
}

void MessageScreen::OnConfirmClicked()
{
    // Disabled before the closing starts, so that a second click does not answer again; the next
    // SetArgs enables it.
    SetConfirmInteractable(false);
    CloseAnimated(true);
}

void MessageScreen::OnCancelClicked()
{
    // Confirm is the button disabled here too: once cancel is chosen, a late confirm must not turn
    // the answer into true.
    SetConfirmInteractable(false);
    CloseAnimated(false);
}

void MessageScreen::SetConfirmInteractable(bool interactable)
{
    if (Object::op_Implicit(confirmButton))
        confirmButton->set_interactable(interactable);
}

void MessageScreen::KeepDefaultTints()
{
    // Only the first call with a tinted list copies the colours. A second copy after a tinted
    // opening would keep that tint as the default.
    if (defaultTints != nullptr || tinted == nullptr)
        return;
    defaultTints = corvane::Array<KestrumEngine::Color>::New(tinted->get_Length());
    for (int32_t i = 0; i < tinted->get_Length(); ++i)
    {
        Graphic* graphic = (*tinted)[i];
        if (Object::op_Implicit(graphic))
            (*defaultTints)[i] = graphic->get_color();
    }
}

void MessageScreen::ApplyTint()
{
    if (defaultTints == nullptr || tinted == nullptr)
        return;
    // Both arrays are indexed by the same i, so the shorter one sets the limit: with 4 graphics
    // and 3 kept colours, only places 0 to 2 are touched.
    const int32_t count = std::min(tinted->get_Length(), defaultTints->get_Length());
    for (int32_t i = 0; i < count; ++i)
    {
        Graphic* graphic = (*tinted)[i];
        if (Object::op_Implicit(graphic))
            graphic->set_color(args->hasTint ? args->tint : (*defaultTints)[i]);
    }
}

namespace
{
// The messages the game's rules show open this screen. Installed before main: the game is linked whole, so every
// program with the request has this answer too.
struct MessageScreenRequestsRegistrar
{
    MessageScreenRequestsRegistrar()
    {
        ViewRequests::answers.openMessage = [](corvane::String* title, corvane::String* message, bool showExtra,
                                               ScreenClosedCallback* onClosed) {
            // Everything but showExtra stays at its default here: the localized confirm label, no
            // tint and a visible cancel button.
            MessageScreen::Args* args = MessageScreen::Args::New(title, message, onClosed);
            args->showExtra = showExtra;
            MessageScreen::Open(args);
        };
    }
} s_MessageScreenRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(MessageScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<MessageScreen>(), CORVANE_FIELD(title, corvane::kFieldPublic),
                     CORVANE_FIELD(message, corvane::kFieldPublic), CORVANE_FIELD(confirmLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(tint, corvane::kFieldPublic), CORVANE_FIELD(hasTint, corvane::kFieldPublic),
                     CORVANE_FIELD(showExtra, corvane::kFieldPublic), CORVANE_FIELD(showCancel, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MessageScreen, GameAssembly, "", "MessageScreen", corvane::kClassPublic,
                     CORVANE_FIELD(titleText, corvane::kFieldPublic), CORVANE_FIELD(messageText, corvane::kFieldPublic),
                     CORVANE_FIELD(confirmButton, corvane::kFieldPublic),
                     CORVANE_FIELD(cancelButton, corvane::kFieldPublic),
                     CORVANE_FIELD(confirmText, corvane::kFieldPublic), CORVANE_FIELD(extra, corvane::kFieldPublic),
                     CORVANE_FIELD(tinted, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_FIELD(defaultTints, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnConfirmClicked), CORVANE_METHOD(OnCancelClicked),
                     CORVANE_METHOD(ShowAndWait))
