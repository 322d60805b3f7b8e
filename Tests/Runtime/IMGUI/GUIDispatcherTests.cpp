// The OnGUI passes over real script behaviours: which behaviours get which events, what leaves
// the input queue, keyboard focus between passes, and what a failing OnGUI leaves behind.

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIEventType.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gui_dispatcher_tests
{
// "<name> <event type>" of every OnGUI call, in order.
std::vector<std::string>& GUICalls()
{
    // Built on first use and alive until the process ends, so entries would pass from test to test
    // if SetUp did not clear the list.
    static std::vector<std::string> calls;
    return calls;
}
// What an OnGUI does with its event after recording it; none by default.
std::function<void(const std::string& name, InputEvent& event)>& GUIAction()
{
    // An empty std::function tests false, which is how HandleGUI sees that no action is set. Some
    // actions capture a test's locals by reference, so TearDown drops the action and no later pass
    // can call into a finished test.
    static std::function<void(const std::string&, InputEvent&)> action;
    return action;
}

// Both probes end up here. The call is recorded before the action runs, so an OnGUI that raises
// still appears in the list, under the type the event had on entry.
void HandleGUI(const std::string& name)
{
    // Bound by reference: when an action sets the type to kGUIEventUsed, it marks the event the
    // pass itself is working on and not a copy.
    InputEvent& event = *GetCurrentDisplayGUIState().currentEvent;
    GUICalls().push_back(name + " " + std::to_string(event.type));
    if (GUIAction())
        GUIAction()(name, event);
}

// The two probes differ only in the name they record. Two classes rather than one with a setting
// let the call list show which behaviour ran.
class FirstGUIProbe : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(FirstGUIProbe, EngineApiFixture::CorvaneBehaviour)
    void OnGUI() { HandleGUI("first"); }
};

// Where a test uses both probes it attaches this one second, so the names "first" and "second"
// also give the attach order.
class SecondGUIProbe : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(SecondGUIProbe, EngineApiFixture::CorvaneBehaviour)
    void OnGUI() { HandleGUI("second"); }
};
}

using gui_dispatcher_tests::FirstGUIProbe;
using gui_dispatcher_tests::SecondGUIProbe;
CORVANE_DEFINE_CLASS(FirstGUIProbe, ScriptingTestClasses::ScriptingTestsAssembly, "GUIDispatcherTests", "FirstGUIProbe",
                     corvane::kClassPublic, CORVANE_METHOD(OnGUI))
CORVANE_DEFINE_CLASS(SecondGUIProbe, ScriptingTestClasses::ScriptingTestsAssembly, "GUIDispatcherTests",
                     "SecondGUIProbe", corvane::kClassPublic, CORVANE_METHOD(OnGUI))

namespace gui_dispatcher_tests
{
namespace
{
// The default position and display suit tests that only care about the type. Init runs before the
// fields are set, so whatever it writes cannot overwrite them.
InputEvent MakeEvent(int32_t type, float x = 20.0f, float y = 20.0f, int32_t display = 0)
{
    InputEvent event;
    event.Init(display);
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

// The character stays as Init left it; the tests here tell keys apart by key code and modifiers
// alone.
InputEvent KeyDown(uint16_t keyCode, int32_t modifiers = 0)
{
    InputEvent event = MakeEvent(kGUIEventKeyDown);
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    return event;
}

// Reads by position and pops nothing, so a test can look at the queue between two passes without
// changing what the second one finds.
std::vector<int32_t> QueuedTypes()
{
    GUIEventManager& queue = GetGUIEventManager();
    std::vector<int32_t> types;
    for (size_t i = 0; i < queue.GetEventCount(); ++i)
        types.push_back(queue.GetEvent(i)->type);
    return types;
}

// Each test starts with a new dispatcher, an empty queue, an empty call list and no action. The
// module may already be open when a test starts, and then it is left open afterwards.
class GUIDispatcherTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // The passes call the script GUI layer, which reaches the engine through its natives.
        RegisterAllInternalCalls();
        // Must be read before the initialise call, after which a module exists either way.
        // TearDown closes the module only when this SetUp opened it.
        m_MadeModule = GetIMGUIModule() == nullptr;
        InitializeIMGUIModule();
        FreshDispatcher();
        GetGUIEventManager().Clear();
        GUICalls().clear();
        GUIAction() = nullptr;
    }
    // The script objects are released while the module and its dispatcher still exist; the module
    // is closed or given a new dispatcher as the very last step.
    void TearDown() override
    {
        // The passes made the default skin and the master event: gone with this test.
        kestrum::test::ReleaseGUIScriptObjects();
        GUIAction() = nullptr;
        GetGUIEventManager().Clear();
        // A test may end on a press without a release, so the hot control is put back to 0 by
        // hand. The state is checked first because there may be none for display 0.
        if (GetDisplayGUIState(0) != nullptr)
            GetDisplayGUIState(0)->shared->hotControl = 0;
        BehaviourTest::TearDown();
        if (m_MadeModule)
            CleanupIMGUIModule();
        else
            FreshDispatcher();
    }
    // No focus, last events or layout list carried over from other tests.
    static void FreshDispatcher()
    {
        // Replaces the one dispatcher, so a reference obtained from Dispatcher() before this call
        // is dangling after it.
        DestroyGUIDispatcher();
        CreateGUIDispatcher();
    }

