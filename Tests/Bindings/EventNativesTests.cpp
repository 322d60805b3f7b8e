// The script API's Event natives: filtered and raw types, Use, the command name, the queue, and
// refused display indices and record pointers.

#include "NativeTestSupport.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
namespace
{
// Natives are found by name, so these types are what fixes the arguments and results at each call.
// A changed native signature has to be changed here by hand.
typedef void (*EventInitCall)(ScriptingObjectPtr, int32_t);
typedef void (*EventSelfCall)(ScriptingObjectPtr);
typedef int32_t (*EventIntGetter)(ScriptingObjectPtr);
typedef void (*EventIntSetter)(ScriptingObjectPtr, int32_t);

// Gives each test an empty event queue and tracks the script events it creates. Records are
// cleaned up before the display states are destroyed, since a display may still point at a bound
// record.
class EventNativesTest : public NativesTest
{
protected:
    void SetUp() override
    {
        NativesTest::SetUp();
        EnsureObjectModelStarted();
        // The queue is shared across tests, so an event left behind by another one would be popped
        // first and upset the expected order.
        GetGUIEventManager().Clear();
    }
    void TearDown() override
    {
        // NullAndFreedRecordsAreRefused cleans up its master event itself, so for that one Cleanup
        // runs a second time here and has to accept an event already cleaned up.
        for (ScriptingObjectPtr event : m_Events)
            Native<EventSelfCall>("KestrumEngine.Event::Cleanup")(event);
        GetGUIEventManager().Clear();
        DestroyDisplayStates();
        NativesTest::TearDown();
    }

