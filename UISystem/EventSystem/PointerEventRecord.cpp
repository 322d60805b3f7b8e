/*
 * Creates pointer records, tracks the change of pressed object, finds the camera behind a raycast
 * hit and renders a record as text for diagnostics. New allocates a record and runs Construct,
 * which prepares the base part and the hovered list. The text is assembled as UTF-8 from small
 * helpers that cope with missing objects and names, and becomes a runtime string only at the end.
 * The class table at the bottom exposes the members to the runtime and marks the world position
 * and normal accessors as obsolete.
 */
#include "UISystem/EventSystem/PointerEventRecord.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"
#include "UISystem/UISystemAssembly.h"

#include <cstdio>
#include <string>

PointerEventRecord* PointerEventRecord::New(EventSystem* eventSystem)
{
    auto* made = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
    made->Construct(eventSystem);
    return made;
}

void PointerEventRecord::Construct(EventSystem* eventSystem)
{
    BaseEventRecord::Construct(eventSystem);
    // The hover walk in InputModuleBase reads and edits this list without a null test, so it must
    // exist from the start.
    hoveredObjects = GameObjectList::New();
}

// Starting from null, setting A and then null leaves A as the last pressed object. Setting B after
// that makes the last pressed object null again, because the value held just before is what moves
// over.
void PointerEventRecord::set_pressedObject(GameObject* value)
{
    // Without this return, setting the held object again would copy it into m_LastPressed and lose
    // the earlier one.
    if (KestrumEngine::Object::op_Equality(m_PointerPress, value))
        return;
    m_LastPressed = m_PointerPress;
    m_PointerPress = value;
}

// Serves both get_enterCamera and get_pressCamera. An empty hit has no module and gives null, so
// callers must expect a null camera.
KestrumEngine::Camera* PointerEventRecord::CameraOf(const RaycastResult& hit)
{
    if (KestrumEngine::Object::op_Equality(hit.module, nullptr))
        return nullptr;
    return hit.module->get_eventCamera();
}

namespace
{
// Tells two cases apart in the text: a missing object prints as null, while an object without a
// name string prints as nothing.
std::string NameOf(KestrumEngine::GameObject* gameObject)
{
    if (KestrumEngine::Object::op_Equality(gameObject, nullptr))
        return "null";
    corvane::String* name = gameObject->get_name();
    return name != nullptr ? name->ToUtf8() : "";
}

std::string VectorText(KestrumEngine::Vector2 value)
{
    // The size passed to snprintf bounds the write, so extremely large coordinates are cut short
    // instead of running past the buffer.
    char text[64];
    // One decimal each: (12.34, 5) prints as (12.3, 5.0). The casts spell out the double that a
    // variadic call passes for a float.
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(value.x), static_cast<double>(value.y));
    return text;
}

// The world position and normal of a record were never written; the hits hold them.
corvane::AttributeSpec ObsoleteWorldPosition()
{
    return corvane::Attribute<System::ObsoleteAttribute>(
        "Use either pointerCurrentRaycast.worldPosition or pointerPressRaycast.worldPosition");
}

corvane::AttributeSpec ObsoleteWorldNormal()
{
    return corvane::Attribute<System::ObsoleteAttribute>(
        "Use either pointerCurrentRaycast.worldNormal or pointerPressRaycast.worldNormal");
}

// Turns a null string into empty text, so one hit without a description does not stop the rest of
// the record from being printed.
std::string HitText(const RaycastResult& hit)
{
    corvane::String* text = hit.ToString();
    return text != nullptr ? text->ToUtf8() : "";
}
}

// Only reads the record, so it can be called at any point of event handling. It prints one
// labelled value per line, with each hit below its own heading; the pointer id, button and click
// count are not part of it.
corvane::String* PointerEventRecord::ToString()
{
    const std::string text =
        "Position: " + VectorText(m_Position) + "\ndelta: " + VectorText(m_Delta) +
        "\neligibleForClick: " + (m_EligibleForClick ? "True" : "False") + "\npointerEnter: " + NameOf(m_PointerEnter) +
        "\npointerPress: " + NameOf(m_PointerPress) + "\nlastPointerPress: " + NameOf(m_LastPressed) +
        "\npointerDrag: " + NameOf(m_PointerDrag) + "\nUse Drag Threshold: " + (m_UseDragThreshold ? "True" : "False") +
        "\nCurrent Raycast:\n" + HitText(m_PointerCurrentRaycast) + "\nPress Raycast:\n" +
        HitText(m_PointerPressRaycast);
    return corvane::String::New(text.c_str());
}