    // With useLayout true the behaviour gets a layout event (8) ahead of each input or repaint
    // event; with false it gets the event alone. The expected call lists depend on this choice.
    CorvaneBehaviour& AttachGUI(const corvane::Class& klass, bool useLayout)
    {
        CorvaneBehaviour& behaviour = AttachScript(klass);
        behaviour.SetUseGUILayout(useLayout);
        return behaviour;
    }
    // Looked up on each call instead of being kept, because FreshDispatcher and the module's close
    // both end the old one. A dispatcher has to exist, since the pointer is dereferenced
    // unchecked.
    static GUIDispatcher& Dispatcher() { return *GetGUIDispatcher(); }
    static void Queue(const InputEvent& event) { GetGUIEventManager().QueueEvent(event); }

    bool m_MadeModule = false;
};

TEST_F(GUIDispatcherTest, TheModuleSitsInItsSlotAndSetsBothHooks)
{
    // The hooks compared below are plain function pointers, so equality means the player loop will
    // call exactly these two functions.
    ASSERT_NE(GetIMGUIModule(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().imguiBeginFrame, &GUIInputPass);
    EXPECT_EQ(GetPlayerLoopHooks().imguiRenderDisplay, &GUIRepaintPass);
}

TEST_F(GUIDispatcherTest, WithoutOnGUIBehavioursAPassRunsNothingAndLeavesTheEventQueued)
{
    // No probe is attached, so this event has nobody to go to. It must survive both passes, as
    // script code may still want to read it.
    Queue(MakeEvent(kGUIEventMouseDown));
    Dispatcher().RunInputPass();
    Dispatcher().RunRepaintPass(0);
    EXPECT_TRUE(GUICalls().empty());
    EXPECT_FALSE(Dispatcher().IsMouseOverGUI());
    EXPECT_EQ(QueuedTypes(), std::vector<int32_t>{kGUIEventMouseDown});
}

TEST_F(GUIDispatcherTest, TheFirstBehaviourThatUsesAnEventKeepsItFromTheSecondButBothDraw)
{
    AttachGUI(FirstGUIProbe::CorvaneStaticClass(), false);
    AttachGUI(SecondGUIProbe::CorvaneStaticClass(), false);
    // Only the first probe uses the press. The release is left alone by both, which gives one used
    // and one unused event in the same pass.
    GUIAction() = [](const std::string& name, InputEvent& event) {
        if (name == "first" && event.type == kGUIEventMouseDown)
            event.type = kGUIEventUsed;
    };
    Queue(MakeEvent(kGUIEventMouseDown));
    Queue(MakeEvent(kGUIEventMouseUp));
    Dispatcher().RunInputPass();
    Dispatcher().RunRepaintPass(0);
    // The press stops at the first probe, the release reaches both, and the repaint (7) reaches
    // both whatever happened to the input. Neither probe uses layout, and their repaints come in
    // attach order, unlike those of layout behaviours.
    EXPECT_EQ(GUICalls(), (std::vector<std::string>{"first 0", "first 1", "second 1", "first 7", "second 7"}));
    // The used press left the queue; the release nobody used stays for script code.
    EXPECT_EQ(QueuedTypes(), std::vector<int32_t>{kGUIEventMouseUp});
}

TEST_F(GUIDispatcherTest, MouseMovesReachNoOnGUIAndUsedEventsLeaveTheQueueInOrder)
{
    AttachGUI(FirstGUIProbe::CorvaneStaticClass(), false);
    GUIAction() = [](const std::string&, InputEvent& event) {
        if (event.type == kGUIEventMouseDown || event.type == kGUIEventMouseUp)
            event.type = kGUIEventUsed;
    };
    // Two events that will be used surround two that will not. The used ones have to be taken from
    // the front and the end of the queue without skipping or repeating a neighbour.
    Queue(MakeEvent(kGUIEventMouseDown));
    Queue(MakeEvent(kGUIEventMouseMove));
    Queue(KeyDown('x'));
    Queue(MakeEvent(kGUIEventMouseUp));
    Dispatcher().RunInputPass();
    // Three calls for four events: press, key and release. The mouse move is passed over but not
    // taken out.
    EXPECT_EQ(GUICalls(), (std::vector<std::string>{"first 0", "first 4", "first 1"}));
    EXPECT_EQ(QueuedTypes(), (std::vector<int32_t>{kGUIEventMouseMove, kGUIEventKeyDown}));
    // The repaint repeats the newest queued event of the display, as a repaint.
    Dispatcher().RunRepaintPass(0);
    // The release was used and has left the queue, yet it is still the last event and still a
    // mouse up. The dispatcher therefore remembers it apart from the queue, with the type it had
    // before an OnGUI marked it used.
    EXPECT_EQ(Dispatcher().GetLastEvent(0).type, kGUIEventMouseUp);
    EXPECT_EQ(GUICalls().back(), "first 7");
}

TEST_F(GUIDispatcherTest, EventsOfNoDisplayAreDroppedWithAWarning)
{
    AttachGUI(FirstGUIProbe::CorvaneStaticClass(), false);
    kestrum::test::LogEntryRecorder entries;
    // Displays 8 and -1 lie just outside the two ends of the range 0 to 7. The third event is on
    // display 0 and shows that dropping the others does not stop the pass.
    Queue(MakeEvent(kGUIEventMouseDown, 1.0f, 1.0f, 8));
    Queue(MakeEvent(kGUIEventKeyDown, 1.0f, 1.0f, -1));
    Queue(MakeEvent(kGUIEventMouseUp));
    Dispatcher().RunInputPass();
    EXPECT_EQ(GUICalls(), std::vector<std::string>{"first 1"});
    // The release stays because no OnGUI used it; the other two are removed although nobody saw
    // them.
    EXPECT_EQ(QueuedTypes(), std::vector<int32_t>{kGUIEventMouseUp});
    // One warning for each dropped event. This is an ASSERT because the next line reads the first
    // entry.
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries.Entries()[0].message, "Dropping a GUI event of display 8: displays are 0 to 7");
}

TEST_F(GUIDispatcherTest, LayoutBehavioursGetTheLayoutEventFirst)
{
    AttachGUI(FirstGUIProbe::CorvaneStaticClass(), true);
    AttachGUI(SecondGUIProbe::CorvaneStaticClass(), true);
    Queue(MakeEvent(kGUIEventMouseDown));
    Dispatcher().RunInputPass();
    // Layout is a full round of its own: both behaviours get event 8 before either gets the press.
    // Nobody uses the press, so it goes on to the second.
    EXPECT_EQ(GUICalls(), (std::vector<std::string>{"first 8", "second 8", "first 0", "second 0"}));
    // One node for each of the two layout behaviours.
    EXPECT_EQ(Dispatcher().GetLayoutNodeCount(), 2u);
    ASSERT_NE(Dispatcher().GetLayoutNodePool(), nullptr);
    EXPECT_EQ(Dispatcher().GetLayoutNodePool()->GetChunkSize(), 32 * 1024);
    // Emptied so that the next expectation holds the repaint's calls alone.
    GUICalls().clear();
    // Drawing goes back to front: the last of the list draws first, so the first ends on top.
    Dispatcher().RunRepaintPass(0);
    // The repaint runs its own layout round, which still goes front to back; only the drawing is
    // reversed.
    EXPECT_EQ(GUICalls(), (std::vector<std::string>{"first 8", "second 8", "second 7", "first 7"}));
}

TEST_F(GUIDispatcherTest, TabMovesFocusAcrossControlsAndAnUnusedPressClearsIt)
{
    AttachGUI(FirstGUIProbe::CorvaneStaticClass(), true);
    std::vector<int32_t> ids;
    GUIAction() = [&ids](const std::string&, InputEvent&) {
        // Braced lists are evaluated left to right, so ids[0] belongs to hint 300 and comes first
        // in the tab order. The list is rewritten on every call, layout included, and must come
        // out the same for the focus to match.
        ids = {GetControlID(300, kGUIFocusKeyboard), GetControlID(301, kGUIFocusKeyboard)};
    };
    struct Step
    {
        // An index into ids, or -1 when no control should have the keyboard.
        InputEvent event;
        int32_t focusedIndex;
    };
    // The steps share one dispatcher and build on each other: no focus, first, second, back to
    // first with modifier 1, second again, then none. Moving or removing a step changes what the
    // later ones should expect.
    const Step steps[] = {
        {KeyDown(9), 0},
        {KeyDown(9), 1},
        {KeyDown(9, 1), 0},
        // Key code 25 tabs like 9.
        {KeyDown(25), 1},
        {MakeEvent(kGUIEventMouseDown), -1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "event type " << step.event.type << " key " << step.event.keyCode);
        Queue(step.event);
        Dispatcher().RunInputPass();
        // An event no OnGUI used stays queued, and would be handed out again in the next step if
        // it were not cleared here.
        GetGUIEventManager().Clear();
        // Read only after the pass, which is what fills ids. Control ID 0 stands for no focus.
        const int32_t expected = step.focusedIndex < 0 ? 0 : ids[step.focusedIndex];
        // Between passes the focus is kept in the dispatcher's saved keyboard state for the
        // display, so that is where it is read.
        EXPECT_EQ(Dispatcher().GetSavedKeyboard(0).keyboardControl, expected);
    }
}

TEST_F(GUIDispatcherTest, ABehaviourIsCalledOnlyForItsDisplaysAndOnlyWhileEnabled)
{
    CorvaneBehaviour& first = AttachGUI(FirstGUIProbe::CorvaneStaticClass(), false);
    // The value 1 goes with display 0 alone: the press on display 1 below does not reach the
    // probe.
    EXPECT_EQ(first.GetGUIDisplays(), 1u);
    // Display 1 is within 0 to 7, so this event is not dropped as invalid; it simply has no
    // behaviour that draws there.
    Queue(MakeEvent(kGUIEventMouseDown, 20.0f, 20.0f, 1));
    Dispatcher().RunInputPass();
    EXPECT_TRUE(GUICalls().empty());
    // Takes effect at the next pass, without detaching the behaviour or making a new dispatcher.
    first.SetEnabled(false);
    Dispatcher().RunRepaintPass(0);
    EXPECT_TRUE(GUICalls().empty());
    first.SetEnabled(true);
    Dispatcher().RunRepaintPass(0);
    // The list was never cleared in this test, so a single entry also confirms that the two
    // earlier passes called nothing.
    EXPECT_EQ(GUICalls(), std::vector<std::string>{"first 7"});
}

TEST_F(GUIDispatcherTest, ADestroyedBehaviourLeavesTheListAndItsControlIDsGo)
{
    CorvaneBehaviour& first = AttachGUI(FirstGUIProbe::CorvaneStaticClass(), true);
    AttachGUI(SecondGUIProbe::CorvaneStaticClass(), true);
    Dispatcher().RunRepaintPass(0);
    // One control ID list for each layout behaviour that has been through a pass.
    EXPECT_EQ(Dispatcher().GetControlIDListCount(), 2u);
    // The test does not tell the dispatcher about this; the behaviour has to leave its list as
    // part of being destroyed. The reference first must not be used from here on.
    DestroyGameObjectOf(first);
    GUICalls().clear();
    Dispatcher().RunRepaintPass(0);
    EXPECT_EQ(GUICalls(), (std::vector<std::string>{"second 8", "second 7"}));
    EXPECT_EQ(Dispatcher().GetControlIDListCount(), 1u);
}

TEST_F(GUIDispatcherTest, AFailingOnGUIIsLoggedEmptiesItsClipsAndTheNextBehaviourStillRuns)
{
    CorvaneBehaviour& first = AttachGUI(FirstGUIProbe::CorvaneStaticClass(), false);
    AttachGUI(SecondGUIProbe::CorvaneStaticClass(), false);
    // The first probe pushes a clip and then raises, so it never gets to pop it. The second
    // returns at once and leaves no trace but its call.
    GUIAction() = [](const std::string& name, InputEvent& event) {
        if (name != "first")
            return;
        Vector2f scroll(0.0f, 0.0f);
        GetCurrentDisplayGUIState().clipStack.Push(event, Rectf(0, 0, 50, 50), scroll, Vector2f(0, 0), false);
        // Leaves HandleGUI through the exception. The call was recorded before the action started,
        // which is why "first 0" is still expected.
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "drawing failed");
    };
    kestrum::test::LogEntryRecorder entries;
    Queue(MakeEvent(kGUIEventMouseDown));
    Dispatcher().RunInputPass();
    EXPECT_EQ(GUICalls(), (std::vector<std::string>{"first 0", "second 0"}));
    // Only the exception is logged, with the behaviour as context: no unbalanced-clip error.
    ASSERT_EQ(entries.Count(), 1);
    // Searched for rather than compared whole, so other text around the exception's message does
    // not matter.
    EXPECT_NE(entries.Entries()[0].message.find("drawing failed"), std::string::npos);
    EXPECT_EQ(entries.Entries()[0].instanceID, first.GetInstanceID());
    // The clip pushed before the exception is gone, so the second probe did not draw inside the
    // first one's 50 by 50 area.
    EXPECT_EQ(GetDisplayGUIState(0)->clipStack.GetEntryCount(), 0u);
    // The pass makes a display current while it runs; depth 0 means it was taken off again despite
    // the exception.
    EXPECT_EQ(GetCurrentDisplayStackDepth(), 0);
}

