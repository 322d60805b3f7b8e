/*
 * Keeps a function-local list of element pointers that AddToManager appends to and
 * RemoveFromManager erases from. The list does not own its elements.
 */
#include "Runtime/TextRendering/GUIElement.h"

#include <algorithm>

namespace
{
dynamic_array<GUIElement*>& ActiveElements()
{
    static dynamic_array<GUIElement*> s_Elements(MemoryLabel::BaseObject);
    return s_Elements;
}
}

GUIElement::GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUIElement::~GUIElement() = default;

int32_t GUIElement::GetDynamicClassID() const
{
    return kClassID;
}

const dynamic_array<GUIElement*>& GUIElement::GetActiveElements()
{
    return ActiveElements();
}

void GUIElement::AddToManager()
{
    ActiveElements().push_back(this);
}

void GUIElement::RemoveFromManager()
{
    dynamic_array<GUIElement*>& elements = ActiveElements();
    // Erases one entry at most and ignores an element that is not listed; adding does not check
    // for duplicates.
    const auto found = std::find(elements.begin(), elements.end(), this);
    if (found != elements.end())
        elements.erase(found);
}
