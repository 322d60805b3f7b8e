#pragma once

#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/RaycastResult.h"
#include "UISystem/EventSystem/UIComponentBase.h"

#include <cstdint>

class BaseEventRecord;
class PointerEventRecord;

// The base of every input module: the contract with the event system on the same game object,
// which ticks all its modules and lets the one in charge turn input into UI events. It keeps the
// records it hands out so that no frame allocates, and walks the hover exit/enter events.
class InputModuleBase : public UIComponentBase
{
    CORVANE_CLASS(InputModuleBase, UIComponentBase)
    using GameObject = KestrumEngine::GameObject;

    // The module's per-frame work while it is in charge.
    virtual void Process() = 0;
    // The module's one axis record, reset and filled with the move and its direction.
    virtual AxisEventRecord* PrepareAxisRecord(float x, float y, float deadZone);
    // The module's one base record, reset.
    virtual BaseEventRecord* PrepareBaseRecord();
    virtual bool IsPointerOverObject(int32_t) { return false; }
    // Enabled, on a game object active in the hierarchy.
    virtual bool WantsActivation();
    virtual void Deactivate() {}
    virtual void Activate() {}
    // Every frame, whether in charge or not.
    virtual void Tick() {}
    virtual bool IsSupported() { return true; }

    EventSystem* get_eventSystem() { return m_EventSystem; }

    // Both make the event system look at its modules again, so it never lists an inactive one.
    void OnEnable() override;
    void OnDisable() override;

    // The first hit on a live object; an all-zero result when there is none.
    static RaycastResult FirstValidHit(RaycastResultList* candidates);
    // The direction of a move; None inside the dead zone (0.6 when not given), ties go vertical.
    static NavigationDirection ClassifyMove(float x, float y);
    static NavigationDirection ClassifyMove(float x, float y, float deadZone);
    // The nearest object that is an ancestor of both (or one of them); null when there is none.
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
    // Moves the pointer's hover to the new target: objects left get exit, objects reached get
    // enter, and their common ancestors keep their hover untouched.
    static void HandlePointerExitAndEnter(PointerEventRecord* record, GameObject* newTarget);

    // Records, raycasts and selection changes raise the script null-reference error when the game
    // object has no event system.
    // Reused for every pointer raycast; made on first use.
    RaycastResultList* m_RaycastResultCache = nullptr;
    AxisEventRecord* m_AxisEventData = nullptr;
    EventSystem* m_EventSystem = nullptr;
    BaseEventRecord* m_BaseEventData = nullptr;

protected:
    RaycastResultList* RaycastCache();

private:
    void RefreshEventSystemModules();
    static void ExitUpTo(PointerEventRecord* record, GameObject* from, GameObject* commonRoot);
    static void EnterUpTo(PointerEventRecord* record, GameObject* to, GameObject* commonRoot);
};
