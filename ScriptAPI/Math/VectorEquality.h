#pragma once

// The squared-distance tolerance of the vector and colour == operators: 1e-5 squared, in float32.
// != is its own test (not the negation of ==), so a NaN component makes both false.

namespace KestrumEngine
{
constexpr float kVectorEqualityBound = 9.99999944e-11f;
constexpr float kNormalizeThreshold = 1e-5f;

inline bool WithinEqualityBound(float squaredDistance)
{
    return squaredDistance < kVectorEqualityBound;
}
inline bool BeyondEqualityBound(float squaredDistance)
{
    return squaredDistance >= kVectorEqualityBound;
}
}
