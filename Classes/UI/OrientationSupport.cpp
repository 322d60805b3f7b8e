/*
 * Turns interface orientations into rotations and back, and fits a view to an orientation.
 * OrientationTransform gives the rotation for one orientation and RelativeOrientationTransform the
 * one between two; ApplyOrientationToView picks between them by system version.
 * OrientationAfterTransform goes the other way and reads the angle out of a transform.
 */
#include "Classes/UI/OrientationSupport.h"

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/ShellState.h"

#include <cmath>
#include <cstdio>
#include <numbers>

int32_t ClampOrientation(int32_t orientation)
{
    return orientation > 4 ? 1 : orientation;
}

namespace
{
// The rotation angle in whole degrees, computed as the platform does: the angle in single
// precision, scaled in double precision, rounded half away from zero.
int RotationDegrees(const shell::AffineTransform& transform)
{
    const float radians = std::atan2(static_cast<float>(transform.b), static_cast<float>(transform.a));
    const float degrees = static_cast<float>(radians * 57.29577951308232);
    return static_cast<int>(std::lround(degrees));
}
}

int32_t OrientationAfterTransform(int32_t orientation, const shell::AffineTransform& transform)
{
    const int degrees = RotationDegrees(transform);
    if (degrees == 0)
        return orientation;
    // A half turn can come out as 180 or -180, depending on the sign of a tiny sine, so both pass
    // and share a row below.
    if (degrees != 90 && degrees != -90 && degrees != 180 && degrees != -180)
    {
        ShellAssertionFailure("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
        return orientation;
    }
    if (orientation < 1 || orientation > 4)
    {
        std::printf("rotation unhandled: %d\n", degrees);
        return orientation;
    }
    // Rows: half turn, quarter turn, quarter turn back; columns: orientations 1 to 4.
    static constexpr int32_t kAfter[3][4] = {{2, 1, 4, 3}, {3, 4, 2, 1}, {4, 3, 1, 2}};
    // Orientation 3 turned by 90 reads row 1, column 2 and becomes 2.
    const int row = (degrees == 180 || degrees == -180) ? 0 : degrees == 90 ? 1 : 2;
    return kAfter[row][orientation - 1];
}

shell::AffineTransform OrientationTransform(int32_t orientation)
{
    switch (orientation)
    {
    case 2: return shell::AffineTransformMakeRotation(std::numbers::pi);
    case 3: return shell::AffineTransformMakeRotation(std::numbers::pi / 2);
    case 4: return shell::AffineTransformMakeRotation(-std::numbers::pi / 2);
    default: return shell::AffineTransform();
    }
}

shell::AffineTransform RelativeOrientationTransform(int32_t from, int32_t to)
{
    return shell::AffineTransformConcat(shell::AffineTransformInvert(OrientationTransform(from)),
                                        OrientationTransform(to));
}

void ApplyOrientationToView(const shell::ViewController& controller, shell::View& view, int32_t orientation)
{
    // From 8.0 on, asking for the orientation the interface already has gives no rotation; before
    // that the angle is counted from portrait.
    const shell::AffineTransform target =
        OSVersionFlags.atLeast8_0
            ? RelativeOrientationTransform(ClampOrientation(controller.GetInterfaceOrientation()), orientation)
            : OrientationTransform(orientation);
    const double width = view.GetBounds().width;
    const double height = view.GetBounds().height;
    // Must be taken before SetTransform replaces the old rotation. Only the difference turns the
    // bounds: 320 x 568 with a quarter turn becomes 568 x 320, and a repeated call with the same
    // target leaves them alone.
    const shell::AffineTransform change =
        shell::AffineTransformConcat(shell::AffineTransformInvert(view.GetTransform()), target);
    view.SetTransform(target);
    view.SetBounds(
        {0, 0, std::fabs(width * change.a + height * change.c), std::fabs(width * change.b + height * change.d)});
}
