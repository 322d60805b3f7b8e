/*
 * Registers the root event record with the script runtime as an abstract class, with its used mark
 * and the methods around it.
 */
#include "UISystem/EventSystem/AbstractEventRecord.h"

#include "UISystem/UISystemAssembly.h"

CORVANE_DEFINE_CLASS(AbstractEventRecord, UISystemAssembly, "KestrumEngine.EventSystems", "AbstractEventRecord",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(m_Used, corvane::kFieldPrivate),
                     CORVANE_METHOD(Reset), CORVANE_METHOD(Use), CORVANE_METHOD(get_used))
