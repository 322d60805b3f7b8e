/*
 * Number, angle, rectangle, distance and spring helpers for the kit, which keep no state; only the
 * one-argument ScaleForDpi reads the screen and platform. The springs share one clock: SpringSteps
 * turns a frame time into whole milliseconds, the float SpringApproach loops over them, and the
 * vector and quaternion forms take their blend factor from that loop. SpringDecay covers the same
 * steps with a closed formula instead.
 */
#include "WidgetKit/Core/KitMath.h"

#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Screen/Screen.h"

#include <cmath>

using KestrumEngine::Mathf;
using KestrumEngine::Quaternion;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// The engine's platform numbers of the phones, which report no dpi of their own as 160.
constexpr int32_t kPhonePlatformA = 8;
constexpr int32_t kPhonePlatformB = 11;
constexpr float kPhoneDefaultDpi = 160.0f;
constexpr float kDesignDpi = 96.0f;
constexpr float kLongestSpringStep = 1.0f;

float Abs(float value)
{
    return value < 0.0f ? -value : value;
}
}

int32_t KitMath::RoundHalfEven(float value)
{
    return Mathf::RoundToInt(value);
}

// Halves go toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
int32_t KitMath::RoundHalfUp(float value)
{
    return Mathf::FloorToInt(value + 0.5f);
}

// A factor outside 0 to 1 extrapolates: from 10 to 20 at 1.5 gives -5 + 30 = 25.
float KitMath::MixUnclamped(float from, float to, float factor)
{
    return from * (1.0f - factor) + to * factor;
}

// The result is a valid index only for a count of at least 1; with count 0, a value of 0 gives -1.
int32_t KitMath::ClampToCount(int32_t value, int32_t count)
{
    if (value < 0)
        return 0;
    return value < count ? value : count - 1;
}

// Wraps in both directions: with count 5, 7 gives 2, -1 gives 4 and -6 gives 4 again. Adding 1
// before negating keeps the lowest int32_t in range.
int32_t KitMath::WrapToCount(int32_t value, int32_t count)
{
    if (count <= 0)
        return 0;
    // Bring a negative value up in whole turns first (without overflow), then take the remainder.
    if (value < 0)
        value = count - 1 - (-(value + 1)) % count;
    return value % count;
}

// Both ends of the range are kept: 540 gives 180, -540 gives -180, and 190 gives -170.
float KitMath::NormalizeAngle(float degrees)
{
    // An infinite angle never comes into range; NaN and infinities pass through unchanged.
    if (!std::isfinite(degrees))
        return degrees;
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

// Measured from the floor, so a negative value counts upward: -0.25 gives 0.75.
float KitMath::FractionalPart(float value)
{
    return value - Mathf::Floor(value);
}

// Takes the shorter way round: from 350 to 10 the difference -340 becomes 20, and a maxStep of 5
// gives 355. The sum is not normalized, so a maxStep of 30 gives 370.
float KitMath::TurnToward(float from, float to, float maxStep)
{
    float difference = NormalizeAngle(to - from);
    if (Abs(difference) > maxStep)
        difference = difference < 0.0f ? -maxStep : maxStep;
    return from + difference;
}

// Pixel y runs down and UV y runs up, so the y edges swap roles: at height 200, pixels 0 to 50
// become 0.75 to 1. A zero size returns the rect unchanged, avoiding a division by zero.
Rect KitMath::PixelRectToUv(Rect rect, int32_t width, int32_t height)
{
    if (width == 0 || height == 0)
        return rect;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return Rect::FromEdges(rect.get_xMin() / w, 1.0f - rect.get_yMax() / h, rect.get_xMax() / w,
                           1.0f - rect.get_yMin() / h);
}

Rect KitMath::UvRectToPixels(Rect rect, int32_t width, int32_t height, bool round)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    float edges[4] = {rect.get_xMin() * w, (1.0f - rect.get_yMax()) * h, rect.get_xMax() * w,
                      (1.0f - rect.get_yMin()) * h};
    if (round)
        for (float& edge : edges)
            edge = static_cast<float>(RoundHalfEven(edge));
    return Rect::FromEdges(edges[0], edges[1], edges[2], edges[3]);
}

