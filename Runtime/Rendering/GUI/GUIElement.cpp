/*
 * Base behaviour of GUI elements: hit tests go through the virtual GetScreenRect, and the manager
 * hooks queue the instance ID, or do nothing while no registry exists.
 */
#include "Runtime/Rendering/GUI/GUIElement.h"

#include "Runtime/Rendering/GUI/GUIElementRegistry.h"

GUIElement::GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUIElement::~GUIElement() = default;

int32_t GUIElement::GetDynamicClassID() const
{
    return kClassID;
}

void GUIElement::Draw(const Rectf&) {}

Rectf GUIElement::GetScreenRect(const Rectf&)
{
    return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf rect = GetScreenRect(cameraRect);
    // Of two rectangles meeting at x 50, only the right one is hit there.
    return rect.x <= point.x && rect.y <= point.y && point.x < rect.x + rect.width && point.y < rect.y + rect.height;
}

void GUIElement::AddToManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->QueueChange(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->QueueChange(false, GetInstanceID());
}
