#pragma once

#include "Platform/Shell/ViewTree.h"

#include <cstdint>

// Interface orientations: 1 portrait, 2 portrait upside down, 3 landscape right, 4 landscape left
// (0 unknown); the bit of orientation n in a mask is 1 << n.
constexpr int32_t kInterfaceOrientationMaskPortrait = 1 << 1;
constexpr int32_t kInterfaceOrientationMaskPortraitUpsideDown = 1 << 2;
constexpr int32_t kInterfaceOrientationMaskLandscapeRight = 1 << 3;
constexpr int32_t kInterfaceOrientationMaskLandscapeLeft = 1 << 4;
constexpr int32_t kInterfaceOrientationMaskAll = 30;

constexpr int32_t InterfaceOrientationMaskBit(int32_t orientation)
{
    return 1 << orientation;
}

// Values above 4 become portrait (1); 0 to 4 stay.
int32_t ClampOrientation(int32_t orientation);

// The interface orientation after a rotation by the transform: its angle in whole degrees must be
// 0, 90, -90, 180 or -180. Orientations outside 1 to 4 print "rotation unhandled" and stay.
int32_t OrientationAfterTransform(int32_t orientation, const shell::AffineTransform& transform);
// The rotation of a view shown in the orientation.
shell::AffineTransform OrientationTransform(int32_t orientation);
// The inverse of the first orientation's rotation followed by the second's.
shell::AffineTransform RelativeOrientationTransform(int32_t from, int32_t to);
// Rotates the view to the orientation relative to the controller's interface and turns its bounds
// to the rotated shape.
void ApplyOrientationToView(const shell::ViewController& controller, shell::View& view, int32_t orientation);
