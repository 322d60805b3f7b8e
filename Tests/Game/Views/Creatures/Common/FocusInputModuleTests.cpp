/*
 * Checks which pointer events the focus-aware input module passes on to objects, for touches and
 * for the mouse. A test sets the state of InputFocus, injects a touch script or a mouse position
 * and button, and runs frames; the column raycaster tells which object lies at the position, and
 * the noters on the objects append their events to g_FocusEvents. The tests compare that list, so
 * it has to be cleared before the step under test. Focus, event system, screen and OS flags are
 * global state, which TearDown puts back.
 */
#include "Classes/Kestrum/ShellState.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Views/Creatures/Common/FocusInputModule.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/InjectedTouches.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"
#include "UISystem/EventSystem/UIComponentBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace focus_module_tests
{
// Every pointer event the noters got, as "<object>.<event>", in order.
inline std::vector<std::string> g_FocusEvents;

// Records events instead of acting on them. It receives hover as well as press events because a
// refused object loses its presses but keeps its hover.
class FocusTapNoter : public UIComponentBase
{
    CORVANE_CLASS(FocusTapNoter, UIComponentBase)

    void ReceivePointerEnter(PointerEventRecord*) { Note("Enter"); }
    void ReceivePointerExit(PointerEventRecord*) { Note("Exit"); }
    void ReceivePointerDown(PointerEventRecord*) { Note("Down"); }
    void ReceivePointerUp(PointerEventRecord*) { Note("Up"); }
    // The click count is part of the text, so a single click reads "Click1" and the second click
    // of a double click "Click2".
    void ReceivePointerClick(PointerEventRecord* record) { Note("Click" + std::to_string(record->get_clickCount())); }
    void Note(const std::string& event)
    {
        // The object's name comes first, so one list shows both which object got an event and in
        // what order: "Outside.Exit", then "Inside.Enter".
        g_FocusEvents.push_back(get_gameObject()->get_name()->ToUtf8() + "." + event);
    }
};

// Three columns of the screen, in pixels: x below 100 hits the first object, below 200 the second,
// below 300 the third; beyond that nothing.
class ColumnRaycaster : public RaycasterBase
{
    CORVANE_CLASS(ColumnRaycaster, RaycasterBase)

    void Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList) override
    {
        // The position divided by 100 and cut to a whole number is the column: 50 gives 0, 250
        // gives 2, and 310 gives 3, which hits nothing. The height of the point plays no part.
        const int column = static_cast<int>(eventData->get_position().x / 100.0f);
        if (column < 0 || column >= 3 || m_Columns[column] == nullptr)
            return;
        RaycastResult hit;
        // Clear has to come before the setters, as it would wipe the hit if it came after them.
        hit.Clear();
        hit.set_gameObject(m_Columns[column]);
        hit.module = this;
        hit.screenPosition = eventData->get_position();
        resultAppendList->Add(hit);
    }
    // No camera is needed, as Raycast works on the screen position alone.
    KestrumEngine::Camera* get_eventCamera() override { return nullptr; }

    KestrumEngine::GameObject* m_Columns[3] = {};
};
}

// A Receive method is listed here together with the receiver interface it answers, so an event
// added to the noter needs both entries.
CORVANE_DEFINE_CLASS(focus_module_tests::FocusTapNoter, GameAssembly, "Tests", "FocusTapNoter", corvane::kClassPublic,
                     corvane::Implements<IPointerEnterReceiver>(), corvane::Implements<IPointerExitReceiver>(),
                     corvane::Implements<IPointerDownReceiver>(), corvane::Implements<IPointerUpReceiver>(),
                     corvane::Implements<IPointerClickReceiver>(), CORVANE_METHOD(ReceivePointerEnter),
                     CORVANE_METHOD(ReceivePointerExit), CORVANE_METHOD(ReceivePointerDown),
                     CORVANE_METHOD(ReceivePointerUp), CORVANE_METHOD(ReceivePointerClick))
CORVANE_DEFINE_CLASS(focus_module_tests::ColumnRaycaster, GameAssembly, "Tests", "FocusColumnRaycaster",
                     corvane::kClassPublic, CORVANE_METHOD(Raycast), CORVANE_METHOD(get_eventCamera))

namespace
{
using focus_module_tests::ColumnRaycaster;
using focus_module_tests::FocusTapNoter;
using focus_module_tests::g_FocusEvents;
using KestrumEngine::GameObject;

// An event system whose module is the focus-aware one, on a 320x480 screen shown in a view of the
// same size (a touch at (x, y) lies at pixel (x, 480 - y)), with frames of 1/64 s. The columns hold
// a button under the panel that takes the focus, a button under an object the focus may let
// through, and a button outside both.
class FocusInputModuleTest : public kestrum::test::GameFixture
{
protected:
    // A power of two, so that sums of frame times are exact in floating point. The double click
    // test relies on this, because its cases lie a single frame on either side of the limit.
    static constexpr float kFrameSeconds = 1.0f / 64.0f;