// The PointerButton enum is registered here too, next to the record that stores it. In the class
// table hoveredObjects is the one public field; the others are listed as private and reached
// through their accessors. The four obsolete accessors stay callable and carry a message naming
// the raycast properties to use instead.
CORVANE_DEFINE_ENUM(PointerButton, UISystemAssembly, "KestrumEngine.EventSystems", "PointerButton",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Left), CORVANE_ENUM_VALUE(Right),
                    CORVANE_ENUM_VALUE(Middle))
CORVANE_DEFINE_CLASS(
    PointerEventRecord, UISystemAssembly, "KestrumEngine.EventSystems", "PointerEventRecord", corvane::kClassPublic,
    CORVANE_FIELD(m_PointerPress, corvane::kFieldPrivate), CORVANE_FIELD(hoveredObjects, corvane::kFieldPublic),
    CORVANE_FIELD(m_PointerEnter, corvane::kFieldPrivate), CORVANE_FIELD(m_LastPressed, corvane::kFieldPrivate),
    CORVANE_FIELD(m_RawPointerPress, corvane::kFieldPrivate), CORVANE_FIELD(m_PointerDrag, corvane::kFieldPrivate),
    CORVANE_FIELD(m_PointerCurrentRaycast, corvane::kFieldPrivate),
    CORVANE_FIELD(m_PointerPressRaycast, corvane::kFieldPrivate),
    CORVANE_FIELD(m_EligibleForClick, corvane::kFieldPrivate), CORVANE_FIELD(m_PointerId, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Position, corvane::kFieldPrivate), CORVANE_FIELD(m_Delta, corvane::kFieldPrivate),
    CORVANE_FIELD(m_PressPosition, corvane::kFieldPrivate), CORVANE_FIELD(m_WorldPosition, corvane::kFieldPrivate),
    CORVANE_FIELD(m_WorldNormal, corvane::kFieldPrivate), CORVANE_FIELD(m_ClickTime, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ClickCount, corvane::kFieldPrivate), CORVANE_FIELD(m_ScrollDelta, corvane::kFieldPrivate),
    CORVANE_FIELD(m_UseDragThreshold, corvane::kFieldPrivate), CORVANE_FIELD(m_Dragging, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Button, corvane::kFieldPrivate), CORVANE_METHOD_NAMED(".ctor", &PointerEventRecord::Construct),
    CORVANE_METHOD(get_pressedObject), CORVANE_METHOD(set_pressedObject), CORVANE_METHOD(get_enteredObject),
    CORVANE_METHOD(set_enteredObject), CORVANE_METHOD(get_lastPressedObject), CORVANE_METHOD(set_lastPressedObject),
    CORVANE_METHOD(get_rawPressedObject), CORVANE_METHOD(set_rawPressedObject), CORVANE_METHOD(get_draggedObject),
    CORVANE_METHOD(set_draggedObject), CORVANE_METHOD(get_pointerCurrentRaycast),
    CORVANE_METHOD(set_pointerCurrentRaycast), CORVANE_METHOD(get_pointerPressRaycast),
    CORVANE_METHOD(set_pointerPressRaycast), CORVANE_METHOD(get_enterCamera), CORVANE_METHOD(get_pressCamera),
    CORVANE_METHOD(ToString), CORVANE_METHOD(get_clickEligible), CORVANE_METHOD(set_clickEligible),
    CORVANE_METHOD(get_pointerId), CORVANE_METHOD(set_pointerId), CORVANE_METHOD(get_position),
    CORVANE_METHOD(set_position), CORVANE_METHOD(get_delta), CORVANE_METHOD(set_delta),
    CORVANE_METHOD(get_pressPosition), CORVANE_METHOD(set_pressPosition),
    CORVANE_METHOD(get_worldPosition).With(ObsoleteWorldPosition()),
    CORVANE_METHOD(set_worldPosition).With(ObsoleteWorldPosition()),
    CORVANE_METHOD(get_worldNormal).With(ObsoleteWorldNormal()),
    CORVANE_METHOD(set_worldNormal).With(ObsoleteWorldNormal()), CORVANE_METHOD(get_clickTime),
    CORVANE_METHOD(set_clickTime), CORVANE_METHOD(get_clickCount), CORVANE_METHOD(set_clickCount),
    CORVANE_METHOD(get_scrollDelta), CORVANE_METHOD(set_scrollDelta), CORVANE_METHOD(get_dragThresholdEnabled),
    CORVANE_METHOD(set_dragThresholdEnabled), CORVANE_METHOD(get_dragging), CORVANE_METHOD(set_dragging),
    CORVANE_METHOD(get_button), CORVANE_METHOD(set_button), CORVANE_METHOD(IsMoving), CORVANE_METHOD(HasScroll))
