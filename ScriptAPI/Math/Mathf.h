#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace KestrumEngine
{
// The float limits of the platform; Mathf reads its Epsilon from here.
class MathLimits : public corvane::Object
{
    CORVANE_CLASS(MathLimits, corvane::Object)
    static inline float smallestNormal = 0.0f;
    static inline float smallestDenormal = 0.0f;
    static inline bool flushesDenormals = false;
    static void Initialize();
};

// Float functions of script code. Transcendental functions compute in double and round to float;
// rounding to integers goes half to even.
class Mathf : public corvane::Object
{
    CORVANE_CLASS(Mathf, corvane::Object)
    static inline float Epsilon = 0.0f;
    static constexpr float kRadiansToDegrees = 57.29578f;
    static constexpr float kDegreesToRadians = 0.017453292f;

    static float Sin(float f);
    // True when |b - a| < max(1e-6 max(|a|, |b|), 8 Epsilon).
    static bool Approximately(float a, float b);
    static float Cos(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan2(float y, float x);
    static float Pow(float f, float p);
    static float Log(float f);
    static float Log(float f, float p);
    static float Sqrt(float f);
    static float Abs(float f);
    static int32_t Abs(int32_t value);
    static float Ceil(float f);
    static float Floor(float f);
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    // Null raises a null-reference exception; an empty array gives 0.
    static float Min(corvane::Array<float>* values);
    static float Max(corvane::Array<float>* values);
    static float Round(float f);
    static int32_t RoundToInt(float f);
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // min is tested first, so min > max gives min for small values and max for large ones.
    static float Clamp(float value, float min, float max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    static float Saturate(float f) { return f < 0.0f ? 0.0f : (f < 1.0f ? f : 1.0f); }
    static float Clamp01(float f) { return Saturate(f); }
    static float Lerp(float a, float b, float t) { return (b - a) * Saturate(t) + a; }
    static float InverseLerp(float a, float b, float value);
    static bool NearlyEqual(float a, float b);
    // A critically damped spring step towards target; velocity is read and written.
    static float SpringDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float Repeat(float t, float length);
    static float AngleDifference(float current, float target);
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);

    // The class initialiser: sets Epsilon.
    static void Initialize();

private:
    static void EnsureInitialized();
    static float Extreme(corvane::Array<float>* values, bool smallest);
};
}
