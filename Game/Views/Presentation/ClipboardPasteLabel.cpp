/*
 * Polls the keyboard each frame and, on a paste shortcut, copies the clipboard's text into the
 * label that Awake found.
 */
#include "Game/Views/Presentation/ClipboardPasteLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/Clipboard.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Text/UILabel.h"

void ClipboardPasteLabel::Awake()
{
    label = get_gameObject()->GetComponent<UILabel>();
    if (!KestrumEngine::Object::op_Implicit(label))
        label = GetComponentInChildren<UILabel>(false);
}

void ClipboardPasteLabel::Update()
{
    using KestrumEngine::Input;
    const bool modifierHeld = Input::GetKeyInt(kKeyLeftControl) || Input::GetKeyInt(kKeyRightControl) ||
                              Input::GetKeyInt(kKeyLeftCommand) || Input::GetKeyInt(kKeyRightCommand);
    // The modifier is read as held but V as newly pressed, so keeping both down pastes once, and
    // pressing V before the modifier does nothing.
    if (modifierHeld && Input::GetKeyDownInt(kKeyV))
        Paste();
}

void ClipboardPasteLabel::Paste()
{
    // Awake may have found no label; the clipboard is then not read at all.
    if (!KestrumEngine::Object::op_Implicit(label))
        return;
    label->set_text(Clipboard::GetText());
}

CORVANE_DEFINE_CLASS(ClipboardPasteLabel, GameAssembly, "", "ClipboardPasteLabel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Update),
                     CORVANE_METHOD(Paste))
