/*
 * Creates navigation move records and registers them, together with the direction enum, with the
 * script runtime. New only binds the event system; the caller fills in the vector and the
 * direction through the setters.
 */
#include "UISystem/EventSystem/AxisEventRecord.h"

#include "UISystem/UISystemAssembly.h"

AxisEventRecord* AxisEventRecord::New(EventSystem* eventSystem)
{
    auto* made = static_cast<AxisEventRecord*>(corvane::NewObject(corvane::ClassOf<AxisEventRecord>()));
    // Allocation and construction are separate steps, so the record has its event system only
    // after this call.
    made->Construct(eventSystem);
    return made;
}

CORVANE_DEFINE_ENUM(NavigationDirection, UISystemAssembly, "KestrumEngine.EventSystems", "NavigationDirection",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Left), CORVANE_ENUM_VALUE(Up), CORVANE_ENUM_VALUE(Right),
                    CORVANE_ENUM_VALUE(Down), CORVANE_ENUM_VALUE(None))
CORVANE_DEFINE_CLASS(AxisEventRecord, UISystemAssembly, "KestrumEngine.EventSystems", "AxisEventRecord",
                     corvane::kClassPublic, CORVANE_FIELD(m_MoveVector, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_MoveDirection, corvane::kFieldPrivate), CORVANE_METHOD(get_moveVector),
                     CORVANE_METHOD(set_moveVector), CORVANE_METHOD(get_moveDirection),
                     CORVANE_METHOD(set_moveDirection))
