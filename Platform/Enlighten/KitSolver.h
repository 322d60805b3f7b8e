#pragma once

#include "Platform/Enlighten/KitLights.h"
#include "Platform/Enlighten/KitSystem.h"

#include <cstdint>
#include <vector>

// The stand-in's solver, deliberately simple: it takes no geometry into account. Every system is
// lit as at the origin, by the average of the environment cube plus each light with its falloff,
// and each texel reflects that light by the albedo of its cluster. Probes take the environment as
// an ambient term and each light as a directional term.
namespace gikit
{
// Irradiance values at this multiple of the alpha byte fill an RGBM texel.
constexpr float kRGBMRange = 5.0f;

// The normalised distances (squared) at which falloff table entries 2 to 14 hold the attenuation.
extern const float kFalloffTableDistances[13];
// The kit's own table: linear falloff; the host overwrites entries 0 to 14.
void InitialiseFalloffTable(float* table);
// Attenuation at distance / range from the table, 0 from 1 on.
float SampleFalloff(const float* table, float normalisedDistance);

// The average colour of the cube's texels (alpha 1); zero for an empty cube.
Float4 AverageEnvironment(const std::vector<Float4>& cube);
// The light arriving at the point, and the unit direction towards its source.
Float4 LightArriving(const SolverLight& light, const Float4& point, Float4& towardsLight);

// Output 0 as RGBM texels and output 1 as the packed direction of the strongest light, at each
// output's row pitch; then the system's outputs-updated notice.
void SolveSystem(System& system, const Float4& environment, const std::vector<SolverLight>& lights);
// Nine coefficients per colour channel for every probe.
void SolveProbeSet(ProbeSet& probeSet, const Float4& environment, const std::vector<SolverLight>& lights);

void EncodeRGBM(const Float4& value, uint8_t* texel);
}