// Edges are rounded, not the size: x from 0.4 to 10.6 becomes 0 to 11, so rects that share an edge
// still meet.
Rect KitMath::SnapRect(Rect rect)
{
    // In this order: xMin and yMin keep the opposite edges, the maxima then set the size.
    rect.set_xMin(static_cast<float>(RoundHalfEven(rect.get_xMin())));
    rect.set_yMin(static_cast<float>(RoundHalfEven(rect.get_yMin())));
    rect.set_xMax(static_cast<float>(RoundHalfEven(rect.get_xMax())));
    rect.set_yMax(static_cast<float>(RoundHalfEven(rect.get_yMax())));
    return rect;
}

Rect KitMath::SnapUvRect(Rect rect, int32_t width, int32_t height)
{
    return PixelRectToUv(SnapRect(UvRectToPixels(rect, width, height, true)), width, height);
}

Vector2 KitMath::ClampRectOffset(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea)
{
    const float contentWidth = maxRect.x - minRect.x;
    const float contentHeight = maxRect.y - minRect.y;
    const float areaWidth = maxArea.x - minArea.x;
    const float areaHeight = maxArea.y - minArea.y;
    // Content wider than the area widens the limits by the excess on both sides, so it may slide
    // but must keep covering the area. With content 20 to 170 and area 0 to 100, the limits become
    // -50 to 150 and the offset is -20, which moves the content to 0 to 150.
    if (contentWidth > areaWidth)
    {
        const float difference = contentWidth - areaWidth;
        minArea.x -= difference;
        maxArea.x += difference;
    }
    if (contentHeight > areaHeight)
    {
        const float difference = contentHeight - areaHeight;
        minArea.y -= difference;
        maxArea.y += difference;
    }
    Vector2 offset(0.0f, 0.0f);
    if (minRect.x < minArea.x)
        offset.x += minArea.x - minRect.x;
    if (maxRect.x > maxArea.x)
        offset.x -= maxRect.x - maxArea.x;
    if (minRect.y < minArea.y)
        offset.y += minArea.y - minRect.y;
    if (maxRect.y > maxArea.y)
        offset.y -= maxRect.y - maxArea.y;
    return offset;
}

// Pivots run row by row from the top left: 0 is (0, 1), 4 is (0.5, 0.5) and 8 is (1, 0). A number
// out of range gives the same fraction as pivot 6.
Vector2 KitMath::PivotToFraction(int32_t pivot)
{
    if (pivot < 0 || pivot > 8)
        return {0.0f, 0.0f};
    const float column = static_cast<float>(pivot % 3) * 0.5f;
    const float row = 1.0f - static_cast<float>(pivot / 3) * 0.5f;
    return {column, row};
}

// Only exact 0 and 1 count as edges; anything else is the middle, so (0.1, 1) gives pivot 1.
int32_t KitMath::FractionToPivot(Vector2 fraction)
{
    const int32_t row = fraction.y == 0.0f ? 2 : (fraction.y == 1.0f ? 0 : 1);
    const int32_t column = fraction.x == 0.0f ? 0 : (fraction.x == 1.0f ? 2 : 1);
    return row * 3 + column;
}

float KitMath::DistanceToSegment(Vector2 point, Vector2 a, Vector2 b)
{
    const Vector2 along = b - a;
    const float lengthSquared = Vector2::SquaredMagnitude(along);
    if (lengthSquared == 0.0f)
        return Vector2::Distance(point, a);
    // t is the position of the nearest point on the endless line, 0 at a and 1 at b; outside that
    // range the nearer end decides.
    const float t = Vector2::Dot(point - a, along) / lengthSquared;
    if (t < 0.0f)
        return Vector2::Distance(point, a);
    if (t > 1.0f)
        return Vector2::Distance(point, b);
    return Vector2::Distance(point, a + along * t);
}

// The corners must follow each other around the outline, since neighbours in the array form the
// edges.
float KitMath::DistanceToQuad(const Vector2 (&corners)[4], Vector2 point)
{
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const Vector2 ci = corners[i];
        const Vector2 cj = corners[j];
        // Each edge crossed by a ray from the point toward positive x flips the flag. The height
        // test comes first and also rules out level edges, for which the division would be by
        // zero.
        if ((ci.y > point.y) != (cj.y > point.y) && point.x < ci.x + (point.y - ci.y) * (cj.x - ci.x) / (cj.y - ci.y))
            inside = !inside;
    }
    if (inside)
        return 0.0f;
    float nearest = DistanceToSegment(point, corners[0], corners[1]);
    for (int edge = 1; edge < 4; ++edge)
        nearest = Mathf::Min(nearest, DistanceToSegment(point, corners[edge], corners[(edge + 1) % 4]));
    return nearest;
}

