// The GUI clip stack: physical rects, local mouse coordinates, balance errors, the matrix and the
// clip mask's matrix.

#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
InputEvent MakeClipTestEvent(int32_t type, float x, float y, float dx = 0.0f, float dy = 0.0f)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.mouseDelta = Vector2f(dx, dy);
    return event;
}

// EXPECT_FLOAT_EQ allows a few units in the last place, which leaves room for rounding in the rect
// arithmetic.
void ExpectRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}
}

class GUIClipStackTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }

    std::string OnlyLoggedMessage(const kestrum::test::LogEntryRecorder& log)
    {
        // With any count other than one, the count itself is returned as text. The comparison then
        // fails with a readable "2 messages" instead of indexing into an empty list.
        const auto entries = log.Entries();
        return entries.size() == 1 ? entries[0].message : std::to_string(entries.size()) + " messages";
    }

    // GoogleTest builds a new fixture for each test, so each test starts with its own stack.
    GUIClipStack stack;
};

TEST_F(GUIClipStackTest, PushConvertsTheMouseIntoLocalCoordinates)
{
    InputEvent event = MakeClipTestEvent(0, 15.0f, 25.0f, 2.0f, 3.0f);
    stack.Begin(event);
    // Begin alone leaves the mouse where it was; only the Push below shifts it.
    EXPECT_FLOAT_EQ(event.mousePosition.x, 15.0f);
    EXPECT_FLOAT_EQ(event.mousePosition.y, 25.0f);

    Vector2f scroll(0.0f, -20.0f);
    stack.Push(event, Rectf(10.0f, 10.0f, 100.0f, 50.0f), scroll, Vector2f(0.0f, 0.0f), false);
    ExpectRect(stack.GetTopEntry()->physicalRect, Rectf(10.0f, 10.0f, 100.0f, 50.0f));
    // Local position is the absolute one minus the rect's origin and minus the scroll: 15 - 10 - 0
    // = 5 and 25 - 10 + 20 = 35.
    EXPECT_FLOAT_EQ(event.mousePosition.x, 5.0f);
    EXPECT_FLOAT_EQ(event.mousePosition.y, 35.0f);
    // The delta is the same movement seen in local coordinates.
    EXPECT_FLOAT_EQ(event.mouseDelta.x, 2.0f);
    EXPECT_FLOAT_EQ(event.mouseDelta.y, 3.0f);
    EXPECT_TRUE(stack.IsMouseInside());
    // The visible rect is given in local coordinates, so it starts at minus the scroll. It spans
    // 20 to 70 in y, and the mouse at y 35 is inside.
    ExpectRect(stack.GetVisibleRect(), Rectf(0.0f, 20.0f, 100.0f, 50.0f));
    EXPECT_FLOAT_EQ(stack.GetTopEntry()->globalScrollOffset.y, -20.0f);

    stack.Pop(event);
    // Pop rewrites the event for the entry below, which here is the unshifted one made by Begin.
    EXPECT_FLOAT_EQ(event.mousePosition.y, 25.0f);
    stack.End(event);
    EXPECT_EQ(stack.GetEntryCount(), 0u);
}

