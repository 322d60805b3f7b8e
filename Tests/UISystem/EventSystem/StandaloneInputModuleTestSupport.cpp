/*
 * Turns scripted touches and key states into frames of a fake player loop and collects the events
 * they cause. The receivers append to one shared log, and the raycaster reports a single chosen
 * object, so a test decides what is under the pointer without any graphics. Run injects the touch
 * lines and calls Frame for the "frame" lines; Frame empties the log, runs the loop and returns
 * what was logged. SetUp replaces the global screen and version flags, and TearDown puts the
 * earlier ones back.
 */
#include "Tests/UISystem/EventSystem/StandaloneInputModuleTestSupport.h"

#include "Classes/TouchInput.h"
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/Input/InputKeys.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/StandaloneInputModule.h"

#include <gtest/gtest.h>

namespace input_module_tests
{
// One static list serves the whole process, so entries of an earlier test stay in it until it is
// cleared, as SetUp and Frame do.
std::vector<std::string>& Received()
{
    static std::vector<std::string> received;
    return received;
}

namespace
{
std::string NameOf(UIComponentBase* component)
{
    return component->get_gameObject()->get_name()->ToUtf8();
}

const char* DirectionName(NavigationDirection direction)
{
    switch (direction)
    {
    case NavigationDirection::Left: return "Left";
    case NavigationDirection::Up: return "Up";
    case NavigationDirection::Right: return "Right";
    case NavigationDirection::Down: return "Down";
    default: return "None";
    }
}
}

void TapTarget::ReceivePointerClick(PointerEventRecord* record)
{
    Note("Click" + std::to_string(record->get_clickCount()));
}

void TapTarget::Note(const std::string& event)
{
    Received().push_back(NameOf(this) + "." + event);
}

void DragTarget::Note(const char* event)
{
    Received().push_back(NameOf(this) + "." + event);
}

// The two switches are independent. Updates are logged on request alone, which keeps them out of
// the lists that move tests compare; using the record is what makes the module skip move, submit
// and cancel for the frame.
void NavigationTarget::ReceiveSelectedUpdate(BaseEventRecord* record)
{
    if (m_NoteUpdates)
        Note("Update");
    if (m_UseUpdate)
        record->Use();
}

void NavigationTarget::ReceiveMove(AxisEventRecord* record)
{
    Note(std::string("Move") + DirectionName(record->get_moveDirection()));
}

void NavigationTarget::Note(const std::string& event)
{
    Received().push_back(NameOf(this) + "." + event);
}

// With no target the list stays as it was, so this raycaster puts nothing under the pointer. The
// index is the list's length before the hit is added: 0 for an empty list, 1 after one earlier
// result.
void EverywhereRaycaster::Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList)
{
    if (KestrumEngine::Object::op_Equality(m_Target, nullptr))
        return;
    RaycastResult hit;
    hit.Clear();
    hit.set_gameObject(m_Target);
    hit.module = this;
    hit.screenPosition = eventData->get_position();
    hit.index = static_cast<float>(resultAppendList->get_Count());
    resultAppendList->Add(hit);
}
}

// The interfaces listed here decide which events a component takes. TapTarget lists none for
// dragging, so a drag begun on it goes to a parent with a DragTarget; NavigationTarget lists none
// for deselection, so losing the selection logs nothing.
CORVANE_DEFINE_CLASS(input_module_tests::TapTarget, GameAssembly, "Tests", "TapTarget", corvane::kClassPublic,
                     corvane::Implements<IPointerEnterReceiver>(), corvane::Implements<IPointerExitReceiver>(),
                     corvane::Implements<IPointerDownReceiver>(), corvane::Implements<IPointerUpReceiver>(),
                     corvane::Implements<IPointerClickReceiver>(), corvane::Implements<ISelectReceiver>(),
                     corvane::Implements<IDeselectReceiver>(), CORVANE_METHOD(ReceivePointerEnter),
                     CORVANE_METHOD(ReceivePointerExit), CORVANE_METHOD(ReceivePointerDown),
                     CORVANE_METHOD(ReceivePointerUp), CORVANE_METHOD(ReceivePointerClick),
                     CORVANE_METHOD(ReceiveSelect), CORVANE_METHOD(ReceiveDeselect))
CORVANE_DEFINE_CLASS(input_module_tests::DragTarget, GameAssembly, "Tests", "DragTarget", corvane::kClassPublic,
                     corvane::Implements<IPotentialDragReceiver>(), corvane::Implements<IDragBeginReceiver>(),
                     corvane::Implements<IDragReceiver>(), corvane::Implements<IDragEndReceiver>(),
                     CORVANE_METHOD(ReceivePotentialDrag), CORVANE_METHOD(ReceiveDragBegin),
                     CORVANE_METHOD(ReceiveDrag), CORVANE_METHOD(ReceiveDragEnd))
