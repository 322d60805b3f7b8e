#include "UISystem/EventSystem/PointerEventRecord.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/UISystemAssembly.h"

PointerEventRecord* PointerEventRecord::New(EventSystem* eventSystem)
{
    auto* made = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
    made->Construct(eventSystem);
    return made;
}

void PointerEventRecord::Construct(EventSystem* eventSystem)
{
    BaseEventRecord::Construct(eventSystem);
    hoveredObjects = GameObjectList::New();
}

void PointerEventRecord::set_pressedObject(GameObject* value)
{
    if (KestrumEngine::Object::op_Equality(m_PointerPress, value))
        return;
    m_LastPressed = m_PointerPress;
    m_PointerPress = value;
}

CORVANE_DEFINE_ENUM(PointerButton, UISystemAssembly, "KestrumEngine.EventSystems", "PointerButton",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Left), CORVANE_ENUM_VALUE(Right),
                    CORVANE_ENUM_VALUE(Middle))
CORVANE_DEFINE_CLASS(
    PointerEventRecord, UISystemAssembly, "KestrumEngine.EventSystems", "PointerEventRecord", corvane::kClassPublic,
    CORVANE_FIELD(m_PointerPress, corvane::kFieldPrivate), CORVANE_FIELD(hoveredObjects, corvane::kFieldPublic),
    CORVANE_FIELD(m_PointerEnter, corvane::kFieldPrivate), CORVANE_FIELD(m_LastPressed, corvane::kFieldPrivate),
    CORVANE_FIELD(m_RawPointerPress, corvane::kFieldPrivate), CORVANE_FIELD(m_PointerDrag, corvane::kFieldPrivate),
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
    CORVANE_METHOD(set_draggedObject), CORVANE_METHOD(get_clickEligible), CORVANE_METHOD(set_clickEligible),
    CORVANE_METHOD(get_pointerId), CORVANE_METHOD(set_pointerId), CORVANE_METHOD(get_position),
    CORVANE_METHOD(set_position), CORVANE_METHOD(get_delta), CORVANE_METHOD(set_delta),
    CORVANE_METHOD(get_pressPosition), CORVANE_METHOD(set_pressPosition), CORVANE_METHOD(get_worldPosition),
    CORVANE_METHOD(set_worldPosition), CORVANE_METHOD(get_worldNormal), CORVANE_METHOD(set_worldNormal),
    CORVANE_METHOD(get_clickTime), CORVANE_METHOD(set_clickTime), CORVANE_METHOD(get_clickCount),
    CORVANE_METHOD(set_clickCount), CORVANE_METHOD(get_scrollDelta), CORVANE_METHOD(set_scrollDelta),
    CORVANE_METHOD(get_dragThresholdEnabled), CORVANE_METHOD(set_dragThresholdEnabled), CORVANE_METHOD(get_dragging),
    CORVANE_METHOD(set_dragging), CORVANE_METHOD(get_button), CORVANE_METHOD(set_button), CORVANE_METHOD(IsMoving),
    CORVANE_METHOD(HasScroll))