// One step per millisecond, at most 1000: 0.016 gives 16 and 2.5 gives 1000, which bounds the loop
// in SpringApproach after a long frame.
int32_t KitMath::SpringSteps(float deltaTime)
{
    return RoundHalfEven(Mathf::Min(deltaTime, kLongestSpringStep) * 1000.0f);
}

// Running the spring from 0 to 1 yields the share of the distance covered, which the other types
// apply in a single interpolation.
float KitMath::SpringFactor(float strength, float deltaTime)
{
    return SpringApproach(0.0f, 1.0f, strength, deltaTime);
}

// Each step closes the same share of the remaining gap, so the result depends on total steps, not
// on how frames divide them. Strength 10 over 0.02 seconds makes 20 steps at 0.01, leaving
// 0.99^20, about 0.82, of the gap.
float KitMath::SpringApproach(float from, float to, float strength, float deltaTime)
{
    const int32_t steps = SpringSteps(deltaTime);
    const float rate = strength * 0.001f;
    for (int32_t step = 0; step < steps; ++step)
        from = Mathf::Lerp(from, to, rate);
    return from;
}

Vector2 KitMath::SpringApproach(Vector2 from, Vector2 to, float strength, float deltaTime)
{
    return Vector2::Lerp(from, to, SpringFactor(strength, deltaTime));
}

Vector3 KitMath::SpringApproach(Vector3 from, Vector3 to, float strength, float deltaTime)
{
    return Vector3::Lerp(from, to, SpringFactor(strength, deltaTime));
}

Quaternion KitMath::SpringApproach(Quaternion from, Quaternion to, float strength, float deltaTime)
{
    return Quaternion::Slerp(from, to, SpringFactor(strength, deltaTime));
}

namespace
{
// The remaining fraction of a velocity after the time step, and the distance factor it covered.
struct Decay
{
    float remaining;
    float travelled;
};

// Sums the shrinking velocity without a loop: (remaining - 1) / log(perStep) is the area under the
// decay curve, measured in steps. Strength 9 over 0.1 seconds leaves about 0.405 and gives about
// 65.8 * 0.06 = 3.95. Strength must lie strictly between 0 and 1000 for the logarithm to be finite
// and non-zero.
Decay SpringDecayOver(float strength, float deltaTime)
{
    const float perStep = 1.0f - strength * 0.001f;
    const float remaining = Mathf::Pow(perStep, static_cast<float>(KitMath::SpringSteps(deltaTime)));
    return {remaining, (remaining - 1.0f) / Mathf::Log(perStep) * 0.06f};
}
}

Vector3 KitMath::SpringDecay(Vector3& velocity, float strength, float deltaTime)
{
    const Decay decay = SpringDecayOver(strength, deltaTime);
    // The distance must come from the velocity at the start of the step, so it is taken before the
    // caller's velocity is reduced.
    const Vector3 travelled = velocity * decay.travelled;
    velocity = velocity * decay.remaining;
    return travelled;
}

Vector2 KitMath::SpringDecay(Vector2& velocity, float strength, float deltaTime)
{
    const Decay decay = SpringDecayOver(strength, deltaTime);
    const Vector2 travelled = velocity * decay.travelled;
    velocity = velocity * decay.remaining;
    return travelled;
}

int32_t KitMath::ScaleForDpi(int32_t height)
{
    return ScaleForDpi(height, KestrumEngine::Screen::get_dpi(), KestrumEngine::Application::get_platform());
}

int32_t KitMath::ScaleForDpi(int32_t height, float dpi, int32_t platform)
{
    // A dpi of 0 means unknown and could not be divided by; off the phones the design value then
    // leaves the height unscaled.
    if (dpi == 0.0f)
        dpi = platform == kPhonePlatformA || platform == kPhonePlatformB ? kPhoneDefaultDpi : kDesignDpi;
    const int32_t scaled = RoundHalfEven(kDesignDpi / dpi * static_cast<float>(height));
    // Makes the result even by adding 1 to an odd one: height 101 at 96 dpi gives 102.
    return scaled + (scaled & 1);
}
