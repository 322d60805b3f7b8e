/*
 * Shows a message with a confirm and a cancel action. Open hands the arguments to the screen
 * loader; SetArgs takes them, fills the texts, tints the graphics and unlocks the confirm button,
 * or closes the screen at once when they are unusable. Both actions lock the confirm button and
 * then close with animation, passing true for confirm and false for cancel.
 */
#include "Game/Screens/MessageScreen.h"

#include "Game/GameAssembly.h"
#include "Game/Presentation/Localization.h"
#include "Game/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
void SetTextIfAlive(Text* text, corvane::String* value)
{
    if (Object::op_Implicit(text))
        text->set_text(value);
}
}

MessageScreen::Args* MessageScreen::Args::New(corvane::String* title, corvane::String* message,
                                              ScreenClosedCallback* onClosed)
{
    // The confirm label, the tint and the extra flag keep their initial values; a caller who wants
    // them sets them before Open.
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

corvane::String* MessageScreen::get_StaticSceneName()
{
    // Made once, and used by Open and CloseIfOpen alike, so both refer to the same scene.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void MessageScreen::CloseIfOpen()
{
    // The cast gives null for no screen or one of another type, and then nothing is closed.
    auto* screen = dynamic_cast<MessageScreen*>(ScreenLoader::GetScreen(get_StaticSceneName()));
    if (Object::op_Implicit(screen))
        screen->CloseAnimated(false);
}

void MessageScreen::SetArgs(ScreenArgs* received)
{
    // Arguments of another type become null and are handled like missing ones.
    args = dynamic_cast<Args*>(received);
    // The colour is read once, before ApplyTint first overwrites it; read again later, it could be
    // the tint of an earlier message.
    if (!hasDefaultTint && tinted != nullptr)
    {
        // The first live graphic gives the screen's own colour; with none nothing is tinted.
        for (Graphic* graphic : *tinted)
        {
            if (Object::op_Implicit(graphic))
            {
                defaultTint = graphic->get_color();
                hasDefaultTint = true;
                break;
            }
        }
    }
    if (args == nullptr)
    {
        SetConfirmInteractable(false);
        KestrumEngine::Debug::LogError(corvane::String::New(kNoArgsMessage));
        CloseNow(false);
        return;
    }
    SetTextIfAlive(titleText, args->title);
    SetTextIfAlive(messageText, args->message);
    // Without a label of its own, the message gets the localized standard one.
    SetTextIfAlive(confirmText, args->confirmLabel != nullptr
                                    ? args->confirmLabel
                                    : Localization::Get(corvane::String::New(kConfirmLabelKey)));
    SetConfirmInteractable(true);
    ApplyTint();
    if (Object::op_Implicit(extra))
        extra->get_gameObject()->SetActive(args->showExtra);
}

void MessageScreen::OnConfirmClicked()
{
    // Locked first, so a second tap during the closing animation cannot confirm again.
    SetConfirmInteractable(false);
    CloseAnimated(true);
}

void MessageScreen::OnCancelClicked()
{
    // Keeps a cancel from being followed by a confirm while the screen is still closing.
    SetConfirmInteractable(false);
    CloseAnimated(false);
}

void MessageScreen::SetConfirmInteractable(bool interactable)
{
    if (Object::op_Implicit(confirmButton))
        confirmButton->set_interactable(interactable);
}

void MessageScreen::ApplyTint()
{
    // The flag is set only after a graphic was found in the array, so past this check the array is
    // not null.
    if (!hasDefaultTint)
        return;
    // A message without a tint puts the default back, undoing the tint of the one before.
    const KestrumEngine::Color colour = args->hasTint ? args->tint : defaultTint;
    for (Graphic* graphic : *tinted)
    {
        if (Object::op_Implicit(graphic))
            graphic->set_color(colour);
    }
}

CORVANE_DEFINE_CLASS(MessageScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<MessageScreen>(), CORVANE_FIELD(title, corvane::kFieldPublic),
                     CORVANE_FIELD(message, corvane::kFieldPublic), CORVANE_FIELD(confirmLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(tint, corvane::kFieldPublic), CORVANE_FIELD(hasTint, corvane::kFieldPublic),
                     CORVANE_FIELD(showExtra, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MessageScreen, GameAssembly, "", "MessageScreen", corvane::kClassPublic,
                     CORVANE_FIELD(titleText, corvane::kFieldPublic), CORVANE_FIELD(messageText, corvane::kFieldPublic),
                     CORVANE_FIELD(confirmButton, corvane::kFieldPublic),
                     CORVANE_FIELD(confirmText, corvane::kFieldPublic), CORVANE_FIELD(extra, corvane::kFieldPublic),
                     CORVANE_FIELD(tinted, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_FIELD(defaultTint, corvane::kFieldPrivate),
                     CORVANE_FIELD(hasDefaultTint, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnConfirmClicked), CORVANE_METHOD(OnCancelClicked))