TEST_F(GUIDispatcherTest, ScriptCodeSeesThePassEventAndLeavesAPassQuietlyThroughTheExitException)
{
    AttachGUI(FirstGUIProbe::CorvaneStaticClass(), false);
    AttachGUI(SecondGUIProbe::CorvaneStaticClass(), false);
    std::vector<bool> sawPassEvent;
    // The result is pushed before anything is raised, so the first probe's entry is kept as well.
    GUIAction() = [&sawPassEvent](const std::string& name, InputEvent& event) {
        KestrumEngine::Event* current = KestrumEngine::Event::get_current();
        // Compares addresses, not contents: the script event must wrap the very event of the pass,
        // or a change made by script code would not reach the dispatcher.
        sawPassEvent.push_back(current != nullptr && current->m_Native == &event);
        // The pass began with the default skin.
        EXPECT_NE(KestrumEngine::GUI::get_skin(), nullptr);
        if (name == "first")
            corvane::Raise(static_cast<System::Exception*>(
                corvane::NewObject(KestrumEngine::GUIExitException::CorvaneStaticClass())));
    };
    kestrum::test::LogEntryRecorder entries;
    Queue(MakeEvent(kGUIEventMouseDown));
    Dispatcher().RunInputPass();
    EXPECT_EQ(GUICalls(), (std::vector<std::string>{"first 0", "second 0"}));
    EXPECT_EQ(sawPassEvent, (std::vector<bool>{true, true}));
    // An exit exception ends the OnGUI that raised it and is not logged, in contrast to the
    // InvalidOperationException of the previous test. The second probe still runs.
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_EQ(GetCurrentDisplayStackDepth(), 0);
}

TEST_F(GUIDispatcherTest, ClosingTheModuleFreesTheMasterEventsRecordAndTheEventThenHasNone)
{
    AttachGUI(FirstGUIProbe::CorvaneStaticClass(), false);
    // One pass is needed first, since the passes are what make the master event.
    Dispatcher().RunRepaintPass(0);
    // Kept in a local so that the same object can be asked again after the module has closed.
    KestrumEngine::Event* master = KestrumEngine::Event::s_MasterEvent;
    ASSERT_NE(master, nullptr);
    ASSERT_NE(master->m_Native, nullptr);

    // The master event outlives every pass; the module's close gives its record back.
    CleanupIMGUIModule();
    // The script object is still there but no longer has a native record. Asking for its type
    // raises an exception instead of reading freed memory.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { master->get_type(); }), "NullReferenceException");
    // TearDown expects an open module, either to close it or to give it a new dispatcher, so the
    // test opens it again.
    InitializeIMGUIModule();
    FreshDispatcher();
    // The teardown finalises it: its record is not freed twice.
}
}
}
