#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
template<class T>
class Array;
}

// The display of the game's big doubles with a unit suffix per factor of one thousand, and the
// small arithmetic on them that counters, prices and progression share.
class NumberFormat : public corvane::Object
{
    CORVANE_CLASS(NumberFormat, corvane::Object)

    static constexpr int32_t kUnitCount = 56;
    static constexpr int32_t kShortUnitCount = 4;
    static constexpr char kMinusPrefix[] = "-";
    // Shown with the last short unit in place of a number that runs past it.
    static constexpr char kOverflowMark[] = ">999";
    static constexpr char kDecimalsFormat[] = "0.##";
    static constexpr char kInvariantTextFormat[] = "R";

    // Below 1000 in magnitude the integer part; above, at most two truncated decimals in `format`
    // with the unit of the number of divisions by 1000 (up to the last unit).
    static corvane::String* FormatShort(corvane::String* format, double x);
    // The same over the first four units only; small values keep two decimals when formatSmall is
    // set, and a value past the fourth unit shows the overflow mark when capAtLastUnit is.
    static corvane::String* FormatCompact(bool formatSmall, bool capAtLastUnit, double x);

    static double Lerp01(double a, double b, double t);
    static double Clamp01(double x);
    static double LerpUnclamped(double a, double b, double t);
    static double Clamp(double value, double min, double max);
    static corvane::String* ToInvariantText(double x);
    // The whole number a short display shows for x: two decimals of its unit, truncated.
    static double TruncateToDisplayPrecision(double x);
    // x rounded to `digits` significant digits, midpoints away from zero.
    static double RoundToSignificant(int32_t digits, double x);
    // Same sign (zero has none) and a relative difference of at most 1e-7.
    static bool ApproximatelyEqual(double a, double b);

    static void InitializeClass();
    static inline corvane::Array<corvane::String*>* units = nullptr;
    static inline corvane::Array<corvane::String*>* shortUnits = nullptr;
};
