#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"

// Barycentric weights (u, v, w) of a point with respect to the triangle P0, P1, P2 (three points
// stored one after the other): the weights of P0, P1 and P2, summing to 1. A degenerate triangle
// (zero area) has no weights: the result is (1, 0, 0) and the function returns false.
bool TriangleBarycentric(const Vector3f* triangle, const Vector3f& point, Vector3f& weights);
