/*
 * Implements the float maths offered to script code, mostly as stateless wrappers over the C++
 * library. The exception is Epsilon, which the class initialiser derives from MathLimits; the
 * tolerance comparisons make sure that has happened before they read it. Conversions to int go
 * through corvane::ConvertToInt32, and the colour-space curves are engine calls. The tables at the
 * end register both classes with their initialisers.
 */
#include "ScriptAPI/Math/Mathf.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cmath>
#include <limits>

namespace KestrumEngine
{
namespace
{
constexpr float kNearlyEqualRelative = 1e-6f;

// Half to even, in double: exact halves go to the even neighbour, everything else to the nearest.
double RoundHalfToEven(float f)
{
    // Double keeps the additions of 0.5 below exact where float would round: 0.49999997 + 0.5
    // would become 1 in float and round up wrongly.
    const double x = static_cast<double>(f);
    double integral = 0.0;
    const double fraction = std::modf(x, &integral);
    const bool integralIsEven = std::fmod(integral, 2.0) == 0.0;
    if (f >= 0.0f)
    {
        // 2.5 splits into 2 and 0.5 and stays 2, as 2 is even; 3.5 has the odd part 3 and goes to
        // 4.
        if (fraction == 0.5)
            return integralIsEven ? integral : integral + 1.0;
        return std::floor(x + 0.5);
    }
    // modf gives the fraction the sign of its input, so negative halves are tested against -0.5:
    // -2.5 gives -2 and -3.5 gives -4. NaN also comes this way and stays NaN.
    if (fraction == -0.5)
        return integralIsEven ? integral : integral - 1.0;
    return std::ceil(x - 0.5);
}
}

void MathLimits::Initialize()
{
    // For float, min() is the smallest positive normal number, about 1.18e-38, not the most
    // negative value.
    smallestNormal = std::numeric_limits<float>::min();
    smallestDenormal = std::numeric_limits<float>::denorm_min();
    flushesDenormals = true;
}

void Mathf::Initialize()
{
    // MathLimits must be filled in first. Its fields start as 0 and false, which would make
    // Epsilon 0.
    corvane::EnsureClassInitialized(corvane::ClassOf<MathLimits>());
    Epsilon = MathLimits::flushesDenormals ? MathLimits::smallestNormal : MathLimits::smallestDenormal;
}

void Mathf::EnsureInitialized()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<Mathf>());
}

bool Mathf::Approximately(float a, float b)
{
    EnsureInitialized();
    // The Epsilon term keeps the tolerance above zero near 0. With Epsilon still 0, comparing 0
    // with 0 would test 0 < 0 and fail, hence the call above. For 1000 and 1000.0005 the tolerance
    // is about 0.001, so they match. Two equal infinities do not match, since their difference is
    // NaN.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Sin(float f)
{
    return static_cast<float>(std::sin(static_cast<double>(f)));
}

float Mathf::Cos(float f)
{
    return static_cast<float>(std::cos(static_cast<double>(f)));
}

float Mathf::Asin(float f)
{
    return static_cast<float>(std::asin(static_cast<double>(f)));
}

float Mathf::Acos(float f)
{
    return static_cast<float>(std::acos(static_cast<double>(f)));
}

float Mathf::Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Mathf::Pow(float f, float p)
{
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}

float Mathf::Log(float f)
{
    return static_cast<float>(std::log(static_cast<double>(f)));
}

float Mathf::Log(float f, float p)
{
    // The logarithm of f to base p, rounded to float only after the division: f = 8 and p = 2 give
    // 3. A base of 1 divides by zero.
    return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(p)));
}

float Mathf::Sqrt(float f)
{
    return std::sqrt(f);
}

float Mathf::Abs(float f)
{
    return std::fabs(f);
}

int32_t Mathf::Abs(int32_t value)
{
    // The lowest int32 has no positive counterpart; what happens to it is left to
    // corvane::AbsInt32.
    return corvane::AbsInt32(value);
}

float Mathf::Ceil(float f)
{
    return std::ceil(f);
}

float Mathf::Floor(float f)
{
    return std::floor(f);
}

