/*
 * Compares two amounts by relative difference, so the tolerance grows with their size.
 */
#include "Game/TapLoop/NumberCompare.h"

#include "Game/GameAssembly.h"

#include <algorithm>
#include <cmath>

bool NumberCompare::NearlyEqual(double a, double b)
{
    if ((a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0))
        return false;
    const double larger = std::max(std::fabs(a), std::fabs(b));
    // Both are zero here, and the division below would be 0 / 0.
    if (larger == 0.0)
        return true;
    // 1e12 and 1e12 + 1e4 differ by a ratio of about 1e-8 and match; 0 and 1e-9 give a ratio of 1
    // and do not.
    return std::fabs(a - b) / larger <= kRelativeTolerance;
}

CORVANE_DEFINE_CLASS(NumberCompare, GameAssembly, "", "NumberCompare", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(NearlyEqual))
