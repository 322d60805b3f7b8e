/*
 * Accumulates ambient and directional light into the 27 coefficients, so one object can hold the
 * sum of many sources. The adding methods build on the values already present, and the trivial
 * type gives a plain local variable no initial values, so SetZero must come first.
 */
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"

void SphericalHarmonicsL2::SetZero()
{
    for (float& c : sh)
        c = 0.0f;
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kCoefficientCount; ++i)
        sh[i] += other.sh[i];
    return *this;
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kCoefficientCount; ++i)
        sh[i] += other.sh[i] * weight;
}

void SphericalHarmonicsL2::AddAmbient(const ColorRGBAf& color)
{
    sh[0] += color.r;
    sh[kCoefficientsPerChannel] += color.g;
    sh[2 * kCoefficientsPerChannel] += color.b;
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color)
{
    const float x = direction.x, y = direction.y, z = direction.z;
    // Same index order as kWeights, since the loop below multiplies the two element by element.
    // Entry 6 relies on a unit direction: its constant term does not scale with the vector's
    // length.
    const float basis[kCoefficientsPerChannel] = {
        0.2820948f,
        -0.48860252f * y,
        0.48860252f * z,
        -0.48860252f * x,
        1.0925485f * x * y,
        -1.0925485f * y * z,
        0.94617468f * (z * z - 0.33333334f),
        -1.0925485f * x * z,
        0.54627424f * (x * x - y * y),
    };
    // Convolution with the clamped cosine lobe, folded with the normalisation of each basis function.
    static const float kWeights[kCoefficientsPerChannel] = {
        0.28209478f,  -0.32573497f, 0.32573497f,  -0.32573497f, 0.27313709f,
        -0.27313709f, 0.078847893f, -0.27313709f, 0.13656855f,
    };
    const float channels[3] = {color.r, color.g, color.b};
    for (int channel = 0; channel < 3; ++channel)
    {
        // White light along +z changes three coefficients per channel: about 0.235 at index 0,
        // 0.471 at 2 and 0.147 at 6.
        const float s = channels[channel] * 2.956793f;
        float* coefficients = sh + channel * kCoefficientsPerChannel;
        for (int i = 0; i < kCoefficientsPerChannel; ++i)
            coefficients[i] += s * basis[i] * kWeights[i];
    }
}