    void SetUp() override
    {
        GameFixture::SetUp();
        // Ends the base fixture's loop before the new one is built. Assigning alone would
        // construct the second loop while the first still existed.
        m_Loop.reset();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(kFrameSeconds, kFrameSeconds);
        m_Input.emplace(kInputManagerSlot);
        // The screen manager and the OS flags are remembered before they are replaced, since
        // TearDown has to hand back exactly what was there.
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_PreviousFlags = OSVersionFlags;
        OSVersionFlags = OSVersionFlagsFromVersion("10.0");
        m_Touches.emplace(m_View);

        // Drops an event system that may still be current, so that the one created next does not
        // meet an older one.
        EventSystem::set_current(nullptr);
        GameObject* events = NewObject("Events", nullptr);
        events->AddComponent<EventSystem>();
        m_Module = events->AddComponent<FocusInputModule>();
        // Keeps the module active without a touch or a mouse having to activate it first.
        m_Module->set_forceModuleActive(true);
        m_Panel = NewObject("Panel", nullptr);
        m_Guide = NewObject("Guide", nullptr);
        auto* raycaster = NewObject("Raycaster", nullptr)->AddComponent<ColumnRaycaster>();
        // The buttons differ just in their parents: the focus is given to Panel or let through to
        // Guide, and the button below them shares the effect. "Outside" has no parent and belongs
        // to neither.
        raycaster->m_Columns[0] = NewButton("Inside", m_Panel);
        m_GuidedButton = NewButton("Guided", m_Guide);
        raycaster->m_Columns[1] = m_GuidedButton;
        raycaster->m_Columns[2] = NewButton("Outside", nullptr);
        // Lets the new objects go through their first frame. Whatever they record in it is thrown
        // away, so a test starts with an empty list.
        Frame();
        g_FocusEvents.clear();
    }
    void TearDown() override
    {
        // The focus is static and can hold objects of this test, so it is unlocked, released and
        // cleared of the guide before those objects are destroyed.
        InputFocus::set_Locked(false);
        InputFocus::Release();
        InputFocus::Disallow(m_Guide);
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        m_Objects.clear();
        EventSystem::set_current(nullptr);
        g_FocusEvents.clear();
        // From here on the set-up is undone in reverse order: touches, OS flags, screen, input
        // manager, base fixture.
        m_Touches.reset();
        OSVersionFlags = m_PreviousFlags;
        SetScreenManager(m_PreviousScreen);
        m_Input.reset();
        GameFixture::TearDown();
    }

    GameObject* NewObject(const char* name, GameObject* parent)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        if (parent != nullptr)
            object->get_transform()->SetParent(parent->get_transform(), false);
        else
            m_Objects.push_back(object);
        // Objects without a parent alone are remembered for TearDown; a child is destroyed along
        // with its parent.
        return object;
    }
    GameObject* NewButton(const char* name, GameObject* parent)
    {
        GameObject* button = NewObject(name, parent);
        button->AddComponent<FocusTapNoter>();
        return button;
    }
    void Frame() { kestrum::test::RunInputFrame(**m_Input, *m_Loop, kFrameSeconds); }
    // A finger down at the point in one frame, up in the next; the events of both frames.
    std::vector<std::string> Tap(int x)
    {
        // Tap(250) runs "touch-down 1 250 100", a frame, "touch-up 1 250 100" and another frame.
        // The result is a copy, so a later step can be compared with it after the shared list has
        // changed.
        g_FocusEvents.clear();
        const std::string at = " 1 " + std::to_string(x) + " 100";
        m_Touches->Run({"touch-down" + at, "frame", "touch-up" + at, "frame"}, [this] { Frame(); });
        return g_FocusEvents;
    }
    // The left mouse button goes down or up in one frame; the events of that frame.
    std::vector<std::string> MouseButton(bool down)
    {
        // The button keeps its state after the call, so a click takes two calls, true and then
        // false, and each returns the events of its own frame.
        g_FocusEvents.clear();
        (*m_Input)->SetKeyState(static_cast<int32_t>(KestrumEngine::KeyCode::Mouse0), down);
        Frame();
        return g_FocusEvents;
    }
    // Only the events a press gives (down, up and clicks), without hover.
    static std::vector<std::string> PressEvents(const std::vector<std::string>& events)
    {
        // Filters by the event part of the text and keeps the order, for tests where hover depends
        // on what was under the pointer before.
        std::vector<std::string> presses;
        for (const std::string& event : events)
        {
            if (event.find(".Enter") == std::string::npos && event.find(".Exit") == std::string::npos)
                presses.push_back(event);
        }
        return presses;
    }

