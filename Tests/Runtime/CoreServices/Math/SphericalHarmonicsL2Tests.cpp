/*
 * Checks the coefficients that ambient and directional light add to a second-order spherical
 * harmonics set, and how sets are summed and scaled. The coefficients lie channel by channel, nine
 * each: red from 0, green from 9, blue from 18. Sets are zeroed first because the Add methods are
 * meant to accumulate.
 */
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
SphericalHarmonicsL2 Zero()
{
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    return sh;
}

// Stricter than comparing floats: 0 and -0 count as different.
bool SameBits(const SphericalHarmonicsL2& a, const SphericalHarmonicsL2& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

TEST(SphericalHarmonicsL2Tests, DirectionalLightAlongZInRed)
{
    SphericalHarmonicsL2 sh = Zero();
    sh.AddDirectionalLight(Vector3f(0, 0, 1), ColorRGBAf(1, 0, 0, 1));
    // At (0, 0, 1) only the constant, the z and the 3z² - 1 terms survive, at 0, 2 and 6; the
    // others contain x or y. Green and blue must stay zero as well.
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
    {
        if (i == 0)
        {
            EXPECT_FLOAT_EQ(2.956793f * 0.2820948f * 0.28209478f, sh.sh[i]);
        }
        else if (i == 2)
        {
            EXPECT_FLOAT_EQ(2.956793f * 0.48860252f * 0.32573497f, sh.sh[i]);
        }
        else if (i == 6)
        {
            EXPECT_FLOAT_EQ(2.956793f * 0.94617468f * 0.66666666f * 0.078847893f, sh.sh[i]);
        }
        else
            EXPECT_EQ(0.0f, std::fabs(sh.sh[i])) << i;
    }
}

TEST(SphericalHarmonicsL2Tests, DirectionalLightScalesEachChannelAndBasis)
{
    // Direction (x, y, z) = (0.6, 0, 0.8), colour (0, 2, 0.5): green and blue only, in ratio 4 : 1.
    SphericalHarmonicsL2 sh = Zero();
    sh.AddDirectionalLight(Vector3f(0.6f, 0.0f, 0.8f), ColorRGBAf(0, 2, 0.5f, 0));
    const float s = 2 * 2.956793f;
    // The basis constant and the factor behind it are both negative, so a positive x gives a
    // positive coefficient.
    EXPECT_FLOAT_EQ(s * -0.48860252f * 0.6f * -0.32573497f, sh.sh[9 + 3]);
    EXPECT_FLOAT_EQ(s * -1.0925485f * 0.6f * 0.8f * -0.27313709f, sh.sh[9 + 7]);
    EXPECT_FLOAT_EQ(s * 0.54627424f * 0.36f * 0.13656855f, sh.sh[9 + 8]);
    // Terms 1 and 4 have y as a factor, which is zero here.
    EXPECT_EQ(0.0f, sh.sh[9 + 1]);
    EXPECT_EQ(0.0f, sh.sh[9 + 4]);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(0.0f, sh.sh[i]) << i;
        EXPECT_FLOAT_EQ(sh.sh[9 + i] / 4, sh.sh[18 + i]) << i;
    }
}

TEST(SphericalHarmonicsL2Tests, AmbientAndAccumulation)
{
    SphericalHarmonicsL2 ambient = Zero();
    // The alpha of 9 must not turn up in any of the three constant terms.
    ambient.AddAmbient(ColorRGBAf(0.25f, 0.5f, 0.75f, 9.0f));
    EXPECT_EQ(0.25f, ambient.sh[0]);
    EXPECT_EQ(0.5f, ambient.sh[9]);
    EXPECT_EQ(0.75f, ambient.sh[18]);

    SphericalHarmonicsL2 light = Zero();
    light.AddDirectionalLight(Vector3f(0, 1, 0), ColorRGBAf(1, 1, 1, 1));

    SphericalHarmonicsL2 weightedZero = ambient;
    // A weight of zero adds only zeros, which leaves the bits of the target as they were.
    weightedZero.AddWeighted(light, 0.0f);
    EXPECT_TRUE(SameBits(ambient, weightedZero));

    SphericalHarmonicsL2 copy = Zero();
    // Adding to +0 keeps a value's bits except for -0, which becomes +0, so this also needs light
    // to hold no negative zero.
    copy += light;
    EXPECT_TRUE(SameBits(light, copy));

    SphericalHarmonicsL2 sum = ambient;
    sum += light;
    SphericalHarmonicsL2 twice = ambient;
    twice.AddWeighted(light, 2.0f);
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
    {
        EXPECT_EQ(ambient.sh[i] + light.sh[i], sum.sh[i]) << i;
        EXPECT_EQ(ambient.sh[i] + light.sh[i] * 2.0f, twice.sh[i]) << i;
    }
}
} // namespace
