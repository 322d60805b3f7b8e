/*
 * Setters for the shop's views that skip objects the engine's own test reports as missing, so
 * callers can pass references that were not assigned.
 */
#include "Game/Model/Shop/ShopViewUtil.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace ShopViewUtil
{
void SetActive(KestrumEngine::GameObject* object, bool active)
{
    // The object is tested first because its state is read through the pointer.
    if (Object::op_Implicit(object) && object->get_activeSelf() != active)
        object->SetActive(active);
}

void SetText(::Text* label, corvane::String* text)
{
    if (Object::op_Implicit(label))
        label->set_text(text);
}

void SetInteractable(Selectable* button, bool interactable)
{
    if (Object::op_Implicit(button))
        button->set_interactable(interactable);
}
}