float Mathf::Extreme(corvane::Array<float>* values, bool smallest)
{
    if (values == nullptr)
        corvane::Raise(nullptr);
    const int64_t count = values->GetLength();
    if (count == 0)
        return 0.0f;
    // Starting from the first element rather than 0 gives the right result for arrays that are all
    // negative or all positive.
    float result = (*values)[0];
    for (int64_t i = 1; i < count; ++i)
    {
        const float value = (*values)[i];
        // Comparisons with NaN are false, so a NaN in first place stays the result while a later
        // one is skipped. Position therefore matters when the data holds NaN.
        if (smallest ? value < result : value > result)
            result = value;
    }
    return result;
}

float Mathf::Min(corvane::Array<float>* values)
{
    return Extreme(values, true);
}

float Mathf::Max(corvane::Array<float>* values)
{
    return Extreme(values, false);
}

float Mathf::Round(float f)
{
    return static_cast<float>(RoundHalfToEven(f));
}

int32_t Mathf::RoundToInt(float f)
{
    // Converts the double directly, without Round's step through float. The value is already
    // whole, so the conversion has no fraction to drop.
    return corvane::ConvertToInt32(RoundHalfToEven(f));
}

int32_t Mathf::CeilToInt(float f)
{
    return corvane::ConvertToInt32(std::ceil(f));
}

int32_t Mathf::FloorToInt(float f)
{
    // Flooring before the conversion matters for negative input: -1.5 gives -2, where truncation
    // alone would give -1.
    return corvane::ConvertToInt32(std::floor(f));
}

float Mathf::Clamp(float value, float min, float max)
{
    if (value < min)
        return min;
    // A NaN value fails both tests and is returned unchanged, unlike in Saturate, which turns it
    // into 1.
    return value > max ? max : value;
}

int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    return value > max ? max : value;
}

float Mathf::InverseLerp(float a, float b, float value)
{
    // An empty range would divide by zero, so it gives 0 whatever the value is. A reversed range
    // works: from 20 to 10, the value 15 gives -5 / -10 = 0.5.
    if (a == b)
        return 0.0f;
    return Saturate((value - a) / (b - a));
}

bool Mathf::NearlyEqual(float a, float b)
{
    EnsureInitialized();
    // Same formula as Approximately, which has its own 1e-6f; changing the constant affects only
    // this function.
    const float tolerance = Max(kNearlyEqualRelative * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    return Abs(b - a) < tolerance;
}

float Mathf::SpringDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    // The lower bound keeps the division below finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x), the spring's decay over the step: x = 1 gives 0.3683
    // against 0.3679.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float change = current - target;
    // The speed limit below can move target closer, but the overshoot test needs the caller's own
    // target.
    const float requestedTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // With current 0, target 10, maxSpeed 2 and smoothTime 1, change is limited from -10 to -2, so
    // this step aims at 2.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    // From 0 to 10 at rest, with smoothTime 1, deltaTime 0.5 and no limit reached, temp is -10 and
    // output is 10 - 20 * 0.3683, about 2.63. The velocity becomes about 7.37.
    float output = target + (change + temp) * e;
    // An overshoot in either direction stops at the requested target.
    if ((requestedTarget - current > 0.0f) == (output > requestedTarget))
    {
        output = requestedTarget;
        velocity = (output - requestedTarget) / deltaTime;
    }
    else
    {
        // Uses the incoming velocity, as temp did, so it must be overwritten only after temp is
        // computed.
        velocity = (velocity - omega * temp) * e;
    }
    return output;
}

float Mathf::Repeat(float t, float length)
{
    // Floor rounds down rather than towards zero, so negative input wraps upwards: -30 with length
    // 360 gives 330. A length of 0 gives NaN.
    return t - std::floor(t / length) * length;
}

float Mathf::AngleDifference(float current, float target)
{
    const float difference = Repeat(target - current, 360.0f);
    // Takes the shorter way round: 350 to 10 gives 20, and 10 to 350 gives 340, then -20. Exactly
    // opposite angles give +180, not -180.
    return difference > 180.0f ? difference - 360.0f : difference;
}

float Mathf::GammaToLinearSpace(float value)
{
    // The text names the engine function and its parameter type; the C++ type beside it has to
    // agree.
    return KS_INTERNAL_CALL("KestrumEngine.Mathf::GammaToLinearSpace(System.Single)", float(float))(value);
}

