// The script API's GUI style, state and utility natives: fields, slot indices and pointers from
// script code checked, and the calls over the current display's GUI state.

#include "NativeTestSupport.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleRecords.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrum::test
{
namespace
{
typedef void (*GUIStyleSelfCall)(ScriptingObjectPtr);

// Keeps each holder that NewStyle and NewState make, so that a test may stop at any point and
// TearDown still frees the native records. A holder taken straight from NewHolder is not tracked
// unless the test adds it to m_Styles itself, as the copy in the first test is.
class GUIStyleNativesTest : public NativesTest
{
protected:
    void SetUp() override
    {
        NativesTest::SetUp();
        EnsureObjectModelStarted();
    }
    // The Cleanup calls are natives themselves, so they run before the base fixture is torn down.
    // A state that a test has already cleaned is still in m_States and is cleaned once more here,
    // so this relies on a repeated Cleanup being harmless.
    void TearDown() override
    {
        for (ScriptingObjectPtr style : m_Styles)
            Native<GUIStyleSelfCall>("KestrumEngine.GUIStyle::Cleanup")(style);
        for (ScriptingObjectPtr state : m_States)
            Native<GUIStyleSelfCall>("KestrumEngine.GUIStyleState::Cleanup")(state);
        // Tests leave control ids, the changed flag and clip entries in the display states.
        // Dropping the states keeps these values out of the next test.
        DestroyDisplayStates();
        NativesTest::TearDown();
    }
    // The holder is tracked only after Init has returned, so an Init that raises leaves nothing in
    // m_Styles for TearDown to clean.
    ScriptingObjectPtr NewStyle()
    {
        ScriptingObjectPtr style = NewHolder();
        Native<GUIStyleSelfCall>("KestrumEngine.GUIStyle::Init")(style);
        m_Styles.push_back(style);
        return style;
    }
    ScriptingObjectPtr NewState()
    {
        ScriptingObjectPtr state = NewHolder();
        Native<GUIStyleSelfCall>("KestrumEngine.GUIStyleState::Init")(state);
        m_States.push_back(state);
        return state;
    }
    // Dereferences the holder's record unchecked, so the style must have been through Init or
    // InitCopy and not yet through Cleanup.
    static GUIStyle& RecordOf(ScriptingObjectPtr style) { return *static_cast<GUIStyle*>(GetNativeRecord(style)); }

    std::vector<ScriptingObjectPtr> m_Styles;
    std::vector<ScriptingObjectPtr> m_States;
};

TEST_F(GUIStyleNativesTest, FieldsReadBackAndFlagsStoreAnyNonZeroByteAsTrue)
{
    ScriptingObjectPtr style = NewStyle();
    EXPECT_TRUE(IsLiveGUIStyleRecord(&RecordOf(style)));
    // Nothing has set the flag yet: rich text is on in a fresh style.
    EXPECT_TRUE(RecordOf(style).m_RichText);
    typedef void (*FlagSetter)(ScriptingObjectPtr, uint8_t);
    typedef bool (*FlagGetter)(ScriptingObjectPtr);
    // 5 is neither 0 nor 1. The setter takes the flag as a byte, and a byte copied unchanged into
    // a bool would leave it with a value that no bool may hold.
    Native<FlagSetter>("KestrumEngine.GUIStyle::set_wordWrap")(style, 5);
    EXPECT_TRUE(Native<FlagGetter>("KestrumEngine.GUIStyle::get_wordWrap")(style));
    EXPECT_TRUE(RecordOf(style).m_WordWrap);

    typedef void (*IntSetter)(ScriptingObjectPtr, int32_t);
    typedef int32_t (*IntGetter)(ScriptingObjectPtr);
    Native<IntSetter>("KestrumEngine.GUIStyle::set_clipping")(style, 1);
    EXPECT_EQ(RecordOf(style).m_TextClipping, 1);
    Native<IntSetter>("KestrumEngine.GUIStyle::set_fontSize")(style, 18);
    EXPECT_EQ(Native<IntGetter>("KestrumEngine.GUIStyle::get_fontSize")(style), 18);

    typedef void (*VectorSetter)(ScriptingObjectPtr, const Vector2f*);
    const Vector2f offset(3.0f, -2.0f);
    Native<VectorSetter>("KestrumEngine.GUIStyle::INTERNAL_set_contentOffset")(style, &offset);
    EXPECT_EQ(RecordOf(style).m_ContentOffset.y, -2.0f);

    // A copy is a record of its own.
    ScriptingObjectPtr copy = NewHolder();
    // The new holder comes first, the source second. It must not come from NewStyle, which would
    // already have given it a record through Init, so it is added to m_Styles by hand.
    typedef void (*CopyCall)(ScriptingObjectPtr, ScriptingObjectPtr);
    Native<CopyCall>("KestrumEngine.GUIStyle::InitCopy")(copy, style);
    m_Styles.push_back(copy);
    // TearDown cleans both holders, so a shared record would be freed through two owners.
    EXPECT_NE(&RecordOf(copy), &RecordOf(style));
    EXPECT_EQ(RecordOf(copy).m_FontSize, 18);
    EXPECT_TRUE(RecordOf(copy).m_WordWrap);
}

TEST_F(GUIStyleNativesTest, SlotIndicesOutsideTheSlotsAreRefused)
{
    ScriptingObjectPtr style = NewStyle();
    typedef void* (*SlotCall)(ScriptingObjectPtr, int32_t);
    // Both natives return a pointer into the style's own record, so comparing addresses shows
    // which slot an index picks. State slots run from 0 to 7 and rect offset slots from 0 to 3.
    const auto statePtr = Native<SlotCall>("KestrumEngine.GUIStyle::GetStyleStatePtr");
    const auto offsetPtr = Native<SlotCall>("KestrumEngine.GUIStyle::GetRectOffsetPtr");
    EXPECT_EQ(statePtr(style, 7), &RecordOf(style).m_OnFocused);
    EXPECT_EQ(offsetPtr(style, 2), &RecordOf(style).m_Padding);
    // 8 is the first index past the last state slot. 1 << 30 times a slot size of four bytes or
    // more no longer fits in 32 bits, so a check made on a computed offset could miss it. rfind
    // with position 0 tests for a prefix, which leaves the rest of the message open.
    for (int32_t index : {-1, 8, 1 << 30})
        EXPECT_EQ(RaisedBy([&] { statePtr(style, index); }).rfind("ArgumentException", 0), 0u) << index;
    for (int32_t index : {-1, 4})
        EXPECT_EQ(RaisedBy([&] { offsetPtr(style, index); }).rfind("ArgumentException", 0), 0u) << index;

    typedef void (*AssignCall)(ScriptingObjectPtr, int32_t, void*);
    const auto assignState = Native<AssignCall>("KestrumEngine.GUIStyle::AssignStyleState");
    ScriptingObjectPtr state = NewState();
    // 42 is a marker written straight into the source record, to be recognised in whichever slot
    // it is copied to.
    static_cast<GUIStyleState*>(GetNativeRecord(state))->m_Background = 42;
    // The source is a live state here, so the index alone causes the refusal.
    EXPECT_EQ(RaisedBy([&] { assignState(style, 9, GetNativeRecord(state)); }).rfind("ArgumentException", 0), 0u);
    assignState(style, 1, GetNativeRecord(state));
    EXPECT_EQ(RecordOf(style).m_Hover.m_Background, 42);
    // A slot of a live style is a state too.
    assignState(style, 2, statePtr(style, 1));
    // The 42 has travelled from the state to slot 1, hover, and from there to slot 2, active,
    // within the same style.
    EXPECT_EQ(RecordOf(style).m_Active.m_Background, 42);

    // A plain local is accepted as the source of a rect offset, while a state has to be a live
    // record. The last member, 4, arriving as the bottom shows that the copy reaches the end of
    // the struct.
    RectOffset border{1, 2, 3, 4};
    Native<AssignCall>("KestrumEngine.GUIStyle::AssignRectOffset")(style, 0, &border);
    EXPECT_EQ(RecordOf(style).m_Border.bottom, 4);
}

TEST_F(GUIStyleNativesTest, NullAndFreedRecordsAreRefused)
{
    // This holder never went through Init, so the getter finds no record behind it and must raise
    // instead of reading a field.
    ScriptingObjectPtr empty = NewHolder();
    typedef int32_t (*IntGetter)(ScriptingObjectPtr);
    EXPECT_EQ(RaisedBy([&] { Native<IntGetter>("KestrumEngine.GUIStyle::get_alignment")(empty); }),
              "NullReferenceException: GetRef");

    ScriptingObjectPtr style = NewStyle();
    ScriptingObjectPtr state = NewState();
    // The address is fetched before Cleanup and from then on serves only as a value to pass, never
    // to read through.
    void* freedState = GetNativeRecord(state);
    Native<GUIStyleSelfCall>("KestrumEngine.GUIStyleState::Cleanup")(state);
    EXPECT_FALSE(IsLiveGUIStyleStateRecord(freedState));
    typedef void (*AssignCall)(ScriptingObjectPtr, int32_t, void*);
    const auto assignState = Native<AssignCall>("KestrumEngine.GUIStyle::AssignStyleState");
    // A freed record and a null pointer are refused with the same exception, and the index 0 is
    // valid, so the pointer is what is refused.
    EXPECT_EQ(RaisedBy([&] { assignState(style, 0, freedState); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { assignState(style, 0, nullptr); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { Native<AssignCall>("KestrumEngine.GUIStyle::AssignRectOffset")(style, 0, nullptr); }),
              "NullReferenceException: GetRef");
    // Cleaning up twice frees once.
    Native<GUIStyleSelfCall>("KestrumEngine.GUIStyleState::Cleanup")(state);
}

TEST_F(GUIStyleNativesTest, UtilityCallsWorkOnTheCurrentDisplay)
{
    typedef int32_t (*IntCall)();
    typedef void (*IntSetCall)(int32_t);
    // No display has been pushed yet, so the natives act on display 0.
    Native<IntSetCall>("KestrumEngine.GUIUtility::set_keyboardControl")(9);
    EXPECT_EQ(GetDisplayGUIState(0)->keyboardControl, 9);
    Native<IntSetCall>("KestrumEngine.GUIUtility::Internal_SetHotControl")(-4);
    EXPECT_EQ(Native<IntCall>("KestrumEngine.GUIUtility::Internal_GetHotControl")(), -4);
    // Display 3 has a keyboard control of its own, still 0 while display 0 holds 9. The hot
    // control is shared: the -4 set under display 0 is read here too. The push is asserted because
    // the pop below must have its partner.
    ASSERT_TRUE(PushCurrentDisplay(3));
    EXPECT_EQ(Native<IntCall>("KestrumEngine.GUIUtility::get_keyboardControl")(), 0);
    EXPECT_EQ(Native<IntCall>("KestrumEngine.GUIUtility::Internal_GetHotControl")(), -4);
    PopCurrentDisplay();

    typedef float (*FloatCall)();
    EXPECT_EQ(Native<FloatCall>("KestrumEngine.GUISettings::Internal_GetCursorFlashSpeed")(), 2.0f);
    EXPECT_EQ(Native<FloatCall>("KestrumEngine.GUIUtility::Internal_GetPixelsPerPoint")(), 1.0f);

    typedef void (*FlagCall)(uint8_t);
    Native<FlagCall>("KestrumEngine.GUI::set_changed")(3);
    EXPECT_TRUE(GetDisplayGUIState(0)->changed);

    // A push through the script call leaves the script's scroll offset alone.
    DisplayGUIState& state = *GetDisplayGUIState(0);
    // Begin leaves one entry on the stack, the Push below adds the second and the script call the
    // third, which is what the counts 3 and 2 further down rest on.
    state.clipStack.Begin(*state.currentEvent);
    Vector2f parentScroll(0.0f, 0.0f);
    state.clipStack.Push(*state.currentEvent, Rectf(100.0f, 100.0f, 200.0f, 100.0f), parentScroll, Vector2f(0, 0),
                         false);
    typedef void (*PushCall)(const Rectf*, const Vector2f*, const Vector2f*, bool);
    // The rect starts 30 to the left of its parent's edge. The part cut off there goes into the
    // entry's scroll offset, 0 + -30 = -30, so that the content keeps its place.
    const Rectf rect(-30.0f, 0.0f, 100.0f, 100.0f);
    // The native receives the address of this variable, so an adjusted offset written back would
    // show up in the caller's value. The -30 may appear in the stack entry only.
    const Vector2f scroll(0.0f, 0.0f);
    const Vector2f render(0.0f, 0.0f);
    Native<PushCall>("KestrumEngine.GUIClip::INTERNAL_CALL_Push")(&rect, &scroll, &render, false);
    EXPECT_EQ(scroll.x, 0.0f);
    EXPECT_EQ(state.clipStack.GetEntryCount(), 3u);
    EXPECT_EQ(state.clipStack.GetTopEntry()->scrollOffset.x, -30.0f);
    Native<void (*)()>("KestrumEngine.GUIClip::Pop")();
    EXPECT_EQ(state.clipStack.GetEntryCount(), 2u);
}
}
}
