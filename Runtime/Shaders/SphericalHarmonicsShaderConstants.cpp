/*
 * Repacks coefficients 0 to 8 of three colour channels into seven vectors, then stores each vector
 * in the device's block and on the sheet under the same built-in index.
 */
#include "Runtime/Shaders/SphericalHarmonicsShaderConstants.h"

#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
constexpr int kSHVectorCount = kShaderVecSHC - kShaderVecSHAr + 1;
// The code below fills slots 0 to 6 by fixed position, so the index range must span exactly seven.
static_assert(kSHVectorCount == 7);
}

void SetSHShaderConstants(ShaderPropertySheet& target, const SphericalHarmonicsL2& sh)
{
    const int kPerChannel = SphericalHarmonicsL2::kCoefficientsPerChannel;
    Vector4f vectors[kSHVectorCount];
    for (int channel = 0; channel < 3; ++channel)
    {
        const float* c = sh.sh + channel * kPerChannel;
        // The basis function of c[6] has the form 3z² - 1. Its -1 moves into the constant term and
        // its 3 stays with z² in the next vector: c[0] = 1 and c[6] = 0.2 give 0.8 here and 0.6
        // there.
        vectors[channel] = Vector4f(c[3], c[1], c[2], c[0] - c[6]);
        vectors[3 + channel] = Vector4f(c[4], c[5], 3.0f * c[6], c[7]);
    }
    vectors[6] = Vector4f(sh.sh[8], sh.sh[kPerChannel + 8], sh.sh[2 * kPerChannel + 8], 1.0f);

    GfxDevice* device = GetGfxDevice();
    target.Reserve(kSHVectorCount);
    for (int k = 0; k < kSHVectorCount; ++k)
    {
        const int builtinIndex = kShaderVecSHAr + k;
        if (device != nullptr)
            device->GetBuiltinParamValues().SetVectorParam(builtinIndex, vectors[k]);
        // The name is made from the index and the marker bits, so no text is looked up.
        const FastPropertyName name(static_cast<int32_t>(FastPropertyName::kBuiltinVectorBits | builtinIndex));
        target.SetVector(name, vectors[k], 0);
    }
}
