/*
 * Implements the class library's math calls on top of the C++ standard library. Plain functions
 * forward straight to cmath, while the overloads with argument rules test their input first and
 * raise a script exception through RaiseArgument, which does not return. No state is kept, so
 * calls do not depend on each other.
 */
#include "Platform/Corvane/System/Math.h"

#include "Platform/Corvane/Exceptions.h"

#include <cmath>
#include <limits>

namespace System
{
namespace
{
// Indexed by the digit count, so the 0 to 15 range check in Round must come before the lookup.
// Each entry is exact as a double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// 2.5 gives 3 with AwayFromZero and 2 with ToEven; -2.5 gives -3 and -2.
double RoundToInteger(double value, MidpointRounding mode)
{
    if (mode == MidpointRounding::AwayFromZero)
        return std::round(value);
    // The default floating-point environment rounds to nearest, ties to even.
    return std::nearbyint(value);
}

[[noreturn]] void RaiseArgument(const char* name, const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", name, message);
}
}

double Math::Round(double value, MidpointRounding mode)
{
    return RoundToInteger(value, mode);
}

double Math::Round(double value, int32_t digits, MidpointRounding mode)
{
    if (digits < 0 || digits > 15)
        RaiseArgument("ArgumentOutOfRangeException",
                      "Rounding digits must be between 0 and 15, inclusive.\nParameter name: digits");
    // Beyond 1e16 a double has no fraction digits left to round.
    if (std::fabs(value) >= 1e16)
        return value;
    // 1.25 to one digit becomes 12.5, then 12 under ToEven or 13 under AwayFromZero, and ends as
    // 1.2 or 1.3.
    const double power = kPowersOfTen[digits];
    return RoundToInteger(value * power, mode) / power;
}

double Math::Floor(double value)
{
    return std::floor(value);
}

double Math::Ceiling(double value)
{
    return std::ceil(value);
}

double Math::Truncate(double value)
{
    return std::trunc(value);
}

double Math::Pow(double base, double exponent)
{
    return std::pow(base, exponent);
}

double Math::Sqrt(double value)
{
    return std::sqrt(value);
}

double Math::Log(double value)
{
    return std::log(value);
}

double Math::Log(double value, double base)
{
    if (std::isnan(value) || std::isnan(base))
        return std::numeric_limits<double>::quiet_NaN();
    // Base 1 would divide by log(1), which is zero. A zero or infinite base is accepted only for a
    // value of 1, where the quotient is zero.
    if (base == 1.0 || (value != 1.0 && (base == 0.0 || std::isinf(base))))
        return std::numeric_limits<double>::quiet_NaN();
    return std::log(value) / std::log(base);
}

double Math::Log10(double value)
{
    return std::log10(value);
}

double Math::Exp(double value)
{
    return std::exp(value);
}

double Math::Abs(double value)
{
    return std::fabs(value);
}

float Math::Abs(float value)
{
    return std::fabs(value);
}

int32_t Math::Abs(int32_t value)
{
    if (value == std::numeric_limits<int32_t>::min())
        RaiseArgument("OverflowException", "Negating the minimum value of a twos complement number is invalid.");
    // The minimum was rejected above because negating it overflows the signed type, which C++
    // leaves undefined.
    return value < 0 ? -value : value;
}

int64_t Math::Abs(int64_t value)
{
    if (value == std::numeric_limits<int64_t>::min())
        RaiseArgument("OverflowException", "Negating the minimum value of a twos complement number is invalid.");
    return value < 0 ? -value : value;
}

int32_t Math::Sign(double value)
{
    if (std::isnan(value))
        RaiseArgument("ArithmeticException", "Function does not accept floating point Not-a-Number values.");
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

double Math::Clamp(double value, double min, double max)
{
    if (min > max)
        RaiseArgument("ArgumentException", "'min' cannot be greater than 'max'.");
    // A NaN value fails both comparisons and comes back unchanged.
    return value < min ? min : value > max ? max : value;
}

int32_t Math::Clamp(int32_t value, int32_t min, int32_t max)
{
    if (min > max)
        RaiseArgument("ArgumentException", "'min' cannot be greater than 'max'.");
    return value < min ? min : value > max ? max : value;
}
}