TEST_F(GUIClipStackTest, PushesAreCutToTheirParent)
{
    struct Row
    {
        const char* name;
        Rectf child;
        Rectf expectedPhysical;
        // Push takes the scroll by reference and changes it, so this is the caller's variable
        // after the call, having started at zero.
        Vector2f expectedScroll;
        bool mouseInside;
    };
    // The parent is (100, 100, 200, 100) on screen; the mouse is at (150, 150).
    const Row rows[] = {
        {"inside", Rectf(10.0f, 20.0f, 50.0f, 40.0f), Rectf(110.0f, 120.0f, 50.0f, 40.0f), Vector2f(0.0f, 0.0f), true},
        {"overhang left and top", Rectf(-30.0f, -10.0f, 100.0f, 100.0f), Rectf(100.0f, 100.0f, 70.0f, 90.0f),
         Vector2f(-30.0f, -10.0f), true},
        {"overhang right", Rectf(150.0f, 0.0f, 100.0f, 50.0f), Rectf(250.0f, 100.0f, 50.0f, 50.0f),
         Vector2f(0.0f, 0.0f), false},
        {"entirely outside", Rectf(300.0f, 0.0f, 50.0f, 50.0f), Rectf(400.0f, 100.0f, 0.0f, 50.0f),
         Vector2f(0.0f, 0.0f), false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        InputEvent event = MakeClipTestEvent(0, 150.0f, 150.0f);
        // The loop neither pops nor ends, so each Begin has to discard the entries left by the row
        // before.
        stack.Begin(event);
        Vector2f parentScroll(0.0f, 0.0f);
        stack.Push(event, Rectf(100.0f, 100.0f, 200.0f, 100.0f), parentScroll, Vector2f(0.0f, 0.0f), false);
        Vector2f scroll(0.0f, 0.0f);
        stack.Push(event, row.child, scroll, Vector2f(0.0f, 0.0f), false);
        ExpectRect(stack.GetTopEntry()->physicalRect, row.expectedPhysical);
        EXPECT_FLOAT_EQ(scroll.x, row.expectedScroll.x);
        EXPECT_FLOAT_EQ(scroll.y, row.expectedScroll.y);
        EXPECT_EQ(stack.IsMouseInside(), row.mouseInside);
    }
}

TEST_F(GUIClipStackTest, ScrollWheelDeltasStayScrollAmounts)
{
    // The large scroll offset below would show up in the delta if it were converted like a
    // position.
    InputEvent event = MakeClipTestEvent(6, 50.0f, 50.0f, 0.0f, 3.0f);
    stack.Begin(event);
    Vector2f scroll(0.0f, -100.0f);
    stack.Push(event, Rectf(10.0f, 10.0f, 100.0f, 100.0f), scroll, Vector2f(0.0f, 0.0f), false);
    EXPECT_FLOAT_EQ(event.mouseDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(event.mouseDelta.y, 3.0f);
}

TEST_F(GUIClipStackTest, EndGivesTheEventBackItsAbsoluteCoordinates)
{
    // In between, the pushed clip turns the position into 40 - 10 - 5 = 25 and 60 - 10 - 5 = 45,
    // so Pop and End have a real shift to undo.
    InputEvent event = MakeClipTestEvent(3, 40.0f, 60.0f, 4.0f, -2.0f);
    stack.Begin(event);
    Vector2f scroll(5.0f, 5.0f);
    stack.Push(event, Rectf(10.0f, 10.0f, 100.0f, 100.0f), scroll, Vector2f(0.0f, 0.0f), false);
    stack.Pop(event);
    stack.End(event);
    EXPECT_FLOAT_EQ(event.mousePosition.x, 40.0f);
    EXPECT_FLOAT_EQ(event.mousePosition.y, 60.0f);
    EXPECT_FLOAT_EQ(event.mouseDelta.x, 4.0f);
    EXPECT_FLOAT_EQ(event.mouseDelta.y, -2.0f);
}

// The blocks share one stack and one event, and some start from what the previous block left
// behind, so their order matters. Each recorder is created just before the call under test, so
// that only this call's messages are counted.
TEST_F(GUIClipStackTest, MisuseIsLoggedAndRefused)
{
    InputEvent event = MakeClipTestEvent(0, 0.0f, 0.0f);
    Vector2f scroll(0.0f, 0.0f);
    {
        kestrum::test::LogEntryRecorder log;
        // Begin has not run yet, so there is no entry for the new clip to be cut against.
        stack.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), scroll, Vector2f(0.0f, 0.0f), false);
        EXPECT_EQ(OnlyLoggedMessage(log), "GUIClip pushing empty stack not allowed.");
        EXPECT_EQ(stack.GetEntryCount(), 0u);
    }
    {
        stack.Begin(event);
        kestrum::test::LogEntryRecorder log;
        // The only entry is the one Begin made, which Pop must not remove; that belongs to End.
        stack.Pop(event);
        EXPECT_EQ(OnlyLoggedMessage(log), "Invalid GUIClip stack popping");
        EXPECT_EQ(stack.GetEntryCount(), 1u);
    }
    {
        // Builds on the entry left from the block above, so End meets two entries where it expects
        // one.
        stack.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), scroll, Vector2f(0.0f, 0.0f), false);
        kestrum::test::LogEntryRecorder log;
        stack.End(event);
        EXPECT_EQ(OnlyLoggedMessage(log),
                  "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
        // Only the extra entry goes; the next Begin clears the rest.
        EXPECT_EQ(stack.GetEntryCount(), 1u);
    }
    {
        // Removes the entry that Begin made as well, so End finds nothing to take off.
        stack.Clear();
        kestrum::test::LogEntryRecorder log;
        stack.End(event);
        EXPECT_EQ(OnlyLoggedMessage(log),
                  "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
    }
    {
        // Ignored and used events end without the balance test.
        stack.Begin(event);
        stack.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), scroll, Vector2f(0.0f, 0.0f), false);
        // Changed only after the Push, so the stack is as unbalanced as in the earlier block and
        // the event type alone keeps End quiet.
        event.type = 12;
        kestrum::test::LogEntryRecorder log;
        stack.End(event);
        EXPECT_EQ(log.Count(), 0);
    }
}