float Mathf::LinearToGammaSpace(float value)
{
    return KS_INTERNAL_CALL("KestrumEngine.Mathf::LinearToGammaSpace(System.Single)", float(float))(value);
}
}

using corvane::kClassAbstract;
using corvane::kClassNotPublic;
using corvane::kClassPublic;
using corvane::kClassSealed;
using corvane::kFieldPublic;
using KestrumEngine::Mathf;
using KestrumEngine::MathLimits;

// WithInitializer ties each Initialize to its class, which is what EnsureClassInitialized relies
// on. Below, the casts pick one overload for each entry of Log, Abs, Min, Max and Clamp, so a new
// overload needs its own entry.
CORVANE_DEFINE_CLASS(KestrumEngine::MathLimits, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "MathLimits",
                     kClassNotPublic | kClassAbstract | kClassSealed,
                     CORVANE_STATIC_FIELD(smallestNormal, kFieldPublic),
                     CORVANE_STATIC_FIELD(smallestDenormal, kFieldPublic),
                     CORVANE_STATIC_FIELD(flushesDenormals, kFieldPublic),
                     corvane::WithInitializer(&MathLimits::Initialize))
CORVANE_DEFINE_CLASS(KestrumEngine::Mathf, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Mathf",
                     kClassPublic | kClassAbstract | kClassSealed, CORVANE_STATIC_FIELD(Epsilon, kFieldPublic),
                     corvane::WithInitializer(&Mathf::Initialize), CORVANE_METHOD(Approximately), CORVANE_METHOD(Sin),
                     CORVANE_METHOD(Cos), CORVANE_METHOD(Asin), CORVANE_METHOD(Acos), CORVANE_METHOD(Atan2),
                     CORVANE_METHOD(Pow), CORVANE_METHOD_NAMED("Log", static_cast<float (*)(float)>(&Mathf::Log)),
                     CORVANE_METHOD_NAMED("Log", static_cast<float (*)(float, float)>(&Mathf::Log)),
                     CORVANE_METHOD(Sqrt), CORVANE_METHOD_NAMED("Abs", static_cast<float (*)(float)>(&Mathf::Abs)),
                     CORVANE_METHOD_NAMED("Abs", static_cast<int32_t (*)(int32_t)>(&Mathf::Abs)), CORVANE_METHOD(Ceil),
                     CORVANE_METHOD(Floor),
                     CORVANE_METHOD_NAMED("Min", static_cast<float (*)(float, float)>(&Mathf::Min)),
                     CORVANE_METHOD_NAMED("Max", static_cast<float (*)(float, float)>(&Mathf::Max)),
                     CORVANE_METHOD_NAMED("Min", static_cast<int32_t (*)(int32_t, int32_t)>(&Mathf::Min)),
                     CORVANE_METHOD_NAMED("Max", static_cast<int32_t (*)(int32_t, int32_t)>(&Mathf::Max)),
                     CORVANE_METHOD_NAMED("Min", static_cast<float (*)(corvane::Array<float>*)>(&Mathf::Min)),
                     CORVANE_METHOD_NAMED("Max", static_cast<float (*)(corvane::Array<float>*)>(&Mathf::Max)),
                     CORVANE_METHOD(Round), CORVANE_METHOD(RoundToInt), CORVANE_METHOD(CeilToInt),
                     CORVANE_METHOD(FloorToInt), CORVANE_METHOD(Sign),
                     CORVANE_METHOD_NAMED("Clamp", static_cast<float (*)(float, float, float)>(&Mathf::Clamp)),
                     CORVANE_METHOD_NAMED("Clamp", static_cast<int32_t (*)(int32_t, int32_t, int32_t)>(&Mathf::Clamp)),
                     CORVANE_METHOD(Saturate), CORVANE_METHOD(Lerp), CORVANE_METHOD(InverseLerp),
                     CORVANE_METHOD(NearlyEqual), CORVANE_METHOD(SpringDamp), CORVANE_METHOD(Repeat),
                     CORVANE_METHOD(AngleDifference), CORVANE_METHOD(GammaToLinearSpace),
                     CORVANE_METHOD(LinearToGammaSpace))
