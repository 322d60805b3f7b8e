#include "UISystem/EventSystem/EventSystem.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/EventSystem/BaseEventRecord.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/UISystemAssembly.h"

void EventSystem::SetSelectedObject(KestrumEngine::GameObject* selected, BaseEventRecord* record)
{
    if (m_SelectionGuard)
    {
        corvane::String* name =
            KestrumEngine::Object::op_Equality(selected, nullptr) ? corvane::String::New("null") : selected->get_name();
        KestrumEngine::Debug::LogError(
            corvane::String::Concat(corvane::String::New("Attempting to select "), name,
                                    corvane::String::New(" while already selecting an object.")));
        return;
    }
    m_SelectionGuard = true;
    if (KestrumEngine::Object::op_Equality(selected, m_CurrentSelected))
    {
        m_SelectionGuard = false;
        return;
    }
    EventHandlerDispatch::ExecuteOn<IDeselectReceiver>(m_CurrentSelected, record,
                                                       EventHandlerDispatch::deselectHandler());
    m_CurrentSelected = selected;
    EventHandlerDispatch::ExecuteOn<ISelectReceiver>(m_CurrentSelected, record, EventHandlerDispatch::selectHandler());
    m_SelectionGuard = false;
}

void EventSystem::SetSelectedObject(KestrumEngine::GameObject* selected)
{
    if (m_DummyData == nullptr)
        m_DummyData = BaseEventRecord::New(this);
    SetSelectedObject(selected, m_DummyData);
}

CORVANE_DEFINE_CLASS(
    EventSystem, UISystemAssembly, "KestrumEngine.EventSystems", "EventSystem", corvane::kClassPublic,
    CORVANE_FIELD(m_CurrentSelected, corvane::kFieldPrivate), CORVANE_FIELD(m_SelectionGuard, corvane::kFieldPrivate),
    CORVANE_FIELD(m_DummyData, corvane::kFieldPrivate), CORVANE_METHOD(get_selectedObject),
    CORVANE_METHOD(get_isSelecting),
    CORVANE_METHOD_NAMED("SetSelectedObject",
                         static_cast<void (EventSystem::*)(KestrumEngine::GameObject*, BaseEventRecord*)>(
                             &EventSystem::SetSelectedObject)),
    CORVANE_METHOD_NAMED("SetSelectedObject", static_cast<void (EventSystem::*)(KestrumEngine::GameObject*)>(
                                                  &EventSystem::SetSelectedObject)))
