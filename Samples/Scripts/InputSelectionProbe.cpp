/*
 * Asks an input field for the focus once, then polls it each frame until it is focused and sets a
 * selection in it. Start makes the request and Update waits for its effect. The `selected` flag
 * ends the waiting, so the selection is applied and logged once and later changes to it are left
 * alone.
 */
#include "Samples/Scripts/InputSelectionProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/InputField/InputField.h"

#include <string>

namespace Showcase
{
void InputSelectionProbe::Start()
{
    if (!KestrumEngine::Object::op_Implicit(field))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("InputSelectionProbe: the input field is missing"));
        return;
    }
    field->ActivateInputField();
}

void InputSelectionProbe::Update()
{
    // The field takes the focus in a late update after the request.
    if (selected || !KestrumEngine::Object::op_Implicit(field) || !field->get_isFocused())
        return;
    selected = true;
    field->set_selectionAnchorPosition(anchor);
    field->set_selectionFocusPosition(focus);
    field->ForceLabelUpdate();
    // The positions are read back from the field, so the log reports what the field holds after
    // the update rather than the two configured numbers.
    const std::string line = "InputSelectionProbe: selected " + std::to_string(field->get_selectionAnchorPosition()) +
                             "-" + std::to_string(field->get_selectionFocusPosition());
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::InputSelectionProbe, SamplesAssembly, "Showcase", "InputSelectionProbe",
                     corvane::kClassPublic, CORVANE_FIELD(field, corvane::kFieldPublic),
                     CORVANE_FIELD(anchor, corvane::kFieldPublic), CORVANE_FIELD(focus, corvane::kFieldPublic),
                     CORVANE_FIELD(selected, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
