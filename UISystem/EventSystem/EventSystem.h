#pragma once

#include "UISystem/EventSystem/UIComponentBase.h"

class BaseEventRecord;

// The component that owns the UI selection: the one selected object that navigation, submit and
// cancel events go to. A change sends deselect to the old selection and select to the new one.
class EventSystem : public UIComponentBase
{
    CORVANE_CLASS(EventSystem, UIComponentBase)

    KestrumEngine::GameObject* get_selectedObject() { return m_CurrentSelected; }
    bool get_isSelecting() { return m_SelectionGuard; }

    // A change requested while another is in progress (from a select or deselect receiver) is
    // refused with an error; selecting the selected object sends nothing.
    void SetSelectedObject(KestrumEngine::GameObject* selected, BaseEventRecord* record);
    // The same with the event system's own record, made on first use and never reset.
    void SetSelectedObject(KestrumEngine::GameObject* selected);

    KestrumEngine::GameObject* m_CurrentSelected = nullptr;
    bool m_SelectionGuard = false;
    BaseEventRecord* m_DummyData = nullptr;
};