CORVANE_DEFINE_CLASS(input_module_tests::NavigationTarget, GameAssembly, "Tests", "NavigationTarget",
                     corvane::kClassPublic, corvane::Implements<ISelectedUpdateReceiver>(),
                     corvane::Implements<IMoveReceiver>(), corvane::Implements<ISubmitReceiver>(),
                     corvane::Implements<ICancelReceiver>(), corvane::Implements<ISelectReceiver>(),
                     CORVANE_FIELD(m_UseUpdate, corvane::kFieldPublic),
                     CORVANE_FIELD(m_NoteUpdates, corvane::kFieldPublic), CORVANE_METHOD(ReceiveSelectedUpdate),
                     CORVANE_METHOD(ReceiveMove), CORVANE_METHOD(ReceiveSubmit), CORVANE_METHOD(ReceiveCancel),
                     CORVANE_METHOD(ReceiveSelect))
CORVANE_DEFINE_CLASS(input_module_tests::EverywhereRaycaster, GameAssembly, "Tests", "EverywhereRaycaster",
                     corvane::kClassPublic, CORVANE_FIELD(m_Target, corvane::kFieldPublic), CORVANE_METHOD(Raycast),
                     CORVANE_METHOD(get_eventCamera))

namespace input_module_tests
{
void StandaloneModuleTest::SetUp()
{
    EventSystemFixture::SetUp();
    // Destroys the old loop before the new one is built; the assignment alone would have both
    // alive for a moment, as make_unique runs first.
    m_Loop.reset();
    m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(kFrameSeconds, kFrameSeconds);
    m_Input.emplace(kInputManagerSlot);
    Input().AddSubmitCancelAxes();
    m_PreviousScreen = GetScreenManager();
    SetScreenManager(&m_Screen);
    m_PreviousFlags = OSVersionFlags;
    OSVersionFlags = OSVersionFlagsFromVersion("10.0");
    InitTouchInput();
    m_Injector = std::make_unique<shell::TouchInjector>(m_View);
    // Touches are marked before ProcessTouchEvents sees them. The lambda captures this fixture, so
    // the injector must not deliver touches after it is gone.
    m_Injector->SetReceiver([this](std::span<const shell::TouchRef> touches, std::span<const shell::TouchRef> all) {
        if (m_InjectIndirect)
        {
            for (const shell::TouchRef& touch : touches)
                touch->type = shell::kTouchTypeIndirect;
        }
        ProcessTouchEvents(touches, all);
    });

    KestrumEngine::GameObject* host = NewHost("Events");
    m_EventSystem = host->AddComponent<EventSystem>();
    m_Module = host->AddComponent<StandaloneInputModule>();
    m_Module->set_forceModuleActive(true);
    m_Raycaster = NewHost("Raycaster")->AddComponent<EverywhereRaycaster>();
    Frame();
    Received().clear();
}

void StandaloneModuleTest::TearDown()
{
    // The injector goes before the touch input that its receiver feeds. The global screen pointer
    // is put back while m_Screen, a member of this fixture, still exists.
    m_Injector.reset();
    ShutdownTouchInput();
    OSVersionFlags = m_PreviousFlags;
    SetScreenManager(m_PreviousScreen);
    m_Input.reset();
    EventSystemFixture::TearDown();
}

std::vector<std::vector<std::string>> StandaloneModuleTest::Run(const std::vector<std::string>& script)
{
    std::vector<std::vector<std::string>> frames;
    for (const std::string& step : script)
    {
        if (step == "frame")
        {
            frames.push_back(Frame());
            continue;
        }
        const std::string indirect = "indirect ";
        m_InjectIndirect = step.rfind(indirect, 0) == 0;
        shell::FingerEvent event;
        std::string error;
        EXPECT_TRUE(shell::ParseFingerEventLine(m_InjectIndirect ? step.substr(indirect.size()) : step, event, error))
            << error;
        // The touch clock starts at 1 s and moves 1 ms per injected line, giving 1.001, 1.002 and
        // so on; frames do not move it.
        m_TouchClock += 0.001;
        m_Injector->Inject(event, m_TouchClock);
        m_InjectIndirect = false;
    }
    return frames;
}

std::vector<std::string> StandaloneModuleTest::Frame()
{
    // Drops what direct calls logged since the last frame, such as a selection made by the test,
    // so the result holds this frame's events alone.
    Received().clear();
    EndTouchFrame();
    Input().ProcessInput(kFrameSeconds);
    m_Loop->RunFrame();
    // Comes after the loop, because the event system's update still has to see which keys went
    // down in this frame.
    Input().InputEndFrame();
    std::vector<std::string> received;
    received.swap(Received());
    return received;
}

KestrumEngine::GameObject* StandaloneModuleTest::NewChild(const char* name, KestrumEngine::GameObject* parent)
{
    KestrumEngine::GameObject* made = NewHost(name);
    if (parent != nullptr)
        made->get_transform()->SetParent(parent->get_transform(), false);
    return made;
}

void StandaloneModuleTest::HitEverywhere(KestrumEngine::GameObject* target)
{
    m_Raycaster->m_Target = target;
}

void StandaloneModuleTest::HoldKey(const char* key, bool down)
{
    Input().SetKeyState(StringToKey(key), down);
}
}
