#pragma once

#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericList.h"
#include "UISystem/EventSystem/RaycastResult.h"
#include "UISystem/EventSystem/UIComponentBase.h"

#include <cstdint>

class BaseEventRecord;
class InputModuleBase;
class PointerEventRecord;

using InputModuleList = System::Collections::Generic::List<InputModuleBase*>;
using RaycastResultList = System::Collections::Generic::List<RaycastResult>;

// The component that turns input into UI events. Only the current instance works: each frame it
// ticks the input modules on its game object and lets the one in charge process input. It owns
// the selection, the one selected object that navigation, submit and cancel events go to, and
// answers which objects lie under a pointer by asking every registered raycaster.
class EventSystem : public UIComponentBase
{
    CORVANE_CLASS(EventSystem, UIComponentBase)

    static EventSystem* get_current() { return s_Current; }
    static void set_current(EventSystem* value) { s_Current = value; }

    bool get_navigationEventsEnabled() { return m_NavigationEventsEnabled; }
    void set_navigationEventsEnabled(bool value) { m_NavigationEventsEnabled = value; }
    int32_t get_dragThresholdPixels() { return m_DragThresholdPixels; }
    void set_dragThresholdPixels(int32_t value) { m_DragThresholdPixels = value; }
    InputModuleBase* get_currentModule() { return m_CurrentInputModule; }
    KestrumEngine::GameObject* get_firstSelectedObject() { return m_FirstSelectedObject; }
    void set_firstSelectedObject(KestrumEngine::GameObject* value) { m_FirstSelectedObject = value; }
    KestrumEngine::GameObject* get_selectedObject() { return m_CurrentSelected; }
    // Kept for old callers; there is no record of the previous selection.
    KestrumEngine::GameObject* get_lastSelectedGameObject() { return nullptr; }
    bool get_isSelecting() { return m_SelectionGuard; }

    // Lists the active input modules of this game object, in component order.
    void RefreshModules();

    // A change requested while another is in progress (from a select or deselect receiver) is
    // refused with an error; selecting the selected object sends nothing.
    void SetSelectedObject(KestrumEngine::GameObject* selected, BaseEventRecord* record);
    // The same with the event system's own record, made on first use and never reset.
    void SetSelectedObject(KestrumEngine::GameObject* selected);

    // Fills the list with the hits of every active raycaster for the pointer, in event order.
    void CollectRaycastHits(PointerEventRecord* eventData, RaycastResultList* raycastResults);
    // Negative when lhs comes first: the greater camera depth, then the raycasters' priorities,
    // then sorting layer, sorting order and graphic depth, then the nearer, then the earlier hit.
    static int32_t CompareRaycastHits(RaycastResult lhs, RaycastResult rhs);

    // Whether the pointer (the left mouse button's when not given) is over an object, as the
    // module in charge sees it.
    bool IsPointerOverObject();
    bool IsPointerOverObject(int32_t pointerId);

    void OnEnable() override;
    void OnDisable() override;
    void Update();

    // The selection, then the module in charge's own summary.
    corvane::String* ToString();

    InputModuleList* m_SystemInputModules = nullptr;
    InputModuleBase* m_CurrentInputModule = nullptr;
    KestrumEngine::GameObject* m_FirstSelectedObject = nullptr;
    bool m_NavigationEventsEnabled = true;
    int32_t m_DragThresholdPixels = 5;
    KestrumEngine::GameObject* m_CurrentSelected = nullptr;
    bool m_SelectionGuard = false;
    BaseEventRecord* m_DummyData = nullptr;

private:
    using HitComparison = System::Comparison<RaycastResult>;

    InputModuleList* Modules();
    void TickModules();
    void SwitchModule(InputModuleBase* module);
    static void InitializeClass();

    static inline HitComparison* s_RaycastComparer = nullptr;
    static inline EventSystem* s_Current = nullptr;
};