TEST_F(GUIClipStackTest, AMatrixWithoutInverseIsRefused)
{
    InputEvent event = MakeClipTestEvent(0, 20.0f, 40.0f);
    stack.Begin(event);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    stack.SetMatrix(event, scale);
    // The mouse is read through the inverse of the new matrix.
    EXPECT_FLOAT_EQ(event.mousePosition.x, 10.0f);
    EXPECT_FLOAT_EQ(event.mousePosition.y, 20.0f);

    Matrix4x4f flat;
    // A zero scale on one axis makes the determinant zero, so no inverse exists, even though x and
    // y are untouched.
    flat.SetScale(Vector3f(1.0f, 1.0f, 0.0f));
    kestrum::test::LogEntryRecorder log;
    stack.SetMatrix(event, flat);
    EXPECT_EQ(OnlyLoggedMessage(log), "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be "
                                      "invertible. Did you scale by 0 on Z-axis?");
    // A tolerance of zero: the refused matrix must leave the earlier one exactly as it was.
    EXPECT_TRUE(CompareApproximately(stack.GetMatrix(), scale, 0.0f));
}

TEST_F(GUIClipStackTest, TheClipMaskMatrixMapsTheRectOntoTheMaskCentre)
{
    SetGUIClipRect(Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    const Matrix4x4f& m = GetGUIClipTextureMatrix();
    // Each axis depends on its own coordinate only. For this rect u is 0.00875 * x - 0.025 and v
    // is 0.0175 * y - 0.2875.
    auto maskU = [&](float x) { return m.Get(0, 0) * x + m.Get(0, 3); };
    auto maskV = [&](float y) { return m.Get(1, 1) * y + m.Get(1, 3); };
    EXPECT_FLOAT_EQ(maskU(10.0f), 0.0625f);
    EXPECT_FLOAT_EQ(maskU(110.0f), 0.9375f);
    EXPECT_FLOAT_EQ(maskV(20.0f), 0.0625f);
    EXPECT_FLOAT_EQ(maskV(70.0f), 0.9375f);
    EXPECT_FLOAT_EQ(m.Get(2, 3), 1.0f);

    SetGUIClipRect(Rectf(0.0f, 0.0f, 0.0f, 10.0f));
    // A width of zero turns the scale 0.875 / width into infinity, and that result is accepted.
    EXPECT_TRUE(std::isinf(GetGUIClipTextureMatrix().Get(0, 0)));
    // Multiplying the infinite scale by the rect's x of 0 would give NaN, so the offset must not
    // be derived that way.
    EXPECT_FALSE(std::isnan(GetGUIClipTextureMatrix().Get(0, 3)));
    // The rect is handed back as it was set, even when its matrix is degenerate.
    ExpectRect(GetGUIClipRect(), Rectf(0.0f, 0.0f, 0.0f, 10.0f));
}
