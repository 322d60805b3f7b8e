#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"

// True when the points make a convex polygon Box2D accepts: 3 to 8 finite points which, once points
// closer than 0.0025 to an earlier one are welded, wrap into a closed convex hull of at most 8
// points with edges longer than the float epsilon and an area above it. Box2D stops the process
// on any polygon that fails these checks, so no point list reaches it without passing here.
bool IsValidPolygon2D(const Vector2f* points, int count);
