#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// Comparisons of the game's large amounts.
class NumberCompare : public corvane::Object
{
    CORVANE_CLASS(NumberCompare, corvane::Object)

    // False when one is positive and the other negative; true when both are 0 or their difference
    // over the larger magnitude is at most 1e-7.
    static bool NearlyEqual(double a, double b);

    static constexpr double kRelativeTolerance = 1e-7;
};
