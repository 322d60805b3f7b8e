#pragma once

#include "UISystem/EventSystem/AbstractEventRecord.h"

class EventSystem;
class InputModuleBase;
namespace KestrumEngine
{
class GameObject;
}

// A record bound to the event system it belongs to; selection, selected-update, submit and cancel
// events carry it.
class BaseEventRecord : public AbstractEventRecord
{
    CORVANE_CLASS(BaseEventRecord, AbstractEventRecord)

    static BaseEventRecord* New(EventSystem* eventSystem);
    void Construct(EventSystem* eventSystem) { m_EventSystem = eventSystem; }

    // The event system's module in charge.
    InputModuleBase* get_currentModule();
    KestrumEngine::GameObject* get_selectedObject();
    // Changes the event system's selection, with this record for the select and deselect events.
    void set_selectedObject(KestrumEngine::GameObject* value);

    EventSystem* m_EventSystem = nullptr;
};
