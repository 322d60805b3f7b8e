// Orientation arithmetic: turning an orientation by a rotation, clamping, and fitting a view.

#include "Classes/Kestrum/ShellState.h"
#include "Classes/UI/OrientationSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Takes degrees so that the tables stay readable; the transform itself is built from radians.
shell::AffineTransform Rotation(double degrees)
{
    return shell::AffineTransformMakeRotation(degrees * std::numbers::pi / 180);
}

// Quarter turns of 90 degrees run through the orientations as 1, 3, 2, 4 and back to 1, and -90
// runs the same ring backwards. A half turn swaps 1 with 2 and 3 with 4. Angles slightly off, such
// as 89.6 and 0.4, count as the nearest of these turns.
TEST(OrientationSupport, TurnsEachOrientationByQuarterAndHalfTurns)
{
    const struct
    {
        double degrees;
        int32_t after[4]; // from orientations 1 to 4
    } rows[] = {
        {0, {1, 2, 3, 4}},    {90, {3, 4, 2, 1}},   {-90, {4, 3, 1, 2}}, {180, {2, 1, 4, 3}},
        {-180, {2, 1, 4, 3}}, {89.6, {3, 4, 2, 1}}, {0.4, {1, 2, 3, 4}},
    };
    for (const auto& row : rows)
        for (int32_t from = 1; from <= 4; ++from)
            EXPECT_EQ(OrientationAfterTransform(from, Rotation(row.degrees)), row.after[from - 1])
                << row.degrees << " degrees from " << from;
    // The zero transform of a missing animation is no rotation.
    EXPECT_EQ(OrientationAfterTransform(2, shell::AffineTransform{0, 0, 0, 0, 0, 0}), 2);
}

// An orientation outside 1 to 4 comes back unchanged, and the angle is printed in whole degrees,
// one line for each call.
TEST(OrientationSupport, UnknownOrientationsStayAndAreReported)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(OrientationAfterTransform(0, Rotation(90)), 0);
    EXPECT_EQ(OrientationAfterTransform(5, Rotation(-90)), 5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "rotation unhandled: 90\nrotation unhandled: -90\n");
}

// Values above 4 become 1, but 0 passes through unchanged, so a caller can still meet it after
// clamping.
TEST(OrientationSupport, ClampsValuesAboveFourToPortrait)
{
    const int32_t rows[][2] = {{0, 0}, {1, 1}, {4, 4}, {5, 1}, {99, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(ClampOrientation(row[0]), row[1]) << row[0];
    EXPECT_EQ(kInterfaceOrientationMaskAll, InterfaceOrientationMaskBit(1) | InterfaceOrientationMaskBit(2) |
                                                InterfaceOrientationMaskBit(3) | InterfaceOrientationMaskBit(4));
    EXPECT_EQ(InterfaceOrientationMaskBit(3), kInterfaceOrientationMaskLandscapeRight);
}

TEST(OrientationSupport, AppliedOrientationTurnsTheViewAndSwapsItsBounds)
{
    // The version flags are global and choose how the view is turned. Both settings must give the
    // same shape, and the saved record is put back at the end.
    const OSVersionFlagsRecord saved = OSVersionFlags;
    for (const bool atLeast8 : {false, true})
    {
        OSVersionFlags.atLeast8_0 = atLeast8;
        shell::ViewController controller;
        controller.SetInterfaceOrientation(1);
        shell::View view(shell::Rect{0, 0, 320, 480});
        ApplyOrientationToView(controller, view, 3);
        EXPECT_NEAR(view.GetBounds().width, 480, 1e-9);
        EXPECT_NEAR(view.GetBounds().height, 320, 1e-9);
        // From upright to orientation 3 is a quarter turn, so b, the sine of the angle, is 1. The
        // tolerance absorbs the rounding of sine and cosine.
        EXPECT_NEAR(view.GetTransform().b, 1, 1e-9);
        // Turning to the same orientation again keeps the shape.
        ApplyOrientationToView(controller, view, 3);
        EXPECT_NEAR(view.GetBounds().width, 480, 1e-9);
        // And back upright.
        ApplyOrientationToView(controller, view, 1);
        EXPECT_NEAR(view.GetBounds().width, 320, 1e-9);
        EXPECT_NEAR(view.GetBounds().height, 480, 1e-9);
    }
    OSVersionFlags = saved;
}
}
