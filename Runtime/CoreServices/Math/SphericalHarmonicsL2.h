#pragma once

#include <type_traits>

struct ColorRGBAf;
struct Vector3f;

// Spherical-harmonic lighting of bands 0 to 2 for three colour channels: 27 coefficients, channel-major
// (red 0 to 8, green 9 to 17, blue 18 to 26), nine per channel in basis order.
struct SphericalHarmonicsL2
{
    static const int kCoefficientsPerChannel = 9;
    static const int kCoefficientCount = 27;

    float sh[kCoefficientCount];

    void SetZero();
    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    // Adds a constant colour to coefficient 0 of each channel; alpha is ignored.
    void AddAmbient(const ColorRGBAf& color);
    // Adds the light of a directional source; direction is a unit vector, alpha is ignored.
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);
};

static_assert(sizeof(SphericalHarmonicsL2) == 108 && std::is_standard_layout_v<SphericalHarmonicsL2> &&
              std::is_trivial_v<SphericalHarmonicsL2>);
