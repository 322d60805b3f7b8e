#include "UISystem/EventSystem/PointerEventRecord.h"

#include "UISystem/UISystemAssembly.h"

CORVANE_DEFINE_CLASS(PointerEventRecord, UISystemAssembly, "KestrumEngine.EventSystems", "PointerEventRecord",
                     corvane::kClassPublic, CORVANE_FIELD(m_Position, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_position), CORVANE_METHOD(set_position))
