/*
 * Checks the matrix stack at its two limits, a full stack and a lone base entry: in both cases the
 * refused call logs one message and leaves the depth unchanged.
 */
#include "Runtime/CoreServices/Geometry/MatrixStack.h"

#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

using kestrum::test::LogEntryRecorder;

namespace
{
Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetIdentity();
    m[12] = x;
    return m;
}
}

TEST(MatrixStackTests, FifteenPushesFitAndPopsReturnThemInReverseOrder)
{
    MatrixStack stack;
    // The base entry counts too, so 15 pushes give depth 16.
    for (int i = 1; i <= 15; ++i)
        stack.Push(Translation(static_cast<float>(i)));
    EXPECT_EQ(stack.GetDepth(), 16);

    LogEntryRecorder log;
    stack.Push(Translation(99.0f));
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Matrix stack full depth reached");
    EXPECT_EQ(stack.GetDepth(), 16);

    for (int i = 15; i >= 1; --i)
    {
        // After a Pop, GetMatrix gives the matrix just taken off, not the one beneath it: 15
        // first, then down to 1.
        stack.Pop();
        SCOPED_TRACE(i);
        EXPECT_EQ(stack.GetMatrix()[12], static_cast<float>(i));
    }
    EXPECT_EQ(stack.GetDepth(), 1);
}

TEST(MatrixStackTests, PopOnTheBaseReportsAndKeepsTheIdentity)
{
    MatrixStack stack;
    LogEntryRecorder log;
    stack.Pop();
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Matrix stack empty");
    EXPECT_EQ(stack.GetDepth(), 1);
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stack.GetMatrix()[i], identity[i]);
}