    kestrum::test::FixedScreen m_Screen{320, 480};
    shell::View m_View{shell::Rect{0, 0, 320.0, 480.0}};
    // Optional, like the touches, so that SetUp can create it after the base fixture is ready and
    // TearDown can end it before the base fixture goes.
    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    std::optional<kestrum::test::InjectedTouches> m_Touches;
    FocusInputModule* m_Module = nullptr;
    GameObject* m_Panel = nullptr;
    GameObject* m_Guide = nullptr;
    GameObject* m_GuidedButton = nullptr;
    corvane::RootedVector<GameObject*> m_Objects;

private:
    ScreenManager* m_PreviousScreen = nullptr;
    OSVersionFlagsRecord m_PreviousFlags;
};

TEST_F(FocusInputModuleTest, ATapOnARefusedButtonIsATapOnNothingWhileItsHoverStillFollowsTheFinger)
{
    // The panel owns the focus, so the button below it is pressed as usual while the outside one
    // is refused.
    ASSERT_TRUE(InputFocus::TryAcquire(m_Panel));
    EXPECT_THAT(Tap(250), ElementsAre("Outside.Enter", "Outside.Exit"))
        << "no down, up or click; the finger's own movement still enters and leaves";
    EXPECT_THAT(Tap(50), ElementsAre("Inside.Enter", "Inside.Down", "Inside.Up", "Inside.Click1", "Inside.Exit"));

    InputFocus::Release();
    EXPECT_THAT(Tap(250), ElementsAre("Outside.Enter", "Outside.Down", "Outside.Up", "Outside.Click1", "Outside.Exit"))
        << "releasing the focus gives the outside button its press back";
}

TEST_F(FocusInputModuleTest, PressesReachWhatTheFocusAllows)
{
    struct Case
    {
        const char* name;
        GameObject* owner;
        bool allowGuide;
        bool locked;
        std::vector<std::string> inside, guided, outside;
    };
    const std::vector<std::string> none;
    const auto pressOf = [](const char* button) {
        const std::string name = button;
        return std::vector<std::string>{name + ".Down", name + ".Up", name + ".Click1"};
    };
    // The expected lists show the precedence: a lock refuses everything, even the owner and the
    // allowed object; without a lock the owner, what lies below it and the allowed object get
    // through; without an owner everything does. The fourth row shows that a button can own the
    // focus itself.
    const Case cases[] = {
        {"no focus", nullptr, false, false, pressOf("Inside"), pressOf("Guided"), pressOf("Outside")},
        {"owner", m_Panel, false, false, pressOf("Inside"), none, none},
        {"owner and allowed object", m_Panel, true, false, pressOf("Inside"), pressOf("Guided"), none},
        {"the button itself owns the focus", m_GuidedButton, false, false, none, pressOf("Guided"), none},
        {"locked with an owner", m_Panel, true, true, none, none, none},
        {"locked without an owner", nullptr, false, true, none, none, none},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Clears the focus the row before left, but not its lock, which is set further down. The
        // locked rows come last and the final one has no owner, so TryAcquire never runs under a
        // lock.
        InputFocus::Release();
        InputFocus::Disallow(m_Guide);
        if (row.owner != nullptr)
        {
            ASSERT_TRUE(InputFocus::TryAcquire(row.owner));
        }
        if (row.allowGuide)
            InputFocus::Allow(m_Guide);
        InputFocus::set_Locked(row.locked);
        EXPECT_THAT(PressEvents(Tap(50)), ElementsAreArray(row.inside));
        EXPECT_THAT(PressEvents(Tap(150)), ElementsAreArray(row.guided));
        EXPECT_THAT(PressEvents(Tap(250)), ElementsAreArray(row.outside));
    }
}

