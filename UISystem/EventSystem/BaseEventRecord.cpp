/*
 * Forwards module and selection access from an event record to the event system it was built with.
 * The record stores no selection of its own, so a read gives the event system's state at that
 * moment, not at the time of the event.
 */
#include "UISystem/EventSystem/BaseEventRecord.h"

#include "Platform/Corvane/Exceptions.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/InputModuleBase.h"
#include "UISystem/UISystemAssembly.h"

BaseEventRecord* BaseEventRecord::New(EventSystem* eventSystem)
{
    auto* made = static_cast<BaseEventRecord*>(corvane::NewObject(corvane::ClassOf<BaseEventRecord>()));
    made->Construct(eventSystem);
    return made;
}

InputModuleBase* BaseEventRecord::get_currentModule()
{
    // New and Construct accept a null event system, so the check is made here, at the first use.
    if (m_EventSystem == nullptr)
        corvane::Raise(nullptr);
    return m_EventSystem->get_currentModule();
}

KestrumEngine::GameObject* BaseEventRecord::get_selectedObject()
{
    if (m_EventSystem == nullptr)
        corvane::Raise(nullptr);
    return m_EventSystem->get_selectedObject();
}

void BaseEventRecord::set_selectedObject(KestrumEngine::GameObject* value)
{
    if (m_EventSystem == nullptr)
        corvane::Raise(nullptr);
    // When this runs inside a select or deselect receiver, the event system's selection guard logs
    // an error and leaves the selection unchanged.
    m_EventSystem->SetSelectedObject(value, this);
}

CORVANE_DEFINE_CLASS(BaseEventRecord, UISystemAssembly, "KestrumEngine.EventSystems", "BaseEventRecord",
                     corvane::kClassPublic, CORVANE_FIELD(m_EventSystem, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &BaseEventRecord::Construct), CORVANE_METHOD(get_currentModule),
                     CORVANE_METHOD(get_selectedObject), CORVANE_METHOD(set_selectedObject))
