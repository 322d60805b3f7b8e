/*
 * Computes the light that reaches a point and writes it out, as texture texels for systems and as
 * 27 coefficients for a probe. Both solve functions start from the averaged environment and add
 * what LightArriving returns for each light, which in turn takes its attenuation from
 * SampleFalloff. A system gets one irradiance and one direction for its whole surface, so only the
 * cluster albedo varies between texels. The inputs are read without being changed, and results go
 * to the system or probe set passed in.
 */
#include "Platform/Enlighten/KitSolver.h"

#include "Platform/Enlighten/KitWorkspaces.h"

#include <algorithm>
#include <cmath>

namespace gikit
{
namespace
{
Float4 Scaled(const Float4& colour, float scale)
{
    return Float4{colour.x * scale, colour.y * scale, colour.z * scale, colour.w};
}

// Alpha is left alone, so a sum keeps the alpha it started with.
void Accumulate(Float4& sum, const Float4& value)
{
    sum.x += value.x;
    sum.y += value.y;
    sum.z += value.z;
}

// The weights add up to 1, so a grey keeps its own value.
float Luminance(const Float4& colour)
{
    return 0.2126f * colour.x + 0.7152f * colour.y + 0.0722f * colour.z;
}

// Clamped first, because a value past 255 would wrap in the cast. 0.5 gives 127.5, which rounds to
// 128.
uint8_t ToByte(float value)
{
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Float4 ClusterAlbedo(const System& system, size_t texel, size_t texelCount)
{
    const AlbedoBuffer* albedo = system.GetAlbedoData().albedo;
    // No albedo handed over yet: the surface reflects all light.
    if (albedo == nullptr || albedo->clusters.empty())
        return Float4{1, 1, 1, 1};
    // Spreads the clusters evenly over the texels in row order. With 4 clusters and 16 texels,
    // texel 5 takes cluster 5 * 4 / 16 = 1. Multiplying before dividing matters in integers, and
    // texel < texelCount keeps the index in range.
    return albedo->clusters[texel * albedo->clusters.size() / texelCount];
}

// Rows narrower than the output would overlap: such a texture is not written.
bool RowsFitPitch(const System& system, const GpuTextureUpdater& updater)
{
    return updater.GetRowPitch() >= system.GetOutputWidth() * 4;
}

void WriteIrradiance(System& system, const Float4& irradiance)
{
    GpuTexture* texture = system.GetOutputTexture(kIrradianceOutput);
    GpuTextureUpdater* updater = texture != nullptr ? texture->GetUpdater() : nullptr;
    auto* pixels = updater != nullptr ? static_cast<uint8_t*>(updater->GetTextureData(0)) : nullptr;
    if (pixels == nullptr || !RowsFitPitch(system, *updater))
        return;
    const int32_t width = system.GetOutputWidth();
    const int32_t height = system.GetOutputHeight();
    const size_t texelCount = size_t(width) * size_t(height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const size_t texel = size_t(y) * width + x;
            const Float4 albedo = ClusterAlbedo(system, texel, texelCount);
            const Float4 value{albedo.x * irradiance.x, albedo.y * irradiance.y, albedo.z * irradiance.z, 1};
            // The pitch is in bytes and may exceed width * 4: at pitch 256, texel (3, 2) starts at
            // byte 2 * 256 + 3 * 4 = 524.
            EncodeRGBM(value, pixels + size_t(y) * size_t(updater->GetRowPitch()) + size_t(x) * 4);
        }
    updater->OutputWritten();
}

void WriteDirectionality(System& system, const Float4& towardsStrongest)
{
    GpuTexture* texture = system.GetOutputTexture(kDirectionalityOutput);
    GpuTextureUpdater* updater = texture != nullptr ? texture->GetUpdater() : nullptr;
    auto* pixels = updater != nullptr ? static_cast<uint8_t*>(updater->GetTextureData(0)) : nullptr;
    if (pixels == nullptr || !RowsFitPitch(system, *updater))
        return;
    // Maps each component from -1..1 to a byte: -1 becomes 0, 0 becomes 128 and 1 becomes 255.
    const uint8_t packed[4] = {ToByte(towardsStrongest.x * 0.5f + 0.5f), ToByte(towardsStrongest.y * 0.5f + 0.5f),
                               ToByte(towardsStrongest.z * 0.5f + 0.5f), 255};
    for (int32_t y = 0; y < system.GetOutputHeight(); ++y)
        for (int32_t x = 0; x < system.GetOutputWidth(); ++x)
            std::copy(packed, packed + 4, pixels + size_t(y) * size_t(updater->GetRowPitch()) + size_t(x) * 4);
    updater->OutputWritten();
}

// Real spherical-harmonics projection of a clamped-cosine light from the direction.
void AddDirectionalTerm(float* coefficients, const Float4& direction, const Float4& colour)
{
    const float x = direction.x, y = direction.y, z = direction.z;
    const float basis[9] = {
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
    // Each weight has the sign of its basis constant, so the signs cancel in the product; changing
    // the sign in one table alone would mirror the light. For direction (0, 1, 0) and a channel
    // value of 1, coefficient 1 gains about 2.956793 * 0.4886 * 0.3257 = 0.4706.
    static const float kLobeWeights[9] = {0.28209478f,  -0.32573497f, 0.32573497f,  -0.32573497f, 0.27313709f,
                                          -0.27313709f, 0.078847893f, -0.27313709f, 0.13656855f};
    const float channels[3] = {colour.x, colour.y, colour.z};
    for (int channel = 0; channel < 3; ++channel)
    {
        const float scale = channels[channel] * 2.956793f;
        for (int i = 0; i < 9; ++i)
            coefficients[channel * 9 + i] += scale * basis[i] * kLobeWeights[i];
    }
}
}

// Must stay in descending order, from about 0.464 down to 0.0051, since SampleFalloff takes the
// first entry not above its input. Entry i belongs to table entry i + 2.
const float kFalloffTableDistances[13] = {
    0.681385159f * 0.681385159f,
    0.534522474f * 0.534522474f,
    0.443202645f * 0.443202645f,
    0.377964467f * 0.377964467f,
    0.327326834f * 0.327326834f,
    0.285714298f * 0.285714298f,
    0.25f * 0.25f,
    0.218217894f * 0.218217894f,
    0.188982233f * 0.188982233f,
    0.161164597f * 0.161164597f,
    0.133630618f * 0.133630618f,
    0.104828484f * 0.104828484f,
    0.0714285746f * 0.0714285746f,
};

void InitialiseFalloffTable(float* table)
{
    for (int i = 0; i < kFalloffTableSize; ++i)
        table[i] = 1.0f - float(i) / float(kFalloffTableSize - 1);
}

float SampleFalloff(const float* table, float normalisedDistance)
{
    // Written as a negated comparison so that NaN also ends here and gives 0.
    if (table == nullptr || !(normalisedDistance < 1.0f))
        return 0.0f;
    const float d = std::max(normalisedDistance, 0.0f);
    // Beyond the outermost distance, table[2] fades linearly to 0 at 1; at d = 0.7321 half of it
    // is left.
    if (d >= kFalloffTableDistances[0])
        return table[2] * (1.0f - d) / (1.0f - kFalloffTableDistances[0]);
    for (int i = 1; i < 13; ++i)
    {
        const float nearer = kFalloffTableDistances[i];
        if (d >= nearer)
        {
            const float farther = kFalloffTableDistances[i - 1];
            const float t = (d - nearer) / (farther - nearer);
            // For d = 0.08 the loop stops at i = 6 (0.0625), with 0.0816 as the farther distance:
            // t is about 0.915, so the result lies close to table[7] and away from table[8].
            return table[2 + i] + (table[1 + i] - table[2 + i]) * t;
        }
    }
    // Closer than the last distance the attenuation stays constant, so it does not grow without
    // limit near the light.
    return table[14];
}

Float4 AverageEnvironment(const std::vector<Float4>& cube)
{
    if (cube.empty())
        return Float4{};
    Float4 sum;
    for (const Float4& texel : cube)
        Accumulate(sum, texel);
    return Float4{sum.x / float(cube.size()), sum.y / float(cube.size()), sum.z / float(cube.size()), 1};
}

Float4 LightArriving(const SolverLight& light, const Float4& point, Float4& towardsLight)
{
    if (light.kind == kDirectionalLightKind)
    {
        // The stored direction is the way the light travels, hence the negation. Point, range and
        // falloff play no part for this kind.
        towardsLight = Float4{-light.direction.x, -light.direction.y, -light.direction.z, 0};
        return light.colour;
    }
    const Float4 offset{light.position.x - point.x, light.position.y - point.y, light.position.z - point.z, 0};
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // At the light's own position there is no direction to normalise, so dividing by the distance
    // is avoided.
    towardsLight = distance > 0 ? Float4{offset.x / distance, offset.y / distance, offset.z / distance, 0} : Float4{};
    float attenuation = light.range > 0 ? SampleFalloff(light.falloffTable, distance / light.range) : 0.0f;
    if (light.kind == kSpotlightKind)
    {
        // Inside the cone when the angle between the spot axis and the way to the point is within half of it.
        const float cosine = -(towardsLight.x * light.direction.x + towardsLight.y * light.direction.y +
                               towardsLight.z * light.direction.z);
        // The cosine falls as the angle grows, so smaller means outside. With a 90 degree cone the
        // limit is cos 45 = 0.707, and a point 60 degrees off the axis (0.5) gets nothing. The
        // cone test is skipped at distance 0, where no angle exists.
        if (distance > 0 && cosine < std::cos(light.outerAngle * 0.5f))
            attenuation = 0.0f;
    }
    return Scaled(light.colour, attenuation);
}

void SolveSystem(System& system, const Float4& environment, const std::vector<SolverLight>& lights)
{
    Float4 irradiance = environment;
    Float4 strongestDirection;
    float strongest = 0.0f;
    for (const SolverLight& light : lights)
    {
        Float4 towards;
        const Float4 arriving = LightArriving(light, Float4{}, towards);
        Accumulate(irradiance, arriving);
        // The strict comparison keeps the first of equally bright lights and lets a black light
        // never set the direction.
        if (Luminance(arriving) > strongest)
        {
            strongest = Luminance(arriving);
            strongestDirection = towards;
        }
    }
    WriteIrradiance(system, irradiance);
    WriteDirectionality(system, strongestDirection);
    uint32_t written = 0;
    for (int output : {kIrradianceOutput, kDirectionalityOutput})
        if (system.GetOutputTexture(output) != nullptr)
            written |= 1u << output;
    // Comes last because it clears the update flags and runs the host's hook, which expects the
    // textures to be written. Both textures attached give bits 1 | 2 = 3.
    system.MarkOutputsUpdated(written);
}

void SolveProbeSet(ProbeSet& probeSet, const Float4& environment, const std::vector<SolverLight>& lights)
{
    const auto* positions = static_cast<const Float4*>(probeSet.GetPositions());
    for (int32_t probe = 0; probe < probeSet.GetProbeCount(); ++probe)
    {
        float* coefficients = probeSet.GetOutput() + size_t(probe) * 27;
        // The terms below are added up, so without this reset the previous solve would stay in the
        // result. Probe 2 starts at float 2 * 27 = 54.
        std::fill(coefficients, coefficients + 27, 0.0f);
        // Coefficients 0, 9 and 18 are the constant terms of red, green and blue; the environment
        // thus looks the same from every direction.
        coefficients[0] += environment.x;
        coefficients[9] += environment.y;
        coefficients[18] += environment.z;
        for (const SolverLight& light : lights)
        {
            Float4 towards;
            const Float4 arriving = LightArriving(light, positions[probe], towards);
            AddDirectionalTerm(coefficients, towards, arriving);
        }
    }
}

void EncodeRGBM(const Float4& value, uint8_t* texel)
{
    const float largest = std::max({value.x, value.y, value.z, 0.0f});
    const float multiplier = std::min(largest / kRGBMRange, 1.0f);
    // Rounded up so that the scaled channels still fit in a byte. For (0.5, 0.25, 0), 0.1 * 255 =
    // 25.5 gives alpha 26, a scale of about 1.9615 and the texel (250, 125, 0, 26). Channels above
    // kRGBMRange clip at 255.
    const int alpha = int(std::ceil(multiplier * 255.0f));
    // Black or negative colours end here, since an alpha of 0 would make the scale divide by zero.
    if (alpha <= 0)
    {
        std::fill(texel, texel + 4, uint8_t(0));
        return;
    }
    const float scale = 1.0f / (kRGBMRange * float(alpha) / 255.0f);
    texel[0] = ToByte(value.x * scale);
    texel[1] = ToByte(value.y * scale);
    texel[2] = ToByte(value.z * scale);
    texel[3] = uint8_t(alpha);
}
}
