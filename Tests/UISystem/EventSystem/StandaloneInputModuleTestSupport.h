#pragma once

#include "Classes/Kestrum/ShellState.h"
#include "Platform/Shell/TouchInjector.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/UISystem/EventSystem/Raycasters/RaycasterTestSupport.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/UIComponentBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class EventSystem;
class StandaloneInputModule;

namespace input_module_tests
{
// Every event the receivers below got, as "<object>.<event>", in order.
std::vector<std::string>& Received();

// Receives every pointer event but the drag ones, and the selection events.
class TapTarget : public UIComponentBase
{
    CORVANE_CLASS(TapTarget, UIComponentBase)

    void ReceivePointerEnter(PointerEventRecord*) { Note("Enter"); }
    void ReceivePointerExit(PointerEventRecord*) { Note("Exit"); }
    void ReceivePointerDown(PointerEventRecord*) { Note("Down"); }
    void ReceivePointerUp(PointerEventRecord*) { Note("Up"); }
    // With the click count, "Click1", "Click2", ...
    void ReceivePointerClick(PointerEventRecord* record);
    void ReceiveSelect(BaseEventRecord*) { Note("Select"); }
    void ReceiveDeselect(BaseEventRecord*) { Note("Deselect"); }

    void Note(const std::string& event);
};

// Takes drags, as a scrolling list does; nothing can be dropped on it.
class DragTarget : public UIComponentBase
{
    CORVANE_CLASS(DragTarget, UIComponentBase)

    void ReceivePotentialDrag(PointerEventRecord*) { Note("PotentialDrag"); }
    void ReceiveDragBegin(PointerEventRecord*) { Note("DragBegin"); }
    void ReceiveDrag(PointerEventRecord*) { Note("Drag"); }
    void ReceiveDragEnd(PointerEventRecord*) { Note("DragEnd"); }

    void Note(const char* event);
};

// A selectable object for navigation: selected update (used when m_UseUpdate is set), move with
// its direction, submit and cancel.
class NavigationTarget : public UIComponentBase
{
    CORVANE_CLASS(NavigationTarget, UIComponentBase)

    void ReceiveSelectedUpdate(BaseEventRecord* record);
    void ReceiveMove(AxisEventRecord* record);
    void ReceiveSubmit(BaseEventRecord*) { Note("Submit"); }
    void ReceiveCancel(BaseEventRecord*) { Note("Cancel"); }
    void ReceiveSelect(BaseEventRecord*) { Note("Select"); }

    void Note(const std::string& event);

    bool m_UseUpdate = false;
    bool m_NoteUpdates = false;
};

// Hits its target wherever the pointer is, as a full-screen graphic would.
class EverywhereRaycaster : public RaycasterBase
{
    CORVANE_CLASS(EverywhereRaycaster, RaycasterBase)

    void Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList) override;
    KestrumEngine::Camera* get_eventCamera() override { return nullptr; }

    KestrumEngine::GameObject* m_Target = nullptr;
};

// An event system with the standalone module (forced active and already activated) on a 640x960
// pixel screen shown in a 320x480 point view; touches come from the headless injector, the player
// loop runs on a virtual clock of 1/32 s frames, so every frame time is exact.
class StandaloneModuleTest : public kestrum::test::EventSystemFixture
{
protected:
    static constexpr float kFrameSeconds = 1.0f / 32.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs the script: "touch-down|touch-move|touch-up|touch-cancel FINGER X Y" (points, origin top
    // left) are injected, a line starting "indirect " injects an indirect touch, "frame" runs one
    // frame. The events received, one list per frame.
    std::vector<std::vector<std::string>> Run(const std::vector<std::string>& script);
    // One frame: the touch snapshot, the axes, the player loop with the event system's update, then
    // the end of the frame's input.
    std::vector<std::string> Frame();
    // A new object under the parent (none for a root).
    static KestrumEngine::GameObject* NewChild(const char* name, KestrumEngine::GameObject* parent);
    // What every raycast hits from now on (null: nothing).
    void HitEverywhere(KestrumEngine::GameObject* target);
    void HoldKey(const char* key, bool down);

    InputManager& Input() { return **m_Input; }

    kestrum::test::FixedScreen m_Screen{640, 960};
    shell::View m_View{shell::Rect{0, 0, 320.0, 480.0}};
    std::unique_ptr<shell::TouchInjector> m_Injector;
    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    EventSystem* m_EventSystem = nullptr;
    StandaloneInputModule* m_Module = nullptr;
    EverywhereRaycaster* m_Raycaster = nullptr;
    bool m_InjectIndirect = false;

private:
    ScreenManager* m_PreviousScreen = nullptr;
    OSVersionFlagsRecord m_PreviousFlags;
    double m_TouchClock = 1.0;
};
}