    // A fresh holder has no native record until Init attaches one. The event is stored after Init,
    // so TearDown sees just those whose Init returned.
    ScriptingObjectPtr NewEvent(int32_t displayIndex = 0)
    {
        ScriptingObjectPtr event = NewHolder();
        Native<EventInitCall>("KestrumEngine.Event::Init")(event, displayIndex);
        m_Events.push_back(event);
        return event;
    }
    // Returns the live record, so a write through it is seen by the natives. It dereferences
    // without a check and is valid only between Init and Cleanup.
    static InputEvent& RecordOf(ScriptingObjectPtr event) { return *static_cast<InputEvent*>(GetNativeRecord(event)); }

private:
    std::vector<ScriptingObjectPtr> m_Events;
};

TEST_F(EventNativesTest, AMouseDownOutsideEveryVisibleRectReadsAsIgnoreUntilUsed)
{
    ScriptingObjectPtr event = NewEvent(2);
    RecordOf(event).type = 0;
    // Display 2 has never run a GUI call: the mouse lies in no clip area.
    EXPECT_EQ(Native<EventIntGetter>("KestrumEngine.Event::get_type")(event), 11);
    EXPECT_EQ(Native<EventIntGetter>("KestrumEngine.Event::get_rawType")(event), 0);
    // Control 4 becomes the hot control and so sees the raw type 0, although the plain type reads
    // as 11 for the same event.
    GetDisplayGUIState(2)->shared->hotControl = 4;
    typedef int32_t (*ForControl)(ScriptingObjectPtr, int32_t);
    EXPECT_EQ(Native<ForControl>("KestrumEngine.Event::GetTypeForControl")(event, 4), 0);
    GetDisplayGUIState(2)->shared->hotControl = 0;

    // Use rewrites the record itself: the raw type, still 0 before, now reads 12 as well.
    Native<EventSelfCall>("KestrumEngine.Event::Use")(event);
    EXPECT_EQ(Native<EventIntGetter>("KestrumEngine.Event::get_type")(event), 12);
    EXPECT_EQ(Native<EventIntGetter>("KestrumEngine.Event::get_rawType")(event), 12);
}

TEST_F(EventNativesTest, FieldsReadBackAndAMissingCommandNameIsEmpty)
{
    ScriptingObjectPtr event = NewEvent();
    typedef ScriptingStringPtr (*NameGetter)(ScriptingObjectPtr);
    const auto commandName = Native<NameGetter>("KestrumEngine.Event::get_commandName");
    EXPECT_EQ(static_cast<corvane::String*>(commandName(event))->ToUtf8(), "");
    RecordOf(event).SetCommandName("Copy");
    EXPECT_EQ(static_cast<corvane::String*>(commandName(event))->ToUtf8(), "Copy");

    // The key code keeps 16 bits, so 0x10009 loses its top bit and reads back as 0x0009, which is
    // 9.
    Native<EventIntSetter>("KestrumEngine.Event::set_keyCode")(event, 0x10009);
    EXPECT_EQ(Native<EventIntGetter>("KestrumEngine.Event::get_keyCode")(event), 9);
    Native<EventIntSetter>("KestrumEngine.Event::set_modifiers")(event, 33);
    EXPECT_EQ(Native<EventIntGetter>("KestrumEngine.Event::get_modifiers")(event), 33);
    RecordOf(event).mousePosition = Vector2f(3.0f, 4.0f);
    Vector2f position(0.0f, 0.0f);
    typedef void (*VectorGetter)(ScriptingObjectPtr, Vector2f*);
    Native<VectorGetter>("KestrumEngine.Event::Internal_GetMousePosition")(event, &position);
    EXPECT_EQ(position.y, 4.0f);
}

TEST_F(EventNativesTest, PopEventReturnsQueuedEventsOldestFirstAndDropsBadDisplays)
{
    GUIEventManager& queue = GetGUIEventManager();
    InputEvent queued;
    for (int32_t key : {1, 2, 3})
    {
        // The event with key 2 goes to display 9, outside the accepted 0 to 7, while keys 1 and 3
        // go to display 0.
        queued.Init(key == 2 ? 9 : 0);
        queued.type = 4;
        queued.keyCode = static_cast<uint16_t>(key);
        queue.QueueEvent(queued);
    }
    ScriptingObjectPtr event = NewEvent();
    typedef bool (*PopCall)(ScriptingObjectPtr);
    const auto pop = Native<PopCall>("KestrumEngine.Event::PopEvent");
    ASSERT_TRUE(pop(event));
    EXPECT_EQ(RecordOf(event).keyCode, 1);
    // The recorder starts after the first pop, so the one entry counted belongs to the second.
    // That single call drops key 2 with a log entry and goes on to deliver key 3.
    LogEntryRecorder log;
    ASSERT_TRUE(pop(event));
    EXPECT_EQ(RecordOf(event).keyCode, 3);
    EXPECT_EQ(log.Count(), 1);
    // An empty queue gives false and leaves the record untouched, so key 3 is still in it.
    EXPECT_FALSE(pop(event));
    EXPECT_EQ(RecordOf(event).keyCode, 3);
}

TEST_F(EventNativesTest, DisplayIndicesOutsideTheDisplaysAreRefused)
{
    // -1 and 8 lie just outside the valid range, whose upper end 7 is accepted further down; 1 <<
    // 20 is far beyond it.
    for (int32_t index : {-1, 8, 1 << 20})
    {
        ScriptingObjectPtr holder = NewHolder();
        // Searching backwards from position 0 can match only at the start, so this checks the
        // exception's class and leaves its message open.
        EXPECT_EQ(RaisedBy([&] {
                      Native<EventInitCall>("KestrumEngine.Event::Init")(holder, index);
                  }).rfind("ArgumentException", 0),
                  0u)
            << index;
        // The index is refused before a record is attached, so a failed Init leaves nothing to
        // clean up.
        EXPECT_EQ(GetNativeRecord(holder), nullptr);
    }
    ScriptingObjectPtr event = NewEvent(7);
    EXPECT_NE(RaisedBy([&] { Native<EventIntSetter>("KestrumEngine.Event::set_displayIndex")(event, 8); }), "none");
    EXPECT_EQ(RecordOf(event).displayIndex, 7);
}

TEST_F(EventNativesTest, NullAndFreedRecordsAreRefused)
{
    ScriptingObjectPtr empty = NewHolder();
    EXPECT_EQ(RaisedBy([&] { Native<EventIntGetter>("KestrumEngine.Event::get_type")(empty); }),
              "NullReferenceException: GetRef");

    typedef void (*BindCall)(void*);
    const auto bind = Native<BindCall>("KestrumEngine.Event::Internal_SetNativeEvent");
    EXPECT_EQ(RaisedBy([&] { bind(nullptr); }), "NullReferenceException: GetRef");
    // This is a valid InputEvent at a real address, but no Init call created it. The native must
    // therefore know its own records and not just test for null.
    InputEvent notAScriptRecord;
    EXPECT_EQ(RaisedBy([&] { bind(&notAScriptRecord); }), "NullReferenceException: GetRef");

    // A bound master record that script code frees leaves its display a record of its own.
    ScriptingObjectPtr master = NewEvent(1);
    bind(&RecordOf(master));
    EXPECT_EQ(GetDisplayGUIState(1)->currentEvent, &RecordOf(master));
    Native<EventSelfCall>("KestrumEngine.Event::Cleanup")(master);
    EXPECT_NE(GetDisplayGUIState(1)->currentEvent, nullptr);
    EXPECT_EQ(GetDisplayGUIState(1)->currentEvent->displayIndex, 1);
}
}
}
