// The script API's label, button, draw and measuring natives: registered under their names,
// refusing style pointers that are no live style, and running the native button.

#include "NativeTestSupport.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/IMGUI/GUIEventType.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleRecords.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrum::test
{
namespace
{
// The style is passed as an untyped pointer, so the native can't rely on its type and has to check
// for itself that it names a live style.
typedef bool (*DoButtonCall)(const Rectf*, ScriptingObjectPtr, void*);
typedef void (*DoLabelCall)(const Rectf*, ScriptingObjectPtr, void*);
typedef void (*CalcSizeCall)(void*, ScriptingObjectPtr, Vector2f*);
typedef float (*LineHeightCall)(void*);

// Keeps display 0 current and one style alive for the length of a test. The control ID list
// belongs to the fixture, so it carries over from one Button call to the next.
class GUIControlNativesTest : public NativesTest
{
protected:
    void SetUp() override
    {
        NativesTest::SetUp();
        EnsureObjectModelStarted();
        CreateDisplayStates();
        PushCurrentDisplay(0);
        style = NewGUIStyleRecord(nullptr);
    }
    void TearDown() override
    {
        DeleteGUIStyleRecord(style);
        // The hot control is reached through the display state, so it has to be cleared before the
        // states are destroyed. Left set, it could make a later test's control believe it was
        // pressed.
        GetDisplayGUIState(0)->shared->hotControl = 0;
        // Popping down to zero also removes any display that a test pushed and left on the stack.
        while (GetCurrentDisplayStackDepth() > 0)
            PopCurrentDisplay();
        DestroyDisplayStates();
        NativesTest::TearDown();
    }
    // The button through its native in one GUI call of the event.
    bool Button(int32_t type, float x, float y)
    {
        DisplayGUIState& state = *GetDisplayGUIState(0);
        // The event is filled in completely before the clip stack and the GUI call begin, since
        // Begin is handed the event with its mouse position. The two are then closed in the
        // reverse order.
        state.currentEvent->Init(0);
        state.currentEvent->type = type;
        state.currentEvent->mousePosition = Vector2f(x, y);
        state.clipStack.Begin(*state.currentEvent);
        // The same list is passed on each call, which lets the button keep its control ID between
        // the press and the release. With a new list the two might not be matched.
        BeginOnGUI(state, list);
        const Rectf rect(0.0f, 0.0f, 80.0f, 30.0f);
        // The content is null on purpose, which logs a warning but doesn't stop the button. The
        // rect covers 80 by 30 from the origin, so (40, 10) lies inside it.
        const bool clicked = Native<DoButtonCall>("KestrumEngine.GUI::INTERNAL_CALL_DoButton")(&rect, nullptr, style);
        EndOnGUI(state);
        state.clipStack.End(*state.currentEvent);
        return clicked;
    }

    GUIStyle* style = nullptr;
    ControlIDList list;
};

TEST_F(GUIControlNativesTest, EveryCallIsRegisteredUnderItsName)
{
    // The natives are looked up but not called, so this catches a missing or misspelt registration
    // and says nothing of their behaviour.
    const char* const names[] = {
        "KestrumEngine.GUI::INTERNAL_CALL_DoLabel",
        "KestrumEngine.GUI::INTERNAL_CALL_DoButton",
        "KestrumEngine.GUIStyle::Internal_Draw",
        "KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2",
        "KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel",
        "KestrumEngine.GUIStyle::SetDefaultFont",
        "KestrumEngine.GUIStyle::Internal_GetCursorFlashOffset",
        "KestrumEngine.GUIStyle::Internal_GetLineHeight",
        "KestrumEngine.GUIStyle::Internal_CalcSize",
        "KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints",
        "KestrumEngine.GUIStyle::Internal_CalcHeight",
        "KestrumEngine.GUIStyle::Internal_CalcMinMaxWidth",
        "KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
        "KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
        "KestrumEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth",
        "KestrumEngine.GUIUtility::set_textFieldInput",
        "KestrumEngine.GUIStyle::Internal_DrawWithTextSelection",
        "KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
        "KestrumEngine.GUI::INTERNAL_CALL_DoWindow",
        "KestrumEngine.GUI::INTERNAL_CALL_DoModalWindow",
        "KestrumEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect",
        "KestrumEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
    };
    for (const char* name : names)
        EXPECT_NE(corvane::LookupInternalCall(name), nullptr) << name;
}

TEST_F(GUIControlNativesTest, NullAndFreedStylePointersAreRefused)
{
    // The address was a real style until the line below, so a null check alone would let it
    // through; the natives have to recognise that it is no longer live.
    GUIStyle* freed = NewGUIStyleRecord(nullptr);
    DeleteGUIStyleRecord(freed);
    const Rectf rect(0.0f, 0.0f, 10.0f, 10.0f);
    Vector2f size;
    // Both entries are cast to void* because a braced list in a range-based for needs one common
    // type.
    for (void* pointer : {static_cast<void*>(nullptr), static_cast<void*>(freed)})
    {
        // Three natives with different signatures must refuse the pointer with the same exception
        // text, so the check holds for drawing, measuring and line height alike.
        EXPECT_EQ(RaisedBy([&] {
                      Native<DoButtonCall>("KestrumEngine.GUI::INTERNAL_CALL_DoButton")(&rect, nullptr, pointer);
                  }),
                  "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] {
                      Native<CalcSizeCall>("KestrumEngine.GUIStyle::Internal_CalcSize")(pointer, nullptr, &size);
                  }),
                  "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] { Native<LineHeightCall>("KestrumEngine.GUIStyle::Internal_GetLineHeight")(pointer); }),
                  "NullReferenceException: GetRef");
    }
}

TEST_F(GUIControlNativesTest, TheButtonClicksOnceOnTheReleaseInsideAndSetsChanged)
{
    LogEntryRecorder entries;
    // The press makes the button hot but isn't yet a click; the click comes with the release.
    EXPECT_FALSE(Button(kGUIEventMouseDown, 40.0f, 10.0f));
    // Clearing the flag after the press means that the true found below was set by the release.
    GetDisplayGUIState(0)->changed = false;
    EXPECT_TRUE(Button(kGUIEventMouseUp, 40.0f, 10.0f));
    EXPECT_TRUE(GetDisplayGUIState(0)->changed);
    // The first release ended the press, so a second one at the same place has nothing to complete
    // and gives no click.
    EXPECT_FALSE(Button(kGUIEventMouseUp, 40.0f, 10.0f));
    // The content was null each time: a warning per call, and the button still works.
    ASSERT_GE(entries.Count(), 1);
    EXPECT_EQ(entries.Entries()[0].message, "GUIContent is null. Use GUIContent.none.");
}

TEST_F(GUIControlNativesTest, ALabelDrawsOnlyInTheRepaint)
{
    // Outside the repaint nothing is drawn, so no visible rect is needed and nothing is logged but
    // the null content's warning.
    LogEntryRecorder entries;
    DisplayGUIState& state = *GetDisplayGUIState(0);
    // The type is set directly, with no clip area or GUI call opened, because a label outside the
    // repaint needs neither.
    state.currentEvent->type = kGUIEventLayout;
    const Rectf rect(0.0f, 0.0f, 10.0f, 10.0f);
    Native<DoLabelCall>("KestrumEngine.GUI::INTERNAL_CALL_DoLabel")(&rect, nullptr, style);
    EXPECT_EQ(entries.Count(), 1);
    // The label must leave the event as it was; a changed type would hide it from the controls
    // that come after.
    EXPECT_EQ(state.currentEvent->type, kGUIEventLayout);
}
}
}
