/*
 * Computes the time and colour-space vectors and stores them in the device's built-in parameter
 * block. The entry point chooses the time and bounds both frame deltas, then passes the plain
 * numbers to two writers that share nothing but the block. Each call rewrites all the vectors, so
 * no earlier value has to be remembered.
 */
#include "Runtime/Shaders/ShaderTimeParams.h"

#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
// The exact float constants shaders were tuned against, given by their bits.
constexpr float kPi = std::bit_cast<float>(0x40490FDBu);
constexpr float kLinearGrey = std::bit_cast<float>(0x3E5B2D9Au);
constexpr float kLinearDouble = std::bit_cast<float>(0x4093088Du);
constexpr float kGammaDielectricSpecular = std::bit_cast<float>(0x3E6237E2u);
constexpr float kLinearDielectricSpecular = std::bit_cast<float>(0x3D23D706u);
constexpr Vector4f kGammaLuminance(std::bit_cast<float>(0x3E6147AEu), std::bit_cast<float>(0x3F34FDF4u),
                                   std::bit_cast<float>(0x3D916873u), 0.0f);
constexpr Vector4f kLinearLuminance(std::bit_cast<float>(0x3D228981u), std::bit_cast<float>(0x3EEA81D5u),
                                    std::bit_cast<float>(0x3BC7C57Bu), 1.0f);

// Keeps 1/dt finite and bounded: a first frame or a paused frame has a delta of 0.
float ClampDeltaTime(float value)
{
    // Reciprocals therefore stay between 5 and 200: a delta of 0 counts as 0.005 and one of 0.5 as
    // 0.2.
    return std::min(std::max(value, 0.005f), 0.2f);
}

// Divides by dt and sdt, so both must already have gone through ClampDeltaTime.
void WriteTimeVectors(BuiltinShaderParamValues& values, float t, float dt, float sdt)
{
    // At t = 20 this is (1, 20, 40, 60).
    values.SetVectorParam(kShaderVecTime, Vector4f(t * 0.05f, t, 2.0f * t, 3.0f * t));
    values.SetVectorParam(kShaderVecSinTime,
                          Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    values.SetVectorParam(kShaderVecCosTime,
                          Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Each multiple is wrapped by itself, after the multiplication. At t = 4 the components are
    // about 0.858, 1.717, 2.575 and 0.292.
    values.SetVectorParam(kShaderVecPiTime, Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi),
                                                     std::fmod(3.0f * t, kPi), std::fmod(4.0f * t, kPi)));
    values.SetVectorParam(kShaderVecDeltaTime, Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));
}

void WriteColorSpaceVectors(BuiltinShaderParamValues& values, bool linear)
{
    const float grey = linear ? kLinearGrey : 0.5f;
    const float twice = linear ? kLinearDouble : 2.0f;
    const float specular = linear ? kLinearDielectricSpecular : kGammaDielectricSpecular;
    // Only the three colour components follow the colour space; the fourth is 0.5 here and 2 in
    // the next vector in both spaces.
    values.SetVectorParam(kShaderVecColorSpaceGrey, Vector4f(grey, grey, grey, 0.5f));
    values.SetVectorParam(kShaderVecColorSpaceDouble, Vector4f(twice, twice, twice, 2.0f));
    // The fourth component is the share left over by the specular part, ready for use without a
    // subtraction in the shader.
    values.SetVectorParam(kShaderVecColorSpaceDielectricSpecular,
                          Vector4f(specular, specular, specular, 1.0f - specular));
    // The fourth component is 1 for linear and 0 for gamma, so it also tells the two spaces apart.
    values.SetVectorParam(kShaderVecColorSpaceLuminance, linear ? kLinearLuminance : kGammaLuminance);
}
}

void SetShaderTimeAndColorSpaceParams(float timeOverride)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const TimeManager* time = GetTimeManagerIfAny();
    float t = timeOverride;
    // An override of 0 is a real time and is kept. A negative one falls back to 0 when there is no
    // time manager.
    if (t < 0.0f)
        t = time != nullptr ? static_cast<float>(time->GetCurTime() + time->GetSceneLoadOffset()) : 0.0f;
    // The deltas come from the time manager even when the time itself is overridden; without a
    // manager both end up at the lower bound.
    const float dt = ClampDeltaTime(time != nullptr ? time->GetDeltaTime() : 0.0f);
    const float sdt = ClampDeltaTime(time != nullptr ? time->GetSmoothDeltaTime() : 0.0f);

    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    WriteTimeVectors(values, t, dt, sdt);
    WriteColorSpaceVectors(values, GetActiveColorSpace() == ColorSpace::kLinear);
}