TEST_F(FocusInputModuleTest, WhileLockedTheMouseStillHoversButItsPressesReachNothing)
{
    // Locked without an owner, the strictest state for presses, so hover that still works cannot
    // come from an allowed object.
    InputFocus::set_Locked(true);
    (*m_Input)->mousePosition = Vector2f(250.0f, 100.0f);
    Frame();
    EXPECT_THAT(g_FocusEvents, ElementsAre("Outside.Enter")) << "the mouse path runs without a mouse present";
    // Nothing at all is recorded, so the refused press does not make the hovered button lose its
    // hover either.
    EXPECT_THAT(MouseButton(true), IsEmpty());
    EXPECT_THAT(MouseButton(false), IsEmpty());

    (*m_Input)->mousePosition = Vector2f(50.0f, 100.0f);
    Frame();
    EXPECT_THAT(g_FocusEvents, ElementsAre("Outside.Exit", "Inside.Enter"));

    // The pointer has not moved since it entered the inside button, so once unlocked the next
    // press reaches it without a second Enter.
    InputFocus::set_Locked(false);
    EXPECT_THAT(MouseButton(true), ElementsAre("Inside.Down"));
    EXPECT_THAT(MouseButton(false), ElementsAre("Inside.Up", "Inside.Click1"));
}

TEST_F(FocusInputModuleTest, WithoutTouchesOrButtonsTheMousePathChangesNothing)
{
    (*m_Input)->mousePosition = Vector2f(310.0f, 100.0f);
    for (int i = 0; i < 3; ++i)
        Frame();
    // x = 310 lies beyond the third column. An Enter or Exit here would mean that the module still
    // held an object from the set-up frame.
    EXPECT_THAT(g_FocusEvents, IsEmpty());
}

// On a touch screen the mouse is the touches' copy and stays where the last finger lifted; the
// touch path has handled that finger, so the mouse path must not hover the button under it again.
TEST_F(FocusInputModuleTest, TheMouseALiftedFingerLeavesBehindHoversNothingUntilItMovesOnItsOwn)
{
    EXPECT_THAT(Tap(50), ElementsAre("Inside.Enter", "Inside.Down", "Inside.Up", "Inside.Click1", "Inside.Exit"));
    ASSERT_EQ((*m_Input)->mousePosition.x, 50.0f) << "the touches drive the mouse";
    // Idle frames give the mouse path several chances to find the button at x = 50; the list is
    // not cleared, so it must stay exactly that of the tap.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_THAT(g_FocusEvents, ElementsAre("Inside.Enter", "Inside.Down", "Inside.Up", "Inside.Click1", "Inside.Exit"))
        << "nothing is entered after the finger lifted";

    g_FocusEvents.clear();
    (*m_Input)->mousePosition = Vector2f(250.0f, 100.0f);
    Frame();
    EXPECT_THAT(g_FocusEvents, ElementsAre("Outside.Enter")) << "a mouse moving on its own hovers";
    EXPECT_THAT(MouseButton(true), ElementsAre("Outside.Down"));
    EXPECT_THAT(MouseButton(false), ElementsAre("Outside.Up", "Outside.Click1"));

    const std::vector<std::string> tap = Tap(150);
    // The mouse was over the outside button when this finger came down, so hover events of that
    // button may be mixed in. The presses alone are compared.
    EXPECT_THAT(PressEvents(tap), ElementsAre("Guided.Down", "Guided.Up", "Guided.Click1"));
    for (int i = 0; i < 3; ++i)
        Frame();
    // The full list, hover included, has to equal the copy taken right after the tap, so the three
    // frames added nothing.
    EXPECT_EQ(g_FocusEvents, tap) << "after the next tap the mouse is the finger's copy again and moves nothing";
}

TEST_F(FocusInputModuleTest, TwoMouseClicksCountAsOneDoubleClickOnlyWhenTheSecondPressComesWithinThreeTenthsOfASecond)
{
    (*m_Input)->mousePosition = Vector2f(50.0f, 100.0f);
    // The panel takes the focus, so the clicks are counted on a button that the focus has to let
    // through.
    ASSERT_TRUE(InputFocus::TryAcquire(m_Panel));
    Frame();
    struct Case
    {
        int idleFrames;
        const char* secondClick;
    };
    // Press, release, the idle frames, press again: the presses lie (2 + idle) / 64 s apart.
    const Case cases[] = {{16, "Inside.Click2"}, {17, "Inside.Click2"}, {18, "Inside.Click1"}, {40, "Inside.Click1"}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(testing::Message() << (2 + row.idleFrames) << "/64 s apart");
        // Separates the rows: with 40 frames between them the first press comes 42/64 s after the
        // last press of the row before, so it starts again at Click1.
        for (int i = 0; i < 40; ++i)
            Frame();
        MouseButton(true);
        EXPECT_THAT(MouseButton(false), ElementsAre("Inside.Up", "Inside.Click1"));
        for (int i = 0; i < row.idleFrames; ++i)
            Frame();
        MouseButton(true);
        // The count is read when the button goes up, as the click is sent then, but it depends on
        // the time between the two presses.
        EXPECT_THAT(MouseButton(false), ElementsAre("Inside.Up", row.secondClick));
    }
}
}
