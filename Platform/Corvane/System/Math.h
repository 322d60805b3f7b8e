#pragma once

#include <cstdint>

namespace System
{
enum class MidpointRounding : int32_t
{
    ToEven = 0,
    AwayFromZero = 1,
};

// System.Math: the members script code calls, with the class library's rounding and argument rules.
struct Math
{
    // Rounds to the nearest integer, or to `digits` fraction digits (0-15; others raise
    // System.ArgumentOutOfRangeException); midpoints go to the even neighbour unless asked otherwise.
    static double Round(double value, MidpointRounding mode = MidpointRounding::ToEven);
    static double Round(double value, int32_t digits, MidpointRounding mode = MidpointRounding::ToEven);
    static double Floor(double value);
    static double Ceiling(double value);
    static double Truncate(double value);
    static double Pow(double base, double exponent);
    static double Sqrt(double value);
    static double Log(double value);
    static double Log(double value, double base);
    static double Log10(double value);
    static double Exp(double value);
    static double Abs(double value);
    static float Abs(float value);
    // The smallest value of a signed type has no positive twin: raises System.OverflowException.
    static int32_t Abs(int32_t value);
    static int64_t Abs(int64_t value);
    static int32_t Sign(double value);
    // A NaN argument gives NaN (a value unequal to itself is only ever a NaN).
    template<class T>
    static T Min(T first, T second)
    {
        if (first != first)
            return first;
        return second < first || second != second ? second : first;
    }
    template<class T>
    static T Max(T first, T second)
    {
        if (first != first)
            return first;
        return first < second || second != second ? second : first;
    }
    // Raises System.ArgumentException when min > max.
    static double Clamp(double value, double min, double max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
};
}
